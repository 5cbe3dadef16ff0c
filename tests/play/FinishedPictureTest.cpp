// The clear panel's picture saving: both PNGs in the desktop's pictures folder decode to the
// finished picture pixel for pixel, a second save makes new files, a failure says where and keeps
// everything; and the background version's layout on its own.
#include <cstdlib>
#include <fstream>

#include "picture/PictureRecord.h"
#include "play/FinishedPicture.h"
#include "play/PlayFixture.h"
#include "platform/render/TextureFiles.h"
#include "util/VelLocal.h"

namespace play_test {
namespace {

using platform::Color32;

// HOME and XDG_CONFIG_HOME pointed at a scratch home whose user-dirs file names `pictures`
// (relative to that home) as the pictures folder; both are put back afterwards.
class ScratchHome {
 public:
  ScratchHome(const std::filesystem::path& home, const std::string& pictures) {
    keep("HOME");
    keep("XDG_CONFIG_HOME");
    std::filesystem::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/" << pictures << "\"\n";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  ~ScratchHome() {
    for (const auto& [name, value] : kept_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

 private:
  void keep(const char* name) {
    const char* value = std::getenv(name);
    kept_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

platform::TextureRef decodeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return platform::decodePng(bytes, file.string());
}

// The finished colour of every pixel of the packed picture: its palette entry, or transparent.
std::vector<Color32> finishedColours(const PictureRecord& record) {
  std::vector<Color32> out;
  for (const std::uint8_t p : record.pixels) {
    if (p == PictureRecord::kNoPixel) {
      out.push_back(Color32{});
    } else {
      const PaletteEntry& entry = record.palette[p];
      out.push_back(Color32{entry.red, entry.green, entry.blue, 255});
    }
  }
  return out;
}

// The number of pixels whose colour differs from the expected one, and the first of them.
struct Mismatch {
  int count = 0;
  std::string first;
};
Mismatch compare(const platform::Texture& decoded, int left, int bottom, const PictureRecord& record) {
  const std::vector<Color32> expected = finishedColours(record);
  Mismatch found;
  for (int y = 0; y < record.height; ++y) {
    for (int x = 0; x < record.width; ++x) {
      const Color32 want = expected[static_cast<std::size_t>(y * record.width + x)];
      const Color32 got = decoded.pixel(left + x, bottom + y);
      // On the background only the picture's own pixels are its colours.
      const bool counts = left == 0 && bottom == 0 ? true : want.a == 255;
      if (!counts || got == want) continue;
      if (found.count++ == 0) {
        found.first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got.r) + "," +
                      std::to_string(got.g) + "," + std::to_string(got.b) + "," + std::to_string(got.a) + ", expected " +
                      std::to_string(want.r) + "," + std::to_string(want.g) + "," + std::to_string(want.b) + "," +
                      std::to_string(want.a);
      }
    }
  }
  return found;
}

class FinishedPicture : public PlayScene {
 protected:
  void playToClear(int stage) {
    openStage(stage);
    for (int guard = 0; guard < 30 && game()->m_State != GAMESTATE::GAMECLEAR; ++guard) {
      waitForPlay();
      ASSERT_EQ(game()->m_State, GAMESTATE::PLAY);
      dragPieceHome();
      seconds(1.1F);
    }
    seconds(1.5F);
    ASSERT_TRUE(active("UI Root/UI_GAMECLEAR"));
  }
  static std::string toastText(const char* part) {
    GameObject* label = find((std::string("UI Root/NotificationToast/") + part).c_str());
    return label != nullptr ? label->getComponent<platform::UILabel>()->text() : std::string();
  }
};

TEST_F(FinishedPicture, SavedFromTheClearPanelAsTheFinishedPicture) {
  ScratchHome home(scratch_.path() / "home", "Bilder");
  const std::filesystem::path folder = scratch_.path() / "home" / "Bilder";
  playToClear(0);
  ASSERT_TRUE(active("UI Root/UI_GAMECLEAR/BTN_GAMECLEAR_SavePicture"));
  shot("clear-panel-with-save");
  click("UI Root/UI_GAMECLEAR/BTN_GAMECLEAR_SavePicture");
  frames(2);
  const std::vector<std::string> saved = filesIn(folder);
  ASSERT_EQ(saved.size(), 2U) << "the pictures folder is made and gets two files";
  const std::string plainName = saved[0].find("-background") == std::string::npos ? saved[0] : saved[1];
  const std::string backedName = plainName == saved[0] ? saved[1] : saved[0];
  EXPECT_EQ(plainName.rfind("tintaro-cat-", 0), 0U) << plainName;
  EXPECT_EQ(backedName, plainName.substr(0, plainName.size() - 4) + "-background.png");
  EXPECT_EQ(toastText("lblTitle"), VelLocal::get("그림을 저장했습니다"));
  EXPECT_EQ(toastText("lblBody"), (folder / plainName).string());
  shot("clear-panel-saved-toast");

  const std::optional<PictureRecord> record = loadPictureRecord("cat");
  ASSERT_TRUE(record.has_value());
  const platform::TextureRef plain = decodeFile(folder / plainName);
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(plain->width(), record->width);
  ASSERT_EQ(plain->height(), record->height);
  const Mismatch plainOff = compare(*plain, 0, 0, *record);
  EXPECT_EQ(plainOff.count, 0) << plainOff.first;

  const platform::TextureRef backed = decodeFile(folder / backedName);
  ASSERT_NE(backed, nullptr);
  // The stage backgrounds are portrait; the picture sits in the middle with room around it.
  EXPECT_GT(backed->height(), backed->width());
  EXPECT_GE(backed->width(), record->width);
  const int left = (backed->width() - record->width) / 2;
  const int bottom = (backed->height() - record->height) / 2;
  const Mismatch backedOff = compare(*backed, left, bottom, *record);
  EXPECT_EQ(backedOff.count, 0) << backedOff.first;
  int seeThrough = 0;
  for (const Color32 p : backed->pixels32()) seeThrough += p.a != 255 ? 1 : 0;
  EXPECT_EQ(seeThrough, 0) << "the background version is opaque";
  if (const char* keep = std::getenv("TINTARO_PLAY_SHOTS")) {
    std::filesystem::copy_file(folder / plainName, std::filesystem::path(keep) / "saved-plain.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(folder / backedName, std::filesystem::path(keep) / "saved-background.png",
                               std::filesystem::copy_options::overwrite_existing);
  }

  // Saving again keeps the first pair and adds a new one.
  click("UI Root/UI_GAMECLEAR/BTN_GAMECLEAR_SavePicture");
  frames(2);
  const std::vector<std::string> again = filesIn(folder);
  ASSERT_EQ(again.size(), 4U);
  EXPECT_NE(std::find(again.begin(), again.end(), plainName), again.end());
  EXPECT_EQ(compare(*decodeFile(folder / plainName), 0, 0, *record).count, 0);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(FinishedPicture, AFailedSaveSaysWhereAndKeepsEverything) {
  ScratchHome home(scratch_.path() / "home", "Pictures");
  // The pictures folder's name is taken by a file, so nothing can be written there.
  const std::filesystem::path blocked = scratch_.path() / "home" / "Pictures";
  std::ofstream(blocked) << "not a folder";
  playToClear(0);
  click("UI Root/UI_GAMECLEAR/BTN_GAMECLEAR_SavePicture");
  frames(2);
  ASSERT_TRUE(active("UI Root/Popups/UI_PopupOK"));
  const std::string text = find("UI Root/Popups/UI_PopupOK/Window/lblContent")->getComponent<platform::UILabel>()->text();
  EXPECT_NE(text.find(blocked.string()), std::string::npos) << text;
  EXPECT_EQ(find("UI Root/NotificationToast"), nullptr);
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_.back().find(blocked.string()), std::string::npos) << errors_.back();
  std::ifstream kept(blocked);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a folder");
  seconds(0.6F);
  shot("clear-panel-save-failed");
  // The stage stays cleared and saved, and the panel still leads on.
  EXPECT_TRUE(GameData::getInstance().mp_WorkStage->isComplete());
  click("UI Root/Popups/UI_PopupOK/Window/btnOK");
  seconds(1.0F);
  EXPECT_TRUE(active("UI Root/UI_GAMECLEAR"));
  click("UI Root/UI_GAMECLEAR/BTN_GAMECLEAR_Exit");
  frames(3);
  EXPECT_EQ(platform::SceneManager::activeScene().name, "SceneStage");
}

TEST(FinishedPictureLayout, CentredOnTheBackgroundsShapeWithRoomAround) {
  // A 10 x 4 picture: left half red, right half transparent.
  auto picture = platform::Texture::create(10, 4);
  std::vector<Color32> pixels(40);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) pixels[static_cast<std::size_t>(y * 10 + x)] = Color32{200, 10, 10, 255};
  }
  picture->setPixels32(pixels);
  // A flat blue background of shape 1 : 2.
  auto background = platform::Texture::create(6, 12);
  background->setPixels32(std::vector<Color32>(72, Color32{20, 40, 220, 255}));

  struct Case {
    const char* what;
    const platform::Texture* background;
    int width, height;
    Color32 around;
  };
  // Room: 12% of the larger side (10) on each side, so at least 12.4 x 6.4; then the shape.
  const Case cases[] = {
      {"on the background", background.get(), 13, 26, Color32{20, 40, 220, 255}},
      {"no background: white, square", nullptr, 13, 13, Color32{255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    const platform::TextureRef out = finished_picture::onBackground(*picture, c.background);
    ASSERT_NE(out, nullptr) << c.what;
    EXPECT_EQ(out->width(), c.width) << c.what;
    EXPECT_EQ(out->height(), c.height) << c.what;
    const int left = (c.width - 10) / 2;
    const int bottom = (c.height - 4) / 2;
    EXPECT_EQ(out->pixel(left, bottom), (Color32{200, 10, 10, 255})) << c.what;
    EXPECT_EQ(out->pixel(left + 4, bottom + 3), (Color32{200, 10, 10, 255})) << c.what;
    EXPECT_EQ(out->pixel(left + 5, bottom), c.around) << c.what << ": the picture's empty part shows the background";
    EXPECT_EQ(out->pixel(left - 1, bottom), c.around) << c.what;
    EXPECT_EQ(out->pixel(0, 0), c.around) << c.what;
  }
}

}  // namespace
}  // namespace play_test
