// The game started on damaged content of its own: a stage table cut short or a first scene that is
// not a scene shows the content-fault screen (its dark backdrop around the message card), names
// the file in the log, and the run ends with status 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/TextureFiles.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The built assets as links, except `damaged` (a path inside them), written with `bytes`.
void mirrorAssets(const fs::path& from, const fs::path& to, const fs::path& damaged, const std::string& bytes) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    const fs::path name = entry.path().filename();
    if (name == *damaged.begin() && entry.is_directory()) {
      mirrorAssets(entry.path(), to / name, damaged.lexically_relative(name), bytes);
    } else if (name != damaged) {
      fs::create_directory_symlink(entry.path(), to / name);
    }
  }
  if (damaged.has_parent_path()) return;
  std::ofstream(to / damaged, std::ios::binary) << bytes;
}

struct Case {
  const char* label;
  const char* file;  // inside the assets folder
  const char* bytes;
};

const Case kCases[] = {
    {"StageTableCutShort", "Data/orvane_stage.txt", "33^\n0^cat^cat_ready^"},
    {"FirstSceneNotJson", "Scenes/SceneLobby.json", "{\"objects\": [ {\"name\": "},
};

class ContentFault : public ::testing::TestWithParam<Case> {};

TEST_P(ContentFault, ShowsTheScreenNamingTheFileAndEndsWithStatusOne) {
  const Case& c = GetParam();
  testing_support::TempDir scratch("tintaro-content-fault");
  const fs::path assets = scratch.path() / "assets";
  mirrorAssets(TINTARO_ASSETS_DIR, assets, c.file, c.bytes);
  const fs::path log = scratch.path() / "game.log";
  const fs::path shots = scratch.path() / "shots";
  const std::string command = std::string(TINTARO_BINARY) + " --headless --frames 10 --screen 270x480 --data-dir '" +
                              (scratch.path() / "data").string() + "' --assets '" + assets.string() +
                              "' --screenshot '" + shots.string() + "' > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string text = readFile(log);
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 1) << text;
  EXPECT_NE(text.find(std::string("the game's content is broken: assets/") + c.file), std::string::npos) << text;

  const std::string png = readFile(shots / "frame-00009.png");
  const platform::TextureRef frame = platform::decodePng(platform::Bytes(png.begin(), png.end()));
  ASSERT_TRUE(frame) << text;
  // The backdrop at a corner, the card in the middle.
  const platform::Color32 corner = frame->pixel(4, 4);
  EXPECT_NEAR(corner.r, 31, 2);
  EXPECT_NEAR(corner.g, 26, 2);
  EXPECT_NEAR(corner.b, 41, 2);
  const platform::Color32 card = frame->pixel(28, 240);
  EXPECT_GT(card.r + card.g + card.b, 3 * 128);
}

INSTANTIATE_TEST_SUITE_P(Damaged, ContentFault, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& each) { return std::string(each.param.label); });

}  // namespace
