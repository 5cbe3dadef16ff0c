// The stage screen's settings panel: its switches and marks, the sign-in offer while signed out,
// backup (saved first) and restore (the replaced game kept and undoable, back to the lobby)
// against a stand-in server, their failure popups, and the panel as drawn.
#include "online/StageSettings.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "online/GameServerFake.h"
#include "online/StageSceneStandIn.h"
#include "online/NetworkManager.h"
#include "online/SocialManager.h"
#include "platform/engine/Commands.h"
#include "platform/net/Http.h"
#include "platform/services/ServerGameServices.h"
#include "screens/GameScenesFixture.h"
#include "sound/SoundManager.h"

namespace online_test {
namespace {

using platform::GameObject;
using platform::ServerGameServices;

// Drives the settings panel through its button handlers while a fake server answers the online
// calls. The fixture points the static base URL and the platform's game services at that server.
// Each test begins with openStage, which loads the stage scene, finds the panel component and
// opens the panel. Pressing a handler raises a popup, answerPopup clicks it away, and
// untilAnswered steps frames while a request is under way. Outcomes are read from popup texts,
// active objects, the stored record and the server's request list.
class SettingsTest : public scenes_test::GameScenes {
 protected:
  void SetUp() override {
    GameScenes::SetUp();
    useStageScene(*files_);
    // The base URL is static and outlives the fixture, so the old value is kept for TearDown to
    // put back.
    previousBase_ = NetworkManager::mstr_BaseUrl;
    NetworkManager::mstr_BaseUrl = server_.baseUrl();
    server_.keepRecords();
    // This is the same player that openStage(true) writes to the preferences, so both ways of
    // being signed in show the same account line.
    server_.reply("signin.php", R"({"RESULT":0,"USERID":"u7","NAME":"Player 7","SECRET":"feedfacefeedfacefeedfacefeedface"})");
  }
  // Requests are cancelled before the scene is torn down, so none is left running against objects
  // that are going away. server_ itself lasts until the fixture is destroyed, which is after
  // TearDown.
  void TearDown() override {
    platform::Http::cancelAll();
    GameScenes::TearDown();
    platform::GameServices::setProvider(nullptr);
    NetworkManager::mstr_BaseUrl = previousBase_;
  }

  // The stored sign-in is written before the provider is constructed, so it is there whenever the
  // provider first looks for it. The ASSERTs need a void function, and a failing one ends this
  // helper but not the calling test.
  void openStage(bool signedIn) {
    if (signedIn) {
      platform::preferences().setStrings({{ServerGameServices::kIdKey, "u7"}, {ServerGameServices::kNameKey, "Player 7"},
                                          {ServerGameServices::kSecretKey, "feedfacefeedfacefeedfacefeedface"}});
    }
    platform::GameServices::setProvider(std::make_unique<ServerGameServices>(server_.baseUrl()));
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneStage"));
    frames(2);
    GameData::getInstance().load();
    settings_ = GameObject::find("Main Camera")->getComponent<StageSettings>();
    ASSERT_NE(settings_, nullptr);
    press("BTN_STAGE_Setting");
    seconds(0.6F);
  }
  // What the common button of that name does on this scene.
  static void press(const char* handler) { platform::deliver(GameObject::find("Main Camera"), handler); }
  // Runs at least one frame before the first check, so a request started by the last click has a
  // chance to show up. The sleep gives the server real time to answer. After 10 seconds of
  // wall-clock time it returns without failing, and the caller's next expectation reports the
  // missing answer.
  void untilAnswered() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while ((active("UI Root/UI_LOADING") || platform::Http::running() > 0) && std::chrono::steady_clock::now() < limit);
  }
  // Answers the popup on screen and lets it fade out.
  static void answerPopup(const char* panel, const char* button) {
    click(std::string("UI Root/Popups/") + panel + "/Window/" + button);
    seconds(0.8F);
  }

  GameServerFake server_;
  // Points into the stage scene loaded by openStage, so it must not be used once another scene has
  // replaced that one.
  StageSettings* settings_ = nullptr;
  std::string previousBase_;
};

TEST_F(SettingsTest, SwitchesSaveAtOnceAndShowTheirOffMarks) {
  openStage(true);
  EXPECT_TRUE(active("UI Root/UI_SETTING"));
  EXPECT_FALSE(active(StageSettings::kMusicOff));
  EXPECT_FALSE(active(StageSettings::kSoundOff));
  press("BTN_SETTING_Music");
  EXPECT_TRUE(active(StageSettings::kMusicOff));
  EXPECT_FALSE(active(StageSettings::kSoundOff));
  // The test makes no save call, so the 0 can only be in the record because the press stored it.
  EXPECT_NE(storedRecord().find(R"("BGM":0)"), std::string::npos) << storedRecord();
  press("BTN_SETTING_Sound");
  EXPECT_TRUE(active(StageSettings::kSoundOff));
  EXPECT_NE(storedRecord().find(R"("EFFECT":0)"), std::string::npos) << storedRecord();
  press("BTN_SETTING_Music");
  EXPECT_FALSE(active(StageSettings::kMusicOff));
  // Signed in: who, and no sign-in button.
  EXPECT_EQ(text("UI Root/UI_SETTING/lblAccount"), "로그인: Player 7");
  EXPECT_FALSE(active("UI Root/UI_SETTING/cmd_Social_Login"));
  seconds(0.6F);
  draw("settings-panel");

  press("BTN_SETTING_Review");
  EXPECT_FALSE(platform::Application::openedUrls().empty());
  EXPECT_TRUE(GameData::getInstance().mbln_Evaluation);
}

TEST_F(SettingsTest, SignedOutBackupAndRestoreOfferTheSignInFirst) {
  openStage(false);
  EXPECT_TRUE(active("UI Root/UI_SETTING/cmd_Social_Login"));
  // Both handlers must ask first, and declining must send nothing: the request list is still empty
  // after each round.
  for (const char* handler : {"BTN_SETTING_Backup", "BTN_SETTING_Restore"}) {
    press(handler);
    ASSERT_TRUE(popupUp("UI_PopupYESNO")) << handler;
    EXPECT_EQ(popupText("UI_PopupYESNO"), "기능을 이용하기 위해서는 로그인이 필요합니다. 로그인을 하겠습니까?");
    answerPopup("UI_PopupYESNO", "btnNO");
    EXPECT_TRUE(server_.requests().empty()) << handler;
  }
  press("BTN_SETTING_Backup");
  answerPopup("UI_PopupYESNO", "btnYES");
  untilAnswered();
  EXPECT_EQ(popupText("UI_PopupOK"), "로그인을 성공 했습니다.");
  // Accepting the offer signs in and stops there. The single request shows that the backup is not
  // carried on by itself afterwards.
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].page, "signin.php");
  answerPopup("UI_PopupOK", "btnOK");
  // The open panel shows the signed-in player at once, without being opened again.
  EXPECT_FALSE(active("UI Root/UI_SETTING/cmd_Social_Login"));
  EXPECT_TRUE(active("UI Root/UI_SETTING/lblAccount"));
  EXPECT_EQ(text("UI Root/UI_SETTING/lblAccount"), "로그인: Player 7");
}

TEST_F(SettingsTest, BackupThenRestoreBringsTheSavedGameBackAndTheReplacedOneCanBeUndone) {
  openStage(true);
  GameData& game = GameData::getInstance();
  // Deliberately not saved here: 1234 reaches the stored record only if the backup saves before it
  // sends.
  game.setGold(std::string("1234"));
  press("BTN_SETTING_Backup");
  EXPECT_EQ(popupText("UI_PopupYESNO"), "플레이 데이터를 클라우드에 저장 하겠습니까?");
  answerPopup("UI_PopupYESNO", "btnYES");
  untilAnswered();
  EXPECT_EQ(popupText("UI_PopupOK"), "플레이 데이터를 클라우드에 저장 했습니다.");
  // Saved locally first, and the record sent is the one saved.
  EXPECT_NE(storedRecord().find("1234"), std::string::npos);
  EXPECT_EQ(server_.record("u7"), storedRecord());
  answerPopup("UI_PopupOK", "btnOK");

  // Makes the local game differ from the server's copy, so 1,234 after the restore must have come
  // from the server and 99 after the undo from the kept copy.
  game.setGold(std::string("99"));
  game.save();
  press("BTN_SETTING_Restore");
  answerPopup("UI_PopupYESNO", "btnYES");
  untilAnswered();
  EXPECT_EQ(popupText("UI_PopupOK"), "플레이 데이터를 내려 받았습니다. 게임을 재시작합니다.");
  EXPECT_EQ(game.getGoldString(), "1,234");
  EXPECT_NE(storedRecord().find("1234"), std::string::npos);
  // Read before OK is pressed, because OK leaves for the lobby and the component belongs to the
  // stage scene.
  EXPECT_FALSE(settings_->lastRestoreCopy().empty());
  answerPopup("UI_PopupOK", "btnOK");
  frames(3);
  EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneLobby");
  EXPECT_EQ(GameData::getInstance().getGoldString(), "1,234");

  // The game the restore replaced comes back with the undo.
  ASSERT_TRUE(platform::SceneManager::loadScene("SceneStage"));
  frames(2);
  press("BTN_STAGE_Setting");
  EXPECT_TRUE(active("UI Root/UI_SETTING/BTN_SETTING_RestoreUndo"));
  press("BTN_SETTING_RestoreUndo");
  answerPopup("UI_PopupYESNO", "btnYES");
  EXPECT_EQ(GameData::getInstance().getGoldString(), "99");
  answerPopup("UI_PopupOK", "btnOK");
  frames(3);
  EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneLobby");
  EXPECT_EQ(GameData::getInstance().getGoldString(), "99");
  // Undoing uses up the kept copy: its preference key is gone afterwards.
  EXPECT_FALSE(platform::preferences().hasKey(StageSettings::kBeforeRestoreKey));
}

TEST_F(SettingsTest, RefusedBackupAndRestoreSaySoAndLeaveTheLocalGame) {
  openStage(true);
  GameData::getInstance().setGold(std::string("77"));
  GameData::getInstance().save();
  const std::string before = storedRecord();
  // A RESULT other than the 0 of a successful sign-in stands for a refusal here, with a different
  // number for each page.
  server_.reply("usersave.php", R"({"RESULT":3})");
  server_.reply("userload.php", R"({"RESULT":4})");
  // The _DO handlers start the work directly, without the yes/no popup that the plain handlers
  // show first.
  press("BTN_SETTING_Backup_DO");
  untilAnswered();
  EXPECT_EQ(popupText("UI_PopupOK"), "저장을 실패 했습니다.");
  answerPopup("UI_PopupOK", "btnOK");
  press("BTN_SETTING_Restore_DO");
  untilAnswered();
  EXPECT_EQ(popupText("UI_PopupOK"), "복구를 실패 했습니다.");
  // The whole record is compared, so a refused restore may not change even one field of the local
  // save.
  EXPECT_EQ(storedRecord(), before);
  EXPECT_EQ(platform::SceneManager::activeSceneName(), "SceneStage");
}

}  // namespace
}  // namespace online_test
