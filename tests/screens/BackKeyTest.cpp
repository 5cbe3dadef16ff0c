// The back key on the real scenes: the newest marked close button first, then the review question
// once at 3, 6 or 9 completed stages, then the quit question; quitting saves and ends the run.
#include "GameScenesFixture.h"
#include "data/StageItem.h"
#include "online/NetworkManager.h"
#include "platform/engine/Commands.h"
#include "screens/UIManager.h"
#include "screens/UI_PopupQuit.h"
#include "util/VelLocal.h"

namespace scenes_test {
namespace {

// Steps the real lobby and play scenes frame by frame, feeds in the back key, and reads the
// outcome from the active panels, the stored record, the recorded URLs and the quit request. The
// tests work on shared game data, the stage catalogue and the preferences store, which the fixture
// resets around each test. A scene must be loaded before a panel can be found or clicked, and the
// waits between presses give panels time to open or close before they are checked.
const char* const kReview = "유저의 의견을 기다리고 있습니다. 잠시만 시간을 내서 리뷰를 써주시겠습니까?";
const char* const kQuit = "게임을 종료 하겠습니까?";
constexpr const char* kQuitPanel = "UI Root/UI_PopupQUIT";

class BackKey : public GameScenes {
 protected:
  void openLobby() {
    // An ASSERT that fails in a helper leaves only the helper, so the calling test still runs on.
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneLobby")) << (errors_.empty() ? "" : errors_.front());
    frames(1);
  }
  // The play scene on catalogue stage 0, its piece on offer.
  void openStage() {
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneGame"));
    GameData& data = GameData::getInstance();
    // The load comes before the two assignments, since values read from the record could otherwise
    // replace them; all of it comes before the first frame of the scene is stepped.
    data.load();
    data.mbln_Tutorial = false;
    data.mp_WorkStage = StageManager::getInstance().getStageItemByIndex(0);
    seconds(2.5F);
  }
  static void completeStages(int count) {
    for (int i = 0; i < count; ++i) StageManager::getInstance().getStageItemByIndex(i)->setComplete();
  }
  static UIManager& ui() { return *UIManager::getInstance(); }
};

TEST_F(BackKey, ClosesTheNewestMarkedScreenFirstThenOffersToQuit) {
  openStage();
  click("UI Root/UI_INGAME/Bar/BTN_INGAME_Setting");
  seconds(0.8F);
  ui().showUI("UI_PopupQUIT");
  seconds(0.8F);
  ASSERT_TRUE(active("UI Root/UI_SETTING"));
  ASSERT_TRUE(active(kQuitPanel));

  backKey();
  seconds(1.0F);
  EXPECT_FALSE(active(kQuitPanel));
  EXPECT_TRUE(active("UI Root/UI_SETTING"));
  EXPECT_FALSE(popupUp("UI_PopupEXIT"));

  backKey();
  seconds(1.0F);
  EXPECT_FALSE(active("UI Root/UI_SETTING"));
  EXPECT_FALSE(popupUp("UI_PopupEXIT"));

  backKey();
  // Checked without a wait: the question must be up by the end of the very step that took the key.
  EXPECT_TRUE(popupUp("UI_PopupEXIT"));
  EXPECT_EQ(popupText("UI_PopupEXIT"), VelLocal::get(kQuit));
  // The streamed message is evaluated only when the check fails, and then the list has a first
  // entry.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(BackKey, DoesNothingWhileTheLoadingPanelIsUp) {
  openLobby();
  ui().activeUI("UI_LOADING");
  backKey();
  EXPECT_FALSE(popupUp("UI_PopupEXIT"));
  EXPECT_FALSE(popupUp("UI_PopupYESNO"));
  ui().DeactiveUI("UI_LOADING");
  // The same key works once the panel is gone, which shows that the panel was what held it back.
  backKey();
  EXPECT_TRUE(popupUp("UI_PopupEXIT"));
}

TEST_F(BackKey, AsksForTheReviewOnceAtThreeSixOrNineCompletedStages) {
  struct Case {
    int completed;
    bool asks;
  };
  // 4 is no multiple of three and 0 is one, yet neither may ask, so a bare divisibility test would
  // fail here.
  for (const Case c : {Case{3, true}, Case{4, false}, Case{6, true}, Case{9, true}, Case{0, false}}) {
    // Each case starts with fresh data and a fresh store, or the remembered answer of an earlier
    // case would silence the question. The original store stays with the fixture for its
    // tear-down.
    resetSingletons();
    platform::setPreferences(nullptr);
    openLobby();
    completeStages(c.completed);
    backKey();
    EXPECT_EQ(popupUp("UI_PopupYESNO"), c.asks) << c.completed;
    EXPECT_EQ(popupUp("UI_PopupEXIT"), !c.asks) << c.completed;
    if (!c.asks) continue;
    EXPECT_EQ(popupText("UI_PopupYESNO"), VelLocal::get(kReview));
    // No: the quit question follows; the next back key asks no more.
    click("UI Root/Popups/UI_PopupYESNO/Window/btnNO");
    seconds(1.0F);
    EXPECT_TRUE(popupUp("UI_PopupEXIT")) << c.completed;
    click("UI Root/Popups/UI_PopupEXIT/Window/btnNO");
    seconds(1.0F);
    // The count of completed stages is unchanged, so only the remembered question can keep the
    // review popup away.
    backKey();
    EXPECT_FALSE(popupUp("UI_PopupYESNO")) << c.completed;
    EXPECT_TRUE(popupUp("UI_PopupEXIT")) << c.completed;
    EXPECT_TRUE(platform::Application::openedUrls().empty());
    EXPECT_NE(storedRecord().find("\"EVAL\":1"), std::string::npos) << "asking is remembered";
  }
}

TEST_F(BackKey, ReviewYesOpensTheStorePageThenOffersToQuit) {
  openLobby();
  seconds(2.6F);  // the logo formed, for the pictures
  completeStages(3);
  backKey();
  seconds(0.8F);
  draw("back-review-question");
  click("UI Root/Popups/UI_PopupYESNO/Window/btnYES");
  seconds(1.0F);
  ASSERT_EQ(platform::Application::openedUrls().size(), 1U);
  EXPECT_EQ(platform::Application::openedUrls()[0], NetworkManager::mstr_AddressDesktop);
  EXPECT_TRUE(GameData::getInstance().mbln_Evaluation);
  EXPECT_TRUE(popupUp("UI_PopupEXIT"));
  seconds(0.6F);  // its fade-in
  draw("back-quit-question");
}

TEST_F(BackKey, QuittingSavesAndEndsTheRun) {
  openLobby();
  // Set after the opening frame, because reading the saved game there could overwrite it.
  GameData::getInstance().mbln_BGM = false;  // a change not yet saved
  backKey();
  // The press that raises the question has already saved; the run is asked to end only after Yes.
  EXPECT_NE(storedRecord().find("\"BGM\":0"), std::string::npos) << storedRecord();
  EXPECT_FALSE(platform::Application::quitRequested());
  click("UI Root/Popups/UI_PopupEXIT/Window/btnYES");
  seconds(1.0F);
  EXPECT_TRUE(platform::Application::quitRequested());
}

TEST_F(BackKey, QuitPanelShowsReviewTextOnlyUntilReviewedAndClosesWithTheKey) {
  openLobby();
  seconds(2.6F);
  ui().showUI("UI_PopupQUIT");
  seconds(0.8F);
  auto* panel = find(kQuitPanel)->getComponent<UI_PopupQuit>();
  ASSERT_NE(panel, nullptr);
  struct Case {
    QUITMODE mode;
    bool reviewed;
    bool evalText;
  };
  // The review text needs both the evaluation mode and no review so far; the last case shows that
  // the other mode hides it even when nothing was reviewed.
  for (const Case c : {Case{QUITMODE::EVALUATION, false, true}, Case{QUITMODE::EVALUATION, true, false},
                       Case{QUITMODE::RECOMMENDGAME, false, false}}) {
    GameData::getInstance().mbln_Evaluation = c.reviewed;
    panel->set(c.mode);
    EXPECT_EQ(active(std::string(kQuitPanel) + "/Window/lblContent_Eval"), c.evalText);
    EXPECT_EQ(active(std::string(kQuitPanel) + "/Window/lblContent_Recomm"), !c.evalText);
  }
  // The flag goes down first, so that finding it up after the click proves the button raised it.
  GameData::getInstance().mbln_Evaluation = false;
  panel->set(QUITMODE::EVALUATION);
  draw("quit-panel");
  click(std::string(kQuitPanel) + "/Window/btnEval");
  EXPECT_TRUE(GameData::getInstance().mbln_Evaluation);
  EXPECT_TRUE(platform::Application::openedUrls().empty()) << "no review page on a desktop system";
  click(std::string(kQuitPanel) + "/Window/btnOtherGame");
  EXPECT_EQ(platform::Application::openedUrls().size(), 1U);

  backKey();  // its close button is the back key's while it is up
  seconds(1.0F);
  EXPECT_FALSE(active(kQuitPanel));
  // The key was spent on closing the panel and must not raise the quit question as well.
  EXPECT_FALSE(popupUp("UI_PopupEXIT"));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(BackKey, ReviewPanelButtonSendsThePlayerToTheStore) {
  openLobby();
  PopupManager::getInstance()->cmd_REVIEW();
  ASSERT_EQ(platform::Application::openedUrls().size(), 1U);
  EXPECT_EQ(platform::Application::openedUrls()[0], NetworkManager::mstr_AddressDesktop);
  // No frame is stepped after the command, so it has to write the record itself.
  EXPECT_NE(storedRecord().find("\"EVAL\":1"), std::string::npos);
}

}  // namespace
}  // namespace scenes_test
