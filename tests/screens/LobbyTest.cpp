// The lobby and start-up on the real scenes: where a run begins, the picture, the logo, the waving
// mascot, the start button, the start check's answers, and music that goes on from the lobby into
// the next scene.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "GameScenesFixture.h"
#include "data/BGMManager.h"
#include "data/StageItem.h"
#include "online/NetworkManager.h"
#include "picture/PictureRecord.h"
#include "picture/SpriteMaker.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/Commands.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/UIRoot.h"
#include "platform/services/Ads.h"
#include "screens/DefaultManager.h"
#include "screens/SceneLobby.h"
#include "support/TempDir.h"
#include "util/VelLocal.h"

namespace scenes_test {
namespace {

// Runs the real scenes headless and judges them by pixels read back from drawn frames, effect and
// sound states, the active scene, popups, recorded URLs and audio mixed to a file. Opening the
// lobby includes one frame, in which the saved game is read, so a test that wants other saved data
// must store it before opening, and timed checks count from that frame. Inside a test the
// singletons and the store carry over from one opening to the next; the fixture renews them
// between tests.
class Lobby : public GameScenes {
 protected:
  // Opens the lobby and runs its first frame (saved game read, music started).
  void openLobby() {
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneLobby")) << (errors_.empty() ? "" : errors_.front());
    frames(1);
    ASSERT_NE(lobby(), nullptr);
  }
  // Gives null when the camera or its lobby component is absent, so openLobby() can report a
  // failed opening before a test uses the pointer.
  static SceneLobby* lobby() {
    GameObject* camera = GameObject::find("Main Camera");
    return camera != nullptr ? camera->getComponent<SceneLobby>() : nullptr;
  }
  // An effect has a pool of players, so it counts as sounding when at least one of them plays;
  // empty entries are passed over.
  static bool sounding(const std::string& effect) {
    const auto& pool = SoundManager::getInstance()->LIST_EFFECTS.at(effect);
    for (const auto& player : pool.mlst_Audios) {
      if (player && player->isPlaying()) return true;
    }
    return false;
  }
};

TEST_F(Lobby, RunsThatBeginInAGameSceneGoToTheLobby) {
  struct Case {
    const char* first;
    const char* expected;
  };
  const Case cases[] = {
      {"SceneGame", "SceneLobby"},
      {"SceneLobby", "SceneLobby"},
      {"Demo", "Demo"},
      {"UiGallery", "UiGallery"},
  };
  for (const Case& c : cases) {
    // Each case stands for a run of its own: the engine is reset and the hook set before the load,
    // since the hook acts on the first scene loaded.
    platform::Engine::reset();
    registerGameComponents();
    platform::SceneManager::setFirstSceneLoadedHook(&SceneLobby::FirstLoad);
    ASSERT_TRUE(platform::SceneManager::loadScene(c.first)) << c.first;
    frames(2);
    EXPECT_EQ(platform::SceneManager::activeSceneName(), c.expected) << c.first;
    if (std::string(c.expected) == "SceneLobby") {
      // Two scenes with the persistent root came one after the other: the copy removed itself.
      int roots = 0;
      // Each comparison adds 1 or 0, so this counts the root objects of that name.
      for (std::size_t i = 0; i < GameObject::rootCount(); ++i) roots += GameObject::root(i)->name() == "DefaultManager";
      EXPECT_EQ(roots, 1) << c.first;
      ASSERT_NE(DefaultManager::getInstance(), nullptr);
      EXPECT_EQ(DefaultManager::getInstance()->currentScene().name, "SceneLobby");
    }
    // Later loads are left alone: the rule is for the first scene only.
    ASSERT_TRUE(platform::SceneManager::loadScene(c.first)) << c.first;
    // For SceneGame this is the opposite of the first load: the same call now has to stay there
    // and not end in the lobby.
    EXPECT_EQ(platform::SceneManager::activeSceneName(), c.first);
  }
}

TEST_F(Lobby, PictureIsAlwaysACatalogueStageInItsFinishedColours) {
  const std::int32_t count = StageManager::getInstance().getStageAllCount();
  ASSERT_GT(count, 1);
  std::set<std::int32_t> seen;
  for (int run = 0; run < 12; ++run) {
    openLobby();
    const std::int32_t shown = lobby()->shownStage();
    ASSERT_GE(shown, 0);
    ASSERT_LT(shown, count);
    seen.insert(shown);
    const StageItem* stage = StageManager::getInstance().getStageItemByIndex(shown);
    // The expected picture is loaded here by the stage's data name, apart from the texture the
    // lobby made, and the two are then compared.
    std::optional<PictureRecord> record = loadPictureRecord(stage->mstr_DataName);
    ASSERT_TRUE(record) << stage->mstr_DataName;
    const platform::TextureRef& texture = lobby()->m_SpriteMaker->texture();
    ASSERT_TRUE(texture);
    // Equal sizes are asserted first because the loop below uses one index for both the record and
    // the texture.
    ASSERT_EQ(texture->width(), record->width);
    ASSERT_EQ(texture->height(), record->height);
    const std::vector<platform::Color32>& drawn = texture->pixels32();
    int wrong = 0;
    for (std::size_t i = 0; i < record->pixels.size(); ++i) {
      const std::uint8_t p = record->pixels[i];
      // The kNoPixel test has to come before the palette lookup, as that value marks an empty
      // pixel and is not a palette index.
      const platform::Color32 want =
          p == PictureRecord::kNoPixel ? platform::Color32{} : platform::Color32::from(record->palette[p].color());
      // Differences are summed and checked once, so a bad picture gives one failure and not one
      // for each pixel.
      wrong += drawn[i] != want;
    }
    EXPECT_EQ(wrong, 0) << stage->mstr_DataName;
  }
  // Twelve openings must show at least four different stages. Repeats are allowed, but a catalogue
  // of fewer than four stages could not pass.
  EXPECT_GT(seen.size(), 3U) << "the picture should change from run to run";
}

TEST_F(Lobby, ShowsTheVersionAndFormsTheLogoWithItsSound) {
  platform::Application::setVersion("1.2.3");
  openLobby();
  EXPECT_EQ(text("UI Root/UI_LOBBY/lblVersion"), "v1.2.3");
  auto* logo = find("UI Root/UI_LOBBY/BI")->getComponent<platform::PixelDieEffect>();
  ASSERT_NE(logo, nullptr);
  // With the opening frame counted, the checks fall at frames 25, 45, 54, 90 and 168, which is
  // about 0.42, 0.75, 0.9, 1.5 and 2.8 s at sixty frames a second.
  seconds(0.4F);
  EXPECT_FLOAT_EQ(logo->amount(), 1.0F);  // waiting out the first half second
  seconds(0.33F);                          // 0.75 s after the lobby was made
  EXPECT_FALSE(sounding("TITLEIN"));
  seconds(0.15F);
  // The sound has to start between frames 45 and 54; the check before this one makes sure it does
  // not come early.
  EXPECT_TRUE(sounding("TITLEIN"));
  seconds(0.6F);
  // The amount runs from 1, not yet formed, down to 0, formed, so halfway it lies strictly between
  // them.
  EXPECT_GT(logo->amount(), 0.0F);
  EXPECT_LT(logo->amount(), 1.0F);
  draw("lobby-logo-forming");
  seconds(1.3F);  // 2.8 s: formed
  EXPECT_FLOAT_EQ(logo->amount(), 0.0F);
  draw("lobby-logo-formed");
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The screen box (pixels, origin bottom-left) of the pixels that differ between two frames.
struct DrawnBox {
  int pixels = 0;
  // The corners start inside out, beyond any pixel of the screen, so the first changed pixel sets
  // all four through min and max.
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  // The box corners are whole pixels that belong to it, hence the + 1 on the far side. A box
  // ending at x1 = 99 does not overlap a rectangle starting at 100, because touching edges do not
  // count. A box without pixels overlaps nothing.
  bool overlaps(const platform::Rect& r) const {
    return pixels > 0 && static_cast<float>(x0) < r.xMax() && static_cast<float>(x1 + 1) > r.xMin() &&
           static_cast<float>(y0) < r.yMax() && static_cast<float>(y1 + 1) > r.yMin();
  }
};

TEST_F(Lobby, TheMascotWavesRecolouredInAFreeCornerBesideTheButtons) {
  openLobby();
  seconds(3.0F);  // the logo has formed and the panel is in
  GameObject* mascot = find("Mascot");
  ASSERT_NE(mascot, nullptr);
  constexpr int kWidth = 1080;
  constexpr int kHeight = 1920;
  // What the mascot adds to the frame: the frame drawn with it and without it.
  auto mascotPixels = [&](std::vector<platform::Color32>& with) {
    // No frame is stepped between the two drawings, so nothing but the mascot differs between
    // them. It is switched on again afterwards, because the test goes on to look at its movement.
    with = draw("lobby-mascot").readPixels(0, 0, kWidth, kHeight);
    mascot->setActive(false);
    const std::vector<platform::Color32> without = draw("lobby-without-mascot").readPixels(0, 0, kWidth, kHeight);
    mascot->setActive(true);
    std::vector<bool> changed(with.size());
    for (std::size_t i = 0; i < with.size(); ++i) changed[i] = with[i] != without[i];
    return changed;
  };
  std::vector<platform::Color32> first;
  const std::vector<bool> firstShape = mascotPixels(first);

  const platform::Color32 sheetBody{0x4F, 0xA3, 0xE0, 255};
  const platform::Color32 lobbyBody{0xF6, 0xA0, 0x4D, 255};
  DrawnBox box;
  int newBody = 0;
  int oldBody = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Pixels lie row by row from the bottom, so x = 5, y = 2 is index 2 * 1080 + 5 = 2165.
      const auto i = static_cast<std::size_t>(y * kWidth + x);
      if (!firstShape[i]) continue;
      ++box.pixels;
      box.x0 = std::min(box.x0, x);
      box.x1 = std::max(box.x1, x);
      box.y0 = std::min(box.y0, y);
      box.y1 = std::max(box.y1, y);
      newBody += first[i] == lobbyBody ? 1 : 0;
      oldBody += first[i] == sheetBody ? 1 : 0;
    }
  }
  // There, whole on the screen, in its lobby colours.
  ASSERT_GT(box.pixels, 20000);
  // The comparisons are strict, so a mascot that reaches the outermost column or the bottom row
  // fails, as one cut off by the edge would.
  EXPECT_GT(box.x0, 0);
  EXPECT_LT(box.x1, kWidth - 1);
  EXPECT_GT(box.y0, 0);
  // Only exact colours are counted, so blended or shaded pixels fall in neither sum. The new
  // colour must fill more than a quarter of the shape, while a single pixel of the old one fails.
  EXPECT_GT(newBody, box.pixels / 4);
  EXPECT_EQ(oldBody, 0);

  // No button lies under it, nor the version line.
  const platform::UIRoot* root = find("UI Root")->getComponent<platform::UIRoot>();
  // A list of objects still to visit takes the place of recursion. Children are added before the
  // filter below, so buttons under plain containers are reached too.
  std::vector<GameObject*> open{find("UI Root/UI_LOBBY")};
  int buttons = 0;
  while (!open.empty()) {
    GameObject* object = open.back();
    open.pop_back();
    for (std::size_t i = 0; i < object->childCount(); ++i) open.push_back(object->child(i));
    const bool button = object->getComponent<platform::UIButton>() != nullptr || object->name() == "lblVersion";
    const auto* widget = object->getComponent<platform::UIWidget>();
    // Hidden objects are left out, since a button that is not shown cannot be covered.
    if (!button || widget == nullptr || !object->activeInHierarchy()) continue;
    ++buttons;
    const platform::Rect world = widget->worldRect();
    // The mascot's box is in screen pixels, so the widget's corners are converted to the same
    // measure before they are compared.
    const platform::Vec2 a = root->worldToScreen({world.xMin(), world.yMin()});
    const platform::Vec2 b = root->worldToScreen({world.xMax(), world.yMax()});
    EXPECT_FALSE(box.overlaps({a.x, a.y, b.x - a.x, b.y - a.y}))
        << object->path() << " at " << a.x << "," << a.y << " - " << b.x << "," << b.y << "; the mascot at " << box.x0 << ","
        << box.y0 << " - " << box.x1 << "," << box.y1;
  }
  // Without this the loop could pass by having found no buttons at all.
  EXPECT_GE(buttons, 3);

  // It waves: a moment later it is drawn otherwise.
  seconds(0.3F);
  std::vector<platform::Color32> later;
  const std::vector<bool> laterShape = mascotPixels(later);
  int moved = 0;
  // A pixel counts when it joined or left the shape, or when it stayed in it with another colour.
  // Pixels outside both shapes are ignored, so movement in the background does not count as
  // waving.
  for (std::size_t i = 0; i < first.size(); ++i) moved += (firstShape[i] != laterShape[i] || (firstShape[i] && first[i] != later[i])) ? 1 : 0;
  EXPECT_GT(moved, 500);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(Lobby, StartLeadsIntoTheTutorialUntilItIsFinishedThenToStageSelect) {
  standInStageScene();
  // The second pass shows that merely having entered the tutorial does not count as finishing it.
  for (int press = 0; press < 2; ++press) {
    openLobby();
    click("UI Root/UI_LOBBY/BTN_LOBBY_Start");
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneGame");
    EXPECT_TRUE(GameData::getInstance().mbln_Tutorial);
    EXPECT_EQ(GameData::getInstance().mstr_TutorialStage, "tutorialstage");
    frames(1);
  }
  GameData& data = GameData::getInstance();
  data.mbln_TutorialComplete = true;
  data.mbln_Tutorial = false;
  // The flags must be stored here, because opening the lobby reads the record and would discard a
  // change held only in memory.
  ASSERT_TRUE(data.save());
  openLobby();  // reads the record again
  click("UI Root/UI_LOBBY/BTN_LOBBY_Start");
  EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneStage");
  EXPECT_FALSE(GameData::getInstance().mbln_Tutorial);
}

TEST_F(Lobby, StartCheckGoesOnOnlyForFalse) {
  const std::string update = VelLocal::get("업데이트가 필요합니다. 확인 버튼을 누르면 다운로드 페이지로 이동합니다.");
  struct Case {
    platform::CommandArg answer;
    bool goesOn;
  };
  // Only the exact text "false" lets the start go on; another case, an empty text and no argument
  // at all ask for the update. The last case must be a refused one, because the popup it leaves
  // open is confirmed after the loop.
  const Case cases[] = {
      {std::string("false"), true}, {std::string("False"), false}, {std::string("true"), false},
      {std::string(""), false},     {platform::CommandArg{}, false},
  };
  for (const Case& c : cases) {
    // Opening the lobby anew brings the run back from the play scene after a case that went on.
    openLobby();
    platform::deliver(GameObject::find("Main Camera"), "cmd_Start_Check_Success", c.answer);
    if (c.goesOn) {
      EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneGame");
      continue;
    }
    EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneLobby");
    EXPECT_TRUE(popupUp("UI_PopupOK"));
    EXPECT_EQ(popupText("UI_PopupOK"), update);
  }
  // Confirming the update popup opens the store page and leaves the lobby as it was.
  click("UI Root/Popups/UI_PopupOK/Window/btnOK");
  seconds(1.0F);
  EXPECT_FALSE(popupUp("UI_PopupOK"));
  EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneLobby");
  // Exactly one page in total also shows that the refused answers opened none before the popup was
  // confirmed.
  ASSERT_EQ(platform::Application::openedUrls().size(), 1U);
  EXPECT_EQ(platform::Application::openedUrls()[0], NetworkManager::mstr_AddressDesktop);

  platform::deliver(GameObject::find("Main Camera"), "cmd_Start_Check_Fail");
  EXPECT_TRUE(popupUp("UI_PopupOK"));
  EXPECT_EQ(popupText("UI_PopupOK"), VelLocal::get("정상적인 실행이 불가능 합니다.네트워크를 확인해 주세요."));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// Adverts that are ready or not and count what was shown.
class CountingAds final : public platform::AdProvider {
 public:
  bool ready = true;
  int interstitials = 0;
  int rewarded = 0;
  bool isInitialized() const override { return true; }
  void initialize() override {}
  void showBanner() override {}
  void hideBanner() override {}
  void destroyBanner() override {}
  bool isInterstitialReady() const override { return ready; }
  void showInterstitial(const std::string&) override { ++interstitials; }
  // The same flag answers for both kinds of advert, so in each pass both debug buttons succeed or
  // both fail.
  bool isRewardedReady(const std::string&) const override { return ready; }
  void showRewarded(const std::string&, const std::string&) override { ++rewarded; }
};

TEST_F(Lobby, DebugButtonsShowOnlyWithTheDebugSwitchAndWork) {
  openLobby();
  EXPECT_FALSE(active("UI Root/UI_LOBBY/Debug"));

  // The switch is set before the lobby is opened again; the opening above it shows the buttons
  // hidden while it is off.
  GameData::mbln_Debug = true;
  auto owned = std::make_unique<CountingAds>();
  // The raw pointer is taken before ownership moves to the provider slot. It may be used only
  // until the previous provider is put back below.
  CountingAds* ads = owned.get();
  auto previous = platform::Ads::setProvider(std::move(owned));
  for (bool ready : {true, false}) {
    ads->ready = ready;
    openLobby();
    ASSERT_TRUE(active("UI Root/UI_LOBBY/Debug"));
    // The counters run on across both passes, so the difference is checked: 0 to 2 when ready,
    // then 2 to 2 when not.
    const int before = ads->interstitials + ads->rewarded;
    click("UI Root/UI_LOBBY/Debug/BTN_LOBBY_DEBUG_Reward");
    click("UI Root/UI_LOBBY/Debug/BTN_LOBBY_DEBUG_Interstial");
    EXPECT_EQ(ads->interstitials + ads->rewarded - before, ready ? 2 : 0);
    EXPECT_EQ(popupUp("UI_PopupOK"), !ready);
    if (!ready) {
      EXPECT_EQ(popupText("UI_PopupOK"), VelLocal::get("호출을 실패 했습니다."));
    }
  }
  // The provider is shared by the whole process and the fixture does not restore it, so the test
  // does.
  platform::Ads::setProvider(std::move(previous));

  GameData::getInstance().mbln_TutorialComplete = true;
  // Saved as complete first, so that the checks below show the reset clearing both the flag in
  // memory and the stored record.
  ASSERT_TRUE(GameData::getInstance().save());
  click("UI Root/UI_LOBBY/Debug/BTN_LOBBY_DEBUG_Reset");
  EXPECT_FALSE(GameData::getInstance().mbln_TutorialComplete);
  EXPECT_NE(storedRecord().find("\"TUTORIAL\":0"), std::string::npos) << storedRecord();
}

// Counts the 16-bit samples that are not zero in bytes [from, end) of a raw file.
std::size_t loudSamples(const std::vector<char>& bytes, std::size_t from) {
  std::size_t loud = 0;
  // The start is rounded down to an even byte to keep sample halves together: 7 becomes 6. A lone
  // last byte is skipped, and a sample counts when either of its bytes is not zero.
  for (std::size_t i = from & ~std::size_t{1}; i + 1 < bytes.size(); i += 2) loud += (bytes[i] | bytes[i + 1]) != 0;
  return loud;
}

TEST_F(Lobby, MusicIsHeardFromTheLobbyOnAndGoesOnIntoTheNextScene) {
  testing_support::TempDir scratch("tintaro-lobby-music");
  const std::string path = (scratch.path() / "mix.raw").string();
  // SDL's disk driver takes its output path from this variable when it opens, so it has to be set
  // before openAudio().
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  ASSERT_TRUE(platform::openAudio("disk"));
  ASSERT_EQ(platform::audioDriver(), "disk");
  platform::audioMixer().reset();

  openLobby();
  SoundManager* sound = SoundManager::getInstance();
  ASSERT_TRUE(sound->isPlayBGM());
  // The pointer is kept to compare after the scene change; the same item must still be playing
  // then.
  BGMItem* track = BGMManager::getInstance()->getPlayingItem();
  ASSERT_NE(track, nullptr);
  click("UI Root/UI_LOBBY/BTN_LOBBY_Start");
  ASSERT_EQ(platform::SceneManager::activeSceneName(), "SceneGame");
  frames(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the driver mixes in real time
  EXPECT_TRUE(sound->isPlayBGM());
  EXPECT_EQ(BGMManager::getInstance()->getPlayingItem(), track);  // the same track, not restarted
  // Closed before the file is read, so that the driver has finished writing to it.
  platform::closeAudio();

  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The last 0.2 s of 44.1 kHz 16-bit stereo were mixed well after the scene change.
  const std::size_t tail = 44100 * 2 * 2 / 5;
  // The tail is 44100 * 2 * 2 / 5 = 35280 bytes. Asking for more than twice that, 70560, keeps the
  // part examined well away from the start of the recording.
  ASSERT_GT(bytes.size(), tail * 2);
  // The tail holds 17640 samples and more than 4410, a quarter, must differ from zero, which
  // leaves room for quiet passages but not for silence.
  EXPECT_GT(loudSamples(bytes, bytes.size() - tail), tail / 2 / 4) << "music should be audible in the play scene";
}

}  // namespace
}  // namespace scenes_test
