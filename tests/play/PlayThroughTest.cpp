// Whole stages played headless as a player plays them: the tutorial and a catalogue stage from the
// first piece to the clear panel, with a release too far, a press over a button and a release
// while the settings panel is open along the way.
#include "play/PlayFixture.h"

namespace play_test {
namespace {

class PlayThrough : public PlayScene {
 protected:
  // Places every remaining colour, reading the tutorial messages whenever they are up.
  void playToTheEnd() {
    for (int guard = 0; guard < 30 && game()->m_State != GAMESTATE::GAMECLEAR; ++guard) {
      readTutorial();
      waitForPlay();
      ASSERT_EQ(game()->m_State, GAMESTATE::PLAY);
      const int before = game()->msv_StageCurrent.get();
      dragPieceHome();
      ASSERT_EQ(game()->m_State, GAMESTATE::COMPLETE_EFFECT) << "colour " << before;
      EXPECT_EQ(pieceObject()->localPosition(), (Vec3{0, 0, 0}));
      seconds(1.1F);
      EXPECT_EQ(game()->msv_StageCurrent.get(), before + 1);
      tutorialAfterPlacing.push_back(active("UI Root/UI_TUTORIAL"));
    }
    seconds(1.0F);
  }
  // Whether the tutorial panel was up right after each placed colour.
  std::vector<bool> tutorialAfterPlacing;
};

TEST_F(PlayThrough, TutorialFromTheFirstPieceToTheClearPanel) {
  openStage(-1);
  EXPECT_TRUE(active("UI Root/UI_TUTORIAL"));
  EXPECT_EQ(game()->m_State, GAMESTATE::WAIT);
  EXPECT_GT(game()->msv_StageMax.get(), 0);
  playToTheEnd();
  EXPECT_EQ(game()->m_State, GAMESTATE::GAMECLEAR);
  EXPECT_EQ(percentText(), "100.0%");
  EXPECT_TRUE(active("ClearBackground"));
  EXPECT_FALSE(active("ImageFore"));
  // The last messages come first, the clear panel only once they are read.
  EXPECT_TRUE(active("UI Root/UI_TUTORIAL"));
  EXPECT_FALSE(active("UI Root/UI_GAMECLEAR"));
  shot("tutorial-end-message");
  readTutorial();
  EXPECT_FALSE(active("UI Root/UI_TUTORIAL"));
  EXPECT_TRUE(active("UI Root/UI_GAMECLEAR"));
  seconds(1.5F);
  shot("tutorial-end-clear-panel");
  // A message follows the first colour only, and the clear (the last placement) brings two more.
  ASSERT_GE(tutorialAfterPlacing.size(), 3U);
  EXPECT_TRUE(tutorialAfterPlacing.front());
  for (std::size_t i = 1; i + 1 < tutorialAfterPlacing.size(); ++i) EXPECT_FALSE(tutorialAfterPlacing[i]) << i;
  EXPECT_TRUE(tutorialAfterPlacing.back());
  // The tutorial stores no completion at the clear; leaving it marks the tutorial done and saves.
  EXPECT_FALSE(platform::preferences().hasKey(GameData::kDataKey));
  readTutorial();
  click("UI Root/UI_GAMECLEAR/BTN_GAMECLEAR_Exit");
  frames(2);
  EXPECT_TRUE(GameData::getInstance().mbln_TutorialComplete);
  EXPECT_TRUE(platform::preferences().hasKey(GameData::kDataKey));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(PlayThrough, CatalogueStageWithMisplays) {
  openStage(0);
  EXPECT_FALSE(active("UI Root/UI_TUTORIAL"));
  waitForPlay();
  ASSERT_EQ(game()->m_State, GAMESTATE::PLAY);
  EXPECT_TRUE(active("ImageFore"));

  // A press over a button is no play input: no touch sound, no press held; its click opens the
  // hint question, which the player declines.
  hush();
  GameObject* hintButton = find("UI Root/UI_INGAME/Bar/BTN_INGAME_Hint");
  const Vec2 overButton = uiRoot()->worldToScreen(hintButton->position().xy());
  frame([&](platform::InputState& in) { in.mouseDown(0, overButton); });
  EXPECT_FALSE(game()->mbln_TouchState);
  EXPECT_FALSE(sounding("PLAY_TOUCHSTART"));
  frame([&](platform::InputState& in) { in.mouseUp(0, overButton); });
  seconds(0.7F);
  ASSERT_TRUE(active("UI Root/Popups/UI_PopupYESNO"));
  click("UI Root/Popups/UI_PopupYESNO/Window/btnNO");
  seconds(0.7F);
  EXPECT_FALSE(active("UI Root/Popups/UI_PopupYESNO"));
  EXPECT_EQ(ads_->shown, 0);

  // Dropped 12 units from home: it fails and the piece stays where it was dropped.
  const Vec3 start = pieceObject()->localPosition();
  hush();
  dragPieceBy({12.0F - start.x, -start.y, 0.0F});
  EXPECT_TRUE(sounding("PLAY_FAIL"));
  EXPECT_EQ(game()->m_State, GAMESTATE::PLAY);
  const Vec3 dropped = pieceObject()->localPosition();
  EXPECT_NEAR(dropped.x, 12.0F, 0.05F);
  EXPECT_NEAR(dropped.y, 0.0F, 0.05F);
  seconds(0.5F);
  EXPECT_EQ(pieceObject()->localPosition(), dropped);

  // With the settings panel open, presses and releases do nothing to the piece, even one that
  // would fit.
  click("UI Root/UI_INGAME/Bar/BTN_INGAME_Setting");
  seconds(0.7F);
  ASSERT_TRUE(game()->mbln_Pause);
  hush();
  drag({200.0F, 300.0F}, {-60.0F, 0.0F}, 6);
  EXPECT_EQ(pieceObject()->localPosition(), dropped);
  pieceObject()->setLocalPosition({3.0F, 0.0F, 0.0F});
  game()->btn_backpress(nullptr, false);
  EXPECT_EQ(game()->m_State, GAMESTATE::PLAY);
  EXPECT_FALSE(sounding("PLAY_SUCCESS"));
  EXPECT_FALSE(sounding("PLAY_FAIL"));
  pieceObject()->setLocalPosition(dropped);
  click("UI Root/UI_SETTING/BTN_SETTING_Close");
  seconds(0.7F);
  EXPECT_FALSE(game()->mbln_Pause);
  EXPECT_FALSE(active("UI Root/UI_SETTING"));

  hush();
  dragPieceHome();
  EXPECT_TRUE(sounding("PLAY_SUCCESS"));
  seconds(1.1F);
  playToTheEnd();

  EXPECT_EQ(game()->m_State, GAMESTATE::GAMECLEAR);
  EXPECT_EQ(percentText(), "100.0%");
  EXPECT_TRUE(active("UI Root/UI_GAMECLEAR"));
  EXPECT_TRUE(active("ClearBackground"));
  // The stored record has the stage completed: read it back into a fresh game.
  ASSERT_TRUE(platform::preferences().hasKey(GameData::kDataKey));
  GameData::resetForTests();
  StageManager::resetForTests();
  ASSERT_TRUE(GameData::getInstance().load());
  EXPECT_TRUE(StageManager::getInstance().getStageItemByIndex(0)->isComplete());
  EXPECT_FALSE(StageManager::getInstance().getStageItemByIndex(1)->isComplete());
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace play_test
