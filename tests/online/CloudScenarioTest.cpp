// The game against the real game server on a free port: sign in, back up, lose the progress,
// restore and find it again in the lobby; the leaderboard after clears; a stopped server during a
// backup, with OK and the back key; the local game untouched by it all.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "online/NetworkManager.h"
#include "online/SocialManager.h"
#include "online/StageSceneStandIn.h"
#include "online/StageSettings.h"
#include "data/StageItem.h"
#include "platform/engine/Commands.h"
#include "platform/net/Http.h"
#include "platform/services/ServerGameServices.h"
#include "screens/GameScenesFixture.h"
#include "server/ServerHarness.h"

namespace online_test {
namespace {

using platform::GameObject;

class CloudScenario : public scenes_test::GameScenes {
 protected:
  void SetUp() override {
    GameScenes::SetUp();
    useStageScene(*files_);
    server_ = std::make_unique<server_test::ServerProcess>(
        folder_.str(), std::vector<std::string>{"--port=0", "--data-dir=" + folder_.str() + "/db"});
    base_ = "http://127.0.0.1:" + std::to_string(server_->port()) + "/orvane2/v1/";
    previousBase_ = NetworkManager::mstr_BaseUrl;
    NetworkManager::mstr_BaseUrl = base_;
    platform::GameServices::setProvider(std::make_unique<platform::ServerGameServices>(base_));
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneLobby"));
    frames(2);
  }
  void TearDown() override {
    platform::Http::cancelAll();
    GameScenes::TearDown();
    platform::GameServices::setProvider(nullptr);
    NetworkManager::mstr_BaseUrl = previousBase_;
    server_.reset();
  }

  // Frames until nothing is on the wire, at most `limit` of real time.
  static void untilQuiet(std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (platform::Http::running() > 0 && std::chrono::steady_clock::now() < end);
    frames(2);
  }
  static void press(const char* handler) { platform::deliver(GameObject::find("Main Camera"), handler); }
  static void answerPopup(const char* panel, const char* button) {
    click(std::string("UI Root/Popups/") + panel + "/Window/" + button);
    seconds(0.8F);
  }
  void signIn() {
    SocialManager::getInstance()->Login();
    untilQuiet();
    ASSERT_TRUE(SocialManager::getInstance()->isLogin());
    answerPopup("UI_PopupOK", "btnOK");
  }
  void toStage() {
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneStage"));
    frames(3);
    press("BTN_STAGE_Setting");
    seconds(0.6F);
  }
  static void clearStages(int count) {
    for (int i = 0; i < count; ++i) StageManager::getInstance().getStageItemByIndex(i)->setComplete();
  }

  testing_support::TempDir folder_{"tintaro-cloud"};
  std::unique_ptr<server_test::ServerProcess> server_;
  std::string base_;
  std::string previousBase_;
};

TEST_F(CloudScenario, ABackupRestoredAfterTheProgressWasLostIsWhatTheLobbyPlaysOn) {
  signIn();
  GameData& game = GameData::getInstance();
  game.mbln_TutorialComplete = true;
  clearStages(3);
  game.save();
  toStage();
  press("BTN_SETTING_Backup");
  answerPopup("UI_PopupYESNO", "btnYES");
  untilQuiet();
  EXPECT_EQ(popupText("UI_PopupOK"), "플레이 데이터를 클라우드에 저장 했습니다.");
  answerPopup("UI_PopupOK", "btnOK");

  // The progress goes; the restore brings it back and the lobby reads it again.
  GameData::getInstance().restore_Default();
  GameData::getInstance().save();
  EXPECT_EQ(StageManager::getInstance().getClearStageCount(), 0);
  press("BTN_SETTING_Restore");
  answerPopup("UI_PopupYESNO", "btnYES");
  untilQuiet();
  EXPECT_EQ(popupText("UI_PopupOK"), "플레이 데이터를 내려 받았습니다. 게임을 재시작합니다.");
  answerPopup("UI_PopupOK", "btnOK");
  frames(3);
  ASSERT_EQ(platform::SceneManager::activeSceneName(), "SceneLobby");
  EXPECT_EQ(StageManager::getInstance().getClearStageCount(), 3);
  EXPECT_TRUE(GameData::getInstance().mbln_TutorialComplete);
  // With the tutorial finished, the lobby's start leads to stage select.
  press("BTN_LOBBY_Start");
  frames(3);
  EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneStage");
}

TEST_F(CloudScenario, TheLeaderboardShowsThePlayersClearsAndRank) {
  signIn();
  clearStages(4);
  toStage();
  press("BTN_STAGE_Ranking");
  untilQuiet();
  auto& services = static_cast<platform::ServerGameServices&>(platform::GameServices::provider());
  ASSERT_NE(services.leaderboardPanel(), nullptr);
  const std::string name = SocialManager::getInstance()->getUserName();
  EXPECT_EQ(text("UI Root/Leaderboard/Card/lblMine"), "내 순위: 1위 (4)");
  EXPECT_EQ(text("UI Root/Leaderboard/Card/Row/lblName"), name);
  EXPECT_EQ(text("UI Root/Leaderboard/Card/Row/lblScore"), "4");
}

TEST_F(CloudScenario, AStoppedServerGetsTheRetryPopupAndTheBackKeyLeavesItWithTheGameUntouched) {
  signIn();
  clearStages(2);
  GameData::getInstance().save();
  toStage();
  // The game as it stands; the backup saves exactly this before it sends.
  const std::string before = GameData::getInstance().save_string();
  server_->kill(SIGTERM);

  const auto sent = std::chrono::steady_clock::now();
  press("BTN_SETTING_Backup_DO");
  untilQuiet();
  // Refused at once on this machine; the total timeout bounds any other case.
  EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(16));
  ASSERT_TRUE(popupUp("UI_PopupOK"));
  EXPECT_EQ(text("UI Root/Popups/UI_PopupOK/Window/lblTitle"), "네트워크");
  EXPECT_EQ(popupText("UI_PopupOK"), "통신을 실패 했습니다.");

  answerPopup("UI_PopupOK", "btnOK");  // sends again, fails again
  untilQuiet();
  ASSERT_TRUE(popupUp("UI_PopupOK"));
  EXPECT_EQ(text("UI Root/Popups/UI_PopupOK/Window/lblTitle"), "네트워크");

  backKey();
  seconds(1.0F);
  EXPECT_FALSE(popupUp("UI_PopupOK"));
  EXPECT_FALSE(active("UI Root/UI_LOADING"));
  EXPECT_EQ(platform::Http::running(), 0);
  EXPECT_EQ(storedRecord(), before);
  EXPECT_EQ(StageManager::getInstance().getClearStageCount(), 2);
}

}  // namespace
}  // namespace online_test
