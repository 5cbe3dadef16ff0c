// A new player's way through the game, headless on the real scenes and assets, with the mouse
// only: the run starts in the lobby, the tutorial stage is played and left, stage 0 is chosen on
// stage select and played, the grid greets its first completion, and a fresh run goes from the
// lobby straight to stage select with the grid where the player left it. The saved record ends it.
#include <nlohmann/json.hpp>

#include "play/PlayFixture.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Scroll.h"
#include "screens/SceneLobby.h"
#include "screens/SceneStage.h"
#include "screens/UI_StageItem.h"
#include "util/VelText.h"

namespace play_test {
namespace {

class Walkthrough : public PlayScene {
 protected:
  // What the game does when it starts: its first scene, redirected to the lobby.
  void startRun() {
    platform::Engine::reset();
    resetSingletons();
    SceneStage::mbln_ClearEffect = false;
    SceneStage::mbln_CheckReviewPage = false;
    registerGameComponents();
    platform::SceneManager::setFirstSceneLoadedHook(&SceneLobby::FirstLoad);
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneGame"));
    seconds(1.0F);
    ASSERT_EQ(scene(), "SceneLobby");
  }
  static std::string scene() { return platform::SceneManager::activeSceneName(); }
  // Presses and releases the mouse over the widget of `object`.
  void clickOn(GameObject* object) {
    ASSERT_NE(object, nullptr);
    const Vec2 at = uiRoot()->worldToScreen(object->position().xy());
    frame([&](platform::InputState& in) { in.mouseDown(0, at); });
    frame([&](platform::InputState& in) { in.mouseUp(0, at); });
  }
  // Places every colour of the stage in play, reading the tutorial messages as they come.
  void playToTheClear() {
    for (int guard = 0; guard < 30 && game()->m_State != GAMESTATE::GAMECLEAR; ++guard) {
      readTutorial();
      waitForPlay();
      ASSERT_EQ(game()->m_State, GAMESTATE::PLAY);
      dragPieceHome();
      seconds(1.1F);
    }
    ASSERT_EQ(game()->m_State, GAMESTATE::GAMECLEAR);
    seconds(1.0F);
    readTutorial();
  }
  static GameObject* grid() { return find(SceneStage::kGridPath); }
  static std::string text(const char* path) { return find(path)->getComponent<platform::UILabel>()->text(); }
  // The grid cell that shows catalogue stage `index`.
  static GameObject* cellOf(int index) {
    for (std::size_t i = 0; i < grid()->childCount(); ++i) {
      const auto* item = grid()->child(i)->getComponent<UI_StageItem>();
      if (item != nullptr && item->mp_StageItem != nullptr && item->mp_StageItem->mn_Index == index) {
        return grid()->child(i);
      }
    }
    return nullptr;
  }
  static nlohmann::json storedRecord() {
    const std::optional<std::string> stored = platform::preferences().getString(GameData::kDataKey);
    const std::optional<std::string> record = stored ? VelText::Base64Decode(*stored) : std::nullopt;
    return nlohmann::json::parse(record.value_or("{}"));
  }
};

TEST_F(Walkthrough, NewPlayerFromTheLobbyThroughTheTutorialToAClearedStageAndBack) {
  startRun();
  clickOn(find("UI Root/UI_LOBBY/BTN_LOBBY_Start"));
  seconds(0.5F);
  ASSERT_EQ(scene(), "SceneGame");
  ASSERT_TRUE(GameData::getInstance().mbln_Tutorial);

  // The tutorial, played and left: stage select, with no completion and no review question.
  playToTheClear();
  clickOn(find("UI Root/UI_GAMECLEAR/BTN_GAMECLEAR_Exit"));
  seconds(1.0F);
  ASSERT_EQ(scene(), "SceneStage");
  EXPECT_TRUE(GameData::getInstance().mbln_TutorialComplete);
  EXPECT_FALSE(SceneStage::mbln_CheckReviewPage);
  EXPECT_EQ(text("UI Root/UI_STAGES/lblCount"), platform::concat("(0/", StageManager::getInstance().getStageCount(), ")"));
  for (std::size_t i = 0; i < grid()->childCount(); ++i) EXPECT_EQ(grid()->child(i)->findChild("ClearEffect"), nullptr);

  // The player rolls the list a little, then opens stage 0 and plays it.
  const float placed = grid()->position().y;
  const Vec2 overGrid = uiRoot()->worldToScreen(cellOf(0)->position().xy());
  frame([&](platform::InputState& in) { in.mouseWheel(-1.0F, overGrid); });
  const float scrolled = grid()->position().y;
  EXPECT_GT(scrolled, placed);
  clickOn(cellOf(0));
  seconds(0.8F);
  ASSERT_TRUE(active("UI Root/UI_STAGESELECT"));
  EXPECT_GT(find("UI Root/UI_STAGESELECT/imagepanel/Image")->getComponent<SpriteMaker>()->getWidth(), 0);
  clickOn(find("UI Root/UI_STAGESELECT/Buttons/ShowArea/Play/UI_STAGESELECT_Start"));
  seconds(2.0F);
  ASSERT_EQ(scene(), "SceneGame");
  EXPECT_FALSE(GameData::getInstance().mbln_Tutorial);
  EXPECT_EQ(game()->stageName(), StageManager::getInstance().getStageItemByIndex(0)->mstr_DataName);
  playToTheClear();
  hush();
  clickOn(find("UI Root/UI_GAMECLEAR/BTN_GAMECLEAR_Exit"));
  frames(2);

  // Back on stage select: the cell of stage 0 shows its finished thumbnail and the effect.
  ASSERT_EQ(scene(), "SceneStage");
  GameObject* cell = cellOf(0);
  ASSERT_NE(cell, nullptr);
  EXPECT_NE(cell->findChild("ClearEffect"), nullptr);
  EXPECT_TRUE(sounding("STAGECOMPLETE"));
  EXPECT_EQ(text("UI Root/UI_STAGES/lblCount"), platform::concat("(1/", StageManager::getInstance().getStageCount(), ")"));
  EXPECT_EQ(grid()->position().y, scrolled);

  // A fresh run: the lobby's start goes straight to stage select, the grid where it was left.
  startRun();
  clickOn(find("UI Root/UI_LOBBY/BTN_LOBBY_Start"));
  frames(2);
  ASSERT_EQ(scene(), "SceneStage");
  EXPECT_EQ(grid()->position().y, scrolled);
  EXPECT_EQ(cellOf(0)->findChild("ClearEffect"), nullptr);

  const nlohmann::json record = storedRecord();
  EXPECT_EQ(record.value("TUTORIAL", -1), 1);
  EXPECT_EQ(record.value("EVAL", -1), 0);
  EXPECT_EQ(record.value("STAGEPOS", 0.0), static_cast<double>(scrolled));
  EXPECT_TRUE(StageManager::getInstance().getStageItemByIndex(0)->isComplete());
  EXPECT_EQ(StageManager::getInstance().getClearStageCount(), 1);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace play_test
