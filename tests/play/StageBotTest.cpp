// Every built stage and the tutorial played to the clear panel by a bot that plays as a player:
// it finds the shining piece only in the rendered frames, checks that all of it is in view,
// drags it home with the mouse over several frames and lets go. Each stage is its own test, so
// CTest runs them side by side; a player's own stage, made with the picture tool, is found in the
// stage grid and played the same way. Set TINTARO_PLAY_SHOTS to a folder to keep each stage's
// first piece as a PNG.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/LocalStages.h"
#include "data/StageItem.h"
#include "play/PieceView.h"
#include "play/PlayFixture.h"
#include "platform/render/TextureFiles.h"
#include "screens/SceneStage.h"
#include "screens/UI_StageItem.h"
#include "util/VelLocal.h"

namespace play_test {
namespace {

using platform::Color32;

// The stages of the built table (its first line holds their count), read when the tests are
// listed; -1 stands for the tutorial.
std::vector<int> builtStages() {
  std::vector<int> stages{-1};
  std::ifstream table(std::string(TINTARO_ASSETS_DIR) + "/Data/orvane_stage.txt");
  int count = 0;
  table >> count;
  for (int i = 0; i < count; ++i) stages.push_back(i);
  return stages;
}

// What the bot saw of the piece on screen, in screen pixels.
struct Sighting {
  int pixels = 0;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive box of the changing pixels
  Vec2 centre() const { return {(static_cast<float>(x0 + x1) + 1.0F) * 0.5F, (static_cast<float>(y0 + y1) + 1.0F) * 0.5F}; }
};

class StageBot : public PlayScene {
 protected:
  // Frames compared to find the shining piece: its rainbow flows, nothing else on the play
  // screen moves once the entrance and the progress flash are over.
  static constexpr int kLooks = 4;
  static constexpr int kFramesBetweenLooks = 9;
  static constexpr int kDragSteps = 12;

  // The stage's name for messages.
  std::string label(int stage) const {
    if (stage < 0) return "the tutorial (tutorialstage)";
    return "stage " + std::to_string(stage) + " (" + GameData::getInstance().mp_WorkStage->mstr_DataName + ")";
  }

  std::vector<Color32> screenPixels() {
    platform::drawFrame(backend_->device());
    return backend_->device().readPixels(0, 0, kScreenWidth, kScreenHeight);
  }

  // The pixels that change over a few looks at the screen: the shining piece.
  Sighting findShiningPiece() {
    std::vector<std::vector<Color32>> looks;
    for (int i = 0; i < kLooks; ++i) {
      if (i > 0) frames(kFramesBetweenLooks);
      looks.push_back(screenPixels());
    }
    Sighting seen;
    seen.x0 = kScreenWidth;
    seen.y0 = kScreenHeight;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const auto i = static_cast<std::size_t>(y * kScreenWidth + x);
        bool changes = false;
        for (int k = 1; k < kLooks && !changes; ++k) changes = looks[static_cast<std::size_t>(k)][i] != looks[0][i];
        if (!changes) continue;
        ++seen.pixels;
        seen.x0 = std::min(seen.x0, x);
        seen.x1 = std::max(seen.x1, x);
        seen.y0 = std::min(seen.y0, y);
        seen.y1 = std::max(seen.y1, y);
      }
    }
    return seen;
  }

  // The screen box the current colour covers at home, from the picture the player sees (its
  // uncoloured shape), and its pixel count in screen pixels.
  struct Home {
    platform::Rect box;
    float pixels = 0.0F;
  };
  Home homeOnScreen() {
    const SpriteOnlyOneColor* fore = pieceObject()->getComponent<SpriteOnlyOneColor>();
    const auto bounds = piece_view::colourBounds(fore->pixels(), fore->getWidth(), fore->getHeight(), fore->onlyColor());
    if (!bounds) return {};
    const Vec3 home = find("Image")->position();
    const Vec3 a = gameCamera().worldToScreenPoint({home.x + bounds->xMin(), home.y + bounds->yMin(), 0.0F});
    const Vec3 b = gameCamera().worldToScreenPoint({home.x + bounds->xMax(), home.y + bounds->yMax(), 0.0F});
    const auto count = std::count(fore->pixels().begin(), fore->pixels().end(), fore->onlyColor());
    const float ppu = pixelsPerUnit();
    return {{a.x, a.y, b.x - a.x, b.y - a.y}, static_cast<float>(count) * ppu * ppu};
  }

  // Looks for the piece, checks all of it shows, and drags it home with the mouse. Empty when the
  // colour was placed, else what went wrong.
  std::string placeColour(int stage) {
    const int colour = game()->msv_StageCurrent.get();
    const std::string where = label(stage) + ", colour " + std::to_string(colour) + ": ";
    const Home home = homeOnScreen();
    if (home.pixels <= 0.0F) return where + "the colour has no pixels";
    const Sighting seen = findShiningPiece();
    if (colour == 0) shot("first-piece-" + (stage < 0 ? std::string("tutorial") : std::to_string(stage)));
    // All of it in view: the box of what shines has the size of the colour's box at home, and
    // nearly all of its pixels shine (a cut-off or covered piece shows less).
    const float seenW = static_cast<float>(seen.x1 - seen.x0 + 1);
    const float seenH = static_cast<float>(seen.y1 - seen.y0 + 1);
    std::ostringstream view;
    view << "saw " << seen.pixels << " of about " << static_cast<int>(home.pixels) << " pixels in a " << seenW << " x "
         << seenH << " box, expected " << home.box.width << " x " << home.box.height;
    if (seen.pixels == 0 || std::fabs(seenW - home.box.width) > 4.0F || std::fabs(seenH - home.box.height) > 4.0F ||
        static_cast<float>(seen.pixels) < 0.9F * home.pixels) {
      return where + "the piece is not whole in view (" + view.str() + ")";
    }
    const Vec2 from = seen.centre();
    const Vec2 to{home.box.x + home.box.width * 0.5F, home.box.y + home.box.height * 0.5F};
    drag(from, to - from, kDragSteps);
    if (game()->m_State != GAMESTATE::COMPLETE_EFFECT) return where + "dragged home, the piece did not fit (" + view.str() + ")";
    seconds(1.1F);
    return "";
  }

  // Plays the open stage to the clear panel; empty when it got there, else what stopped it.
  std::string playToClear(int stage) {
    for (int guard = 0; guard < 40; ++guard) {
      readTutorial();
      if (game()->m_State == GAMESTATE::GAMECLEAR) break;
      waitForPlay();
      if (game()->m_State != GAMESTATE::PLAY) return label(stage) + ": no piece was offered";
      seconds(1.6F);  // the entrance ends
      readTutorial();
      if (std::string failed = placeColour(stage); !failed.empty()) return failed;
    }
    seconds(1.0F);
    readTutorial();
    if (game()->m_State != GAMESTATE::GAMECLEAR || !active("UI Root/UI_GAMECLEAR")) {
      return label(stage) + ": the clear panel did not show";
    }
    return "";
  }
};

class EveryStage : public StageBot, public ::testing::WithParamInterface<int> {};

TEST_P(EveryStage, BotPlaysItToTheClearPanel) {
  // Each stage gets other random starts.
  platform::seedRandom(static_cast<std::uint64_t>(7919 + GetParam()));
  openStage(GetParam());
  const std::string failed = playToClear(GetParam());
  EXPECT_EQ(failed, "");
  EXPECT_EQ(percentText(), "100.0%");
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

std::string stageTestName(const ::testing::TestParamInfo<int>& stage) {
  return stage.param < 0 ? std::string("tutorial") : "stage" + std::to_string(stage.param);
}

INSTANTIATE_TEST_SUITE_P(Built, EveryStage, ::testing::ValuesIn(builtStages()), stageTestName);

// A round badge drawn flat, 360 x 360 (large enough that one picture pixel is a few screen
// pixels, as in the built stages): a dark ring (the outline), the upper half of its inside
// yellow and the lower half teal, transparent around it.
platform::Bytes badgePng() {
  constexpr int kSize = 360;
  std::vector<Color32> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x) + 0.5F - 180.0F;
      const float dy = static_cast<float>(y) + 0.5F - 180.0F;
      const float r = std::sqrt(dx * dx + dy * dy);
      Color32& p = pixels[static_cast<std::size_t>(y * kSize + x)];
      if (r < 150.0F) {
        p = dy > 0.0F ? Color32{242, 193, 78, 255} : Color32{59, 179, 169, 255};
      } else if (r < 170.0F) {
        p = Color32{42, 36, 56, 255};
      }
    }
  }
  auto texture = platform::Texture::create(kSize, kSize);
  texture->setPixels32(pixels);
  return platform::encodePng(*texture);
}

// A PNG of the player's, made into a stage with the picture tool in a scratch data folder's
// "stages", shows in the stage grid as its own pack after the catalogue's and is played to the
// clear panel from the grid with the mouse, by the bot.
TEST_F(StageBot, APlayersOwnStageShowsAsItsOwnPackAndPlaysToTheClearPanel) {
  const std::filesystem::path stages = scratch_.path() / "data" / kLocalStageFolder;
  const std::filesystem::path source = scratch_.path() / "badge.png";
  {
    const platform::Bytes png = badgePng();
    std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const std::string command = std::string("'") + TINTARO_PICTURE_BIN + "' stage '" + source.string() + "' '" + stages.string() +
                              "' --outline > '" + (scratch_.path() / "tool.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ofstream(stages / "stages.txt") << "badge\n";
  // The game reads the folder as it does at start-up.
  auto kept = platform::setResources(std::make_unique<platform::MountedResources>(
      std::make_unique<testing_support::LayeredResources>(), kLocalStageResources, stages.string()));

  ASSERT_TRUE(platform::SceneManager::loadScene("SceneStage"));
  frames(2);
  const int index = StageManager::getInstance().getStageAllCount() - 1;
  const StageItem* mine = StageManager::getInstance().getStageItemByIndex(index);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->mstr_DataName, "Local/badge");
  EXPECT_EQ(mine->mn_ColorCount, 2);

  // In the grid: the last banner names the player's pack and the cell after it is the stage.
  GameObject* grid = find(SceneStage::kGridPath);
  GameObject* cell = nullptr;
  std::string lastBanner;
  for (std::size_t i = 0; i < grid->childCount(); ++i) {
    GameObject* child = grid->child(i);
    if (GameObject* banner = child->findChild("StoreItem")) {
      lastBanner = banner->findChild("lblExplain")->getComponent<platform::UILabel>()->text();
    }
    const auto* item = child->getComponent<UI_StageItem>();
    if (item != nullptr && item->mp_StageItem != nullptr && item->mp_StageItem->mn_Index == index) {
      cell = child;
      break;
    }
  }
  ASSERT_NE(cell, nullptr) << "no cell for the player's stage";
  EXPECT_EQ(lastBanner, VelLocal::get(kLocalStagePackName));

  // Rolled into view with the wheel, chosen and started with the mouse.
  const Vec2 overGrid{kScreenWidth * 0.5F, kScreenHeight * 0.5F};
  for (int i = 0; i < 200 && uiRoot()->worldToScreen(cell->position().xy()).y < kScreenHeight * 0.45F; ++i) {
    frame([&](platform::InputState& in) { in.mouseWheel(-1.0F, overGrid); });
  }
  seconds(0.5F);
  shot("own-stage-in-grid");
  const Vec2 at = uiRoot()->worldToScreen(cell->position().xy());
  frame([&](platform::InputState& in) { in.mouseDown(0, at); });
  frame([&](platform::InputState& in) { in.mouseUp(0, at); });
  seconds(0.8F);
  ASSERT_TRUE(active("UI Root/UI_STAGESELECT"));
  click("UI Root/UI_STAGESELECT/Buttons/ShowArea/Play/UI_STAGESELECT_Start");
  seconds(2.0F);
  ASSERT_EQ(platform::SceneManager::activeSceneName(), "SceneGame");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->stageName(), "Local/badge");

  EXPECT_EQ(playToClear(index), "");
  EXPECT_EQ(percentText(), "100.0%");
  EXPECT_TRUE(StageManager::getInstance().getStageItemByIndex(index)->isComplete());
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// The bot is only a check if it refuses a piece the player could not see whole.
TEST_F(StageBot, RefusesAPieceOutOfView) {
  // Where the piece's pixels are put, from their bounds and the screen's edges in world units.
  struct Case {
    const char* what;
    Vec3 (*place)(platform::Rect bounds, Vec3 screenLow, Vec3 screenHigh);
  };
  const Case cases[] = {
      {"off the right edge", [](platform::Rect b, Vec3, Vec3 high) { return Vec3{high.x - b.xMin() + 20.0F, 0, 0}; }},
      {"half off the left edge",
       [](platform::Rect b, Vec3 low, Vec3) { return Vec3{low.x - (b.xMin() + b.xMax()) * 0.5F, 0, 0}; }},
      {"with its top under the bar", [](platform::Rect b, Vec3, Vec3 high) { return Vec3{0, high.y - 10.0F - b.yMax(), 0}; }},
  };
  for (const Case& c : cases) {
    openStage(19);
    waitForPlay();
    seconds(1.6F);
    const SpriteOnlyOneColor* shown = pieceObject()->getComponent<SpriteOnlyOneColor>();
    const auto bounds = piece_view::colourBounds(shown->pixels(), shown->getWidth(), shown->getHeight(), shown->onlyColor());
    ASSERT_TRUE(bounds.has_value());
    const Vec3 low = gameCamera().screenToWorldPoint({0, 0, 0});
    const Vec3 high = gameCamera().screenToWorldPoint({kScreenWidth, kScreenHeight, 0});
    pieceObject()->setLocalPosition(c.place(*bounds, low, high));
    const std::string failed = placeColour(19);
    EXPECT_NE(failed.find("stage 19 (robot), colour 0: the piece is not whole in view"), std::string::npos)
        << c.what << ": " << failed;
    EXPECT_EQ(game()->m_State, GAMESTATE::PLAY) << c.what;
  }
}

}  // namespace
}  // namespace play_test
