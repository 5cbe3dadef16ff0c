// The game services on the desktop against a stand-in server: first and later sign-ins, the
// sign-in rules and popups, score reports and the leaderboard panel; local notifications as a
// toast and on the desktop; the scene names kept for statistics.
#include "online/SocialManager.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "online/GameServerFake.h"
#include "online/VelAnalytics.h"
#include "platform/net/Http.h"
#include "platform/services/Analytics.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/ServerGameServices.h"
#include "screens/GameScenesFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace online_test {
namespace {

using platform::GameObject;
using platform::ServerGameServices;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the player's sign-in, score reports, leaderboard, local notifications and scene statistics
// on the real lobby scene, with a fake server answering. A test sets the replies it needs, calls
// startRun() to install a provider and load the lobby, acts through SocialManager or GameData, and
// runs frames with untilQuiet() until the provider has nothing pending. What the player sees is
// read from the popups and panels, and what was sent from the server's notes. Providers, log level
// and focus query are process-wide, so TearDown puts them back.
class ServicesTest : public scenes_test::GameScenes {
 protected:
  void SetUp() override {
    GameScenes::SetUp();
    platform::setLogLevel(platform::LogLevel::Debug);
    // The account that sign-in returns unless a test replaces this reply before signing in.
    server_.reply("signin.php", R"({"RESULT":0,"USERID":"u7","NAME":"Player 7","SECRET":"0123456789abcdef0123456789abcdef"})");
  }
  void TearDown() override {
    platform::Http::cancelAll();
    platform::setLogLevel(platform::LogLevel::Info);
    GameScenes::TearDown();
    platform::GameServices::setProvider(nullptr);
    platform::Notifications::setProvider(nullptr);
    // A test's query can hold a reference to one of its local variables, which no longer exists
    // here, so it must not stay installed.
    platform::Application::setFocusQuery({});
  }

  // A fresh run: the server's provider (reading what the store holds) and the lobby.
  void startRun() {
    auto provider = std::make_unique<ServerGameServices>(server_.baseUrl());
    // The provider is owned by GameServices after the move. This plain pointer is good only until
    // the next setProvider, which is why each run takes it anew.
    services_ = provider.get();
    // Installed before the lobby loads, so the scene's managers find this provider when they
    // start.
    platform::GameServices::setProvider(std::move(provider));
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneLobby"));
    frames(2);
    social_ = SocialManager::getInstance();
    ASSERT_NE(social_, nullptr);
  }
  // Frames until the provider has no request left, at most 10 s.
  void untilQuiet() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (services_->pendingRequests() > 0 && std::chrono::steady_clock::now() < limit);
  }
  // Page names in order of arrival, from all runs of the test, since the server lives as long as
  // the fixture.
  std::vector<std::string> pages() {
    std::vector<std::string> names;
    for (const auto& request : server_.requests()) names.push_back(request.page);
    return names;
  }
  void closePopup() {
    click("UI Root/Popups/UI_PopupOK/Window/btnOK");
    seconds(1.0F);
  }

  GameServerFake server_;
  ServerGameServices* services_ = nullptr;
  SocialManager* social_ = nullptr;
  testing_support::LogCapture log_{platform::LogLevel::Debug};  // every line logged during the test
  // Refers into log_ and so has to be declared after it.
  std::vector<std::string>& lines_ = log_.lines;
};

TEST_F(ServicesTest, TheFirstSignInMakesTheAccountAndLaterRunsReuseItWithoutShowingTheSecret) {
  startRun();
  EXPECT_FALSE(social_->isLogin());
  social_->Login();
  // The wait flag is up as soon as Login() returns, before any frame has run.
  EXPECT_TRUE(social_->isLoginWait());
  // A second press while the server has not answered only says so.
  social_->Login();
  EXPECT_EQ(popupText("UI_PopupOK"), "로그인이 진행 중 입니다. 잠시만 기다려 주세요");
  untilQuiet();
  EXPECT_TRUE(social_->isLogin());
  EXPECT_FALSE(social_->isLoginWait());
  EXPECT_EQ(popupText("UI_PopupOK"), "로그인을 성공 했습니다.");
  EXPECT_EQ(social_->getUserID(), "u7");
  EXPECT_EQ(social_->getUserName(), "Player 7");
  EXPECT_EQ(social_->getPushID(), "");
  // One entry for two presses: the second one sent nothing.
  EXPECT_THAT(pages(), ElementsAre("signin.php"));

  // The next run is signed in from the store at once and asks the server nothing.
  platform::Engine::reset();
  // The reset ends the whole run, so the game's components are registered again before a scene is
  // loaded. The stored preferences survive it, and they are what signs the next run in.
  registerGameComponents();
  startRun();
  EXPECT_TRUE(social_->isLogin());
  EXPECT_EQ(social_->getUserID(), "u7");
  social_->Login();
  EXPECT_EQ(popupText("UI_PopupOK"), "로그인을 성공 했습니다.");
  EXPECT_THAT(pages(), ElementsAre("signin.php"));
  // Searches for half of the secret, so a shortened print of it would be caught as well.
  for (const std::string& line : lines_) EXPECT_THAT(line, Not(HasSubstr("0123456789abcdef"))) << line;
}

TEST_F(ServicesTest, AFailedSignInSaysSoAndASignInNobodyAskedForShowsNothing) {
  server_.reply("signin.php", R"({"RESULT":5})");
  startRun();
  social_->Login();
  untilQuiet();
  EXPECT_FALSE(social_->isLogin());
  EXPECT_FALSE(social_->isLoginWait());
  EXPECT_EQ(popupText("UI_PopupOK"), "로그인을 실패 했습니다.");
  // A refused sign-in leaves no secret behind, so the next run does not start as signed in.
  EXPECT_FALSE(platform::preferences().hasKey(ServerGameServices::kSecretKey));

  // Without a request of the player's, the kit's report changes the flag only.
  closePopup();
  // Sets up by hand a sign-in that is under way but was not asked for by the player, then raises
  // the success event directly, without the server. The wait flag falls, and no popup appears.
  social_->mbln_UserLogin = false;
  social_->mbln_LoginWait = true;
  platform::GameServices::raise(platform::GameServicesEvent::LoginSucceeded);
  EXPECT_FALSE(social_->isLoginWait());
  EXPECT_FALSE(popupUp("UI_PopupOK"));
}

TEST_F(ServicesTest, TheRankingButtonSignsInFirstThenReportsTheClearCountAndShowsTheBoard) {
  startRun();
  social_->cmd_RankingData("TOPRANK", 5);  // signed out: dropped
  // While signed out, this press only starts the sign-in; the board does not follow by itself and
  // needs a second press.
  GameData::getInstance().SubmitAndShowRanking();
  untilQuiet();
  EXPECT_THAT(pages(), ElementsAre("signin.php"));
  EXPECT_EQ(services_->leaderboardPanel(), nullptr);

  closePopup();
  server_.reply("rankget.php", R"({"RESULT":0,"RANKS":[{"RANK":1,"NAME":"Mina","SCORE":"31"},)"
                               R"({"RANK":2,"NAME":"Player 7","SCORE":"0"}],"MYRANK":2,"MYSCORE":"0"})");
  GameData::getInstance().SubmitAndShowRanking();
  // No frame has run since the press, so the panel cannot depend on the server's answer to appear.
  ASSERT_NE(services_->leaderboardPanel(), nullptr);  // up at once, saying it is loading
  untilQuiet();
  const auto requests = server_.requests();
  // The score is reported before the ranking is fetched, so the board can already include it. The
  // dropped report from the start of the test left no entry.
  ASSERT_THAT(pages(), ElementsAre("signin.php", "rankset.php", "rankget.php"));
  EXPECT_EQ(requests[1].json["KEY"], "TOPRANK");
  EXPECT_EQ(requests[1].json["SCORE"], std::to_string(StageManager::getInstance().getClearStageCount()));
  EXPECT_EQ(requests[1].json["SECRET"], "0123456789abcdef0123456789abcdef");
  // Built from MYRANK and MYSCORE of the reply: rank 2, and score 0 in brackets.
  EXPECT_EQ(text("UI Root/Leaderboard/Card/lblMine"), "내 순위: 2위 (0)");
  GameObject* card = find("UI Root/Leaderboard/Card");
  ASSERT_NE(card, nullptr);
  std::vector<std::string> names;
  // The rows share one name, so a lookup by path could not tell them apart; walking the children
  // also checks their order.
  for (std::size_t i = 0; i < card->childCount(); ++i) {
    if (card->child(i)->name() == "Row") names.push_back(card->child(i)->findChild("lblName")->getComponent<platform::UILabel>()->text());
  }
  EXPECT_THAT(names, ElementsAre("Mina", "Player 7"));
  draw("leaderboard-panel");
  click("UI Root/Leaderboard/Card/btnClose");
  frames(1);
  EXPECT_EQ(services_->leaderboardPanel(), nullptr);

  // The back key closes the board too, before it offers to quit.
  GameData::getInstance().SubmitAndShowRanking();
  untilQuiet();
  ASSERT_NE(services_->leaderboardPanel(), nullptr);
  // One key press per layer: the first closes the board, and only the next one brings up the quit
  // popup.
  backKey();
  frames(1);
  EXPECT_EQ(services_->leaderboardPanel(), nullptr);
  EXPECT_FALSE(popupUp("UI_PopupEXIT"));
  backKey();
  EXPECT_TRUE(popupUp("UI_PopupEXIT"));
}

TEST_F(ServicesTest, ALocalNotificationShowsWhenDueAsAToastAndOnTheDesktopOnlyWithoutFocus) {
  auto owned = std::make_unique<platform::DesktopNotifications>();
  platform::DesktopNotifications* notes = owned.get();
  platform::Notifications::setProvider(std::move(owned));
  // One scheduled before the manager starts is dropped by its start.
  platform::LocalNotification stale;
  stale.title = "old";
  // Scheduled before startRun(), which starts the manager; the count of 0 afterwards shows that it
  // was dropped.
  notes->schedule(stale);
  startRun();
  EXPECT_EQ(notes->pendingCount(), 0u);

  bool focused = true;
  // Reads the variable by reference, so changing focused below takes effect without installing a
  // new query.
  platform::Application::setFocusQuery([&focused] { return focused; });
  // The last number is the delay in seconds: nothing shows at 9.5, and the toast is up at 10.1.
  // The second text does not appear in the title or body.
  social_->addNotification_Local("타이틀", "안씀", "메세지", 0, 0, 10);
  seconds(9.5F);
  EXPECT_EQ(notes->toast(), nullptr);
  seconds(0.6F);
  ASSERT_NE(notes->toast(), nullptr);
  EXPECT_EQ(text("UI Root/NotificationToast/lblTitle"), "타이틀");
  EXPECT_EQ(text("UI Root/NotificationToast/lblBody"), "메세지");
  // With focus on the game the toast is all there is.
  EXPECT_EQ(notes->desktopShown(), 0);
  draw("notification-toast");
  // By now the toast has been up for a little over four seconds and has gone by itself.
  seconds(4.1F);
  EXPECT_EQ(notes->toast(), nullptr);

  focused = false;
  // Due at 1 and 2 seconds. At 1.1 only the first has been shown; the cancel then removes the
  // second, so at 3.1 the desktop count is still 1 and the toast still has the first title.
  social_->addNotification_Local("타이틀", "안씀", "메세지", 0, 0, 1);
  social_->addNotification_Local("둘째", "", "", 0, 0, 2);
  seconds(1.1F);
  EXPECT_EQ(notes->desktopShown(), 1);
  social_->cancelNotification_Local();
  seconds(2.0F);
  EXPECT_EQ(notes->desktopShown(), 1);
  EXPECT_EQ(text("UI Root/NotificationToast/lblTitle"), "타이틀");
}

TEST_F(ServicesTest, SceneNamesAreKeptOnceEachAsThePlayerMoves) {
  testing_support::TempDir folder;
  const std::string file = folder.str() + "/events.log";
  // Installed before startRun(), so that the first lobby load is recorded too.
  platform::Analytics::setProvider(std::make_unique<platform::FileAnalytics>(file));
  startRun();
  standInStageScene();
  // The lobby is already the current scene, and loading it again must not add a second line.
  platform::SceneManager::loadScene("SceneLobby");
  frames(2);
  platform::SceneManager::loadScene("SceneStage");
  frames(2);
  // Dropping the provider ends its use of the file before the test reads it.
  platform::Analytics::setProvider(nullptr);
  std::ifstream in(file);
  std::vector<std::string> scenes;
  // The marker " scene " is seven characters long, so adding 7 to its position lands on the first
  // letter of the scene's name.
  for (std::string line; std::getline(in, line);) scenes.push_back(line.substr(line.find(" scene ") + 7));
  EXPECT_THAT(scenes, ElementsAre("SceneLobby", "SceneStage"));
  EXPECT_EQ(VelAnalytics::getInstance()->mstr_SceneName, "SceneStage");
}

}  // namespace
}  // namespace online_test
