// The settings panel's handlers: switches, review, backup, restore, sign-in and the leaderboard.
#include "online/StageSettings.h"

#include "data/DataLoader.h"
#include "data/GameData.h"
#include "online/NetworkManager.h"
#include "online/SocialManager.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/PlayerStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "util/VelLocal.h"
#include "util/VelText.h"

namespace {

// Runs the settings panel by named commands: a button calls a handler, which either acts at once
// or opens a popup that carries the name of the next handler. Backup and restore are such chains,
// from the question through the request to a success or fail handler that the network client calls
// later. The switches and the record itself live in GameData, and the panel is redrawn from there
// after a change. A restore first puts the local record aside in the preferences, and the undo
// chain reads it back from that place.
constexpr const char* kBackupHeader = "클라우드 백업";
constexpr const char* kRestoreHeader = "클라우드 복구";

// The command in `yes` is looked up by name on `receiver`, so it must be one of those registered
// in the constructor. Notices pass a null receiver and empty commands.
void popup(POPUPTYPE type, const char* header, const char* content, platform::GameObject* receiver, const char* yes,
           const char* no) {
  PopupManager::showLocalised(type, header, content, receiver, yes, no);
}

// A path that is not found is skipped, so a scene lacking one of the panel's objects still gets
// the rest of its refresh.
void setActive(const char* path, bool active) {
  if (platform::GameObject* object = platform::GameObject::find(path)) object->setActive(active);
}

}  // namespace

// These strings are what popups and network replies use to reach the handlers. Renaming one means
// changing the matching literal in the popup, send_UserSave or send_UserLoad call too.
StageSettings::StageSettings() {
  answer("BTN_STAGE_Setting", &StageSettings::BTN_STAGE_Setting);
  answer("BTN_SETTING_Close", &StageSettings::BTN_SETTING_Close);
  answer("BTN_SETTING_Music", &StageSettings::BTN_SETTING_Music);
  answer("BTN_SETTING_Sound", &StageSettings::BTN_SETTING_Sound);
  answer("BTN_SETTING_Review", &StageSettings::BTN_SETTING_Review);
  answer("BTN_SETTING_Backup", &StageSettings::BTN_SETTING_Backup);
  answer("BTN_SETTING_Backup_DO", &StageSettings::BTN_SETTING_Backup_DO);
  answer("BTN_SETTING_Backup_Success", &StageSettings::BTN_SETTING_Backup_Success);
  answer("BTN_SETTING_Backup_Fail", &StageSettings::BTN_SETTING_Backup_Fail);
  answer("BTN_SETTING_Restore", &StageSettings::BTN_SETTING_Restore);
  answer("BTN_SETTING_Restore_DO", &StageSettings::BTN_SETTING_Restore_DO);
  answer("BTN_SETTING_Restore_Success", &StageSettings::BTN_SETTING_Restore_Success);
  answer("BTN_SETTING_Restore_Complete", &StageSettings::BTN_SETTING_Restore_Complete);
  answer("BTN_SETTING_Restore_Fail", &StageSettings::BTN_SETTING_Restore_Fail);
  answer("BTN_SETTING_RestoreUndo", &StageSettings::BTN_SETTING_RestoreUndo);
  answer("BTN_SETTING_RestoreUndo_DO", &StageSettings::BTN_SETTING_RestoreUndo_DO);
  answer("cmd_Social_Login", &StageSettings::cmd_Social_Login);
  answer("cmd_Refresh_Setting", &StageSettings::cmd_Refresh_Setting);
  answer("BTN_STAGE_Ranking", &StageSettings::BTN_STAGE_Ranking);
}

// A copy starts without a subscription of its own.
StageSettings::StageSettings(const StageSettings& other)
    : platform::Component(other), mstr_RestoreCopy(other.mstr_RestoreCopy) {}

void StageSettings::onEnable() {
  // The handler captures this, so onDisable has to end the subscription.
  mn_LoginSubscription =
      platform::GameServices::subscribe(platform::GameServicesEvent::LoginSucceeded, [this] { cmd_Refresh_Setting(); });
}

void StageSettings::onDisable() {
  platform::GameServices::unsubscribe(mn_LoginSubscription);
  mn_LoginSubscription = 0;
}

void StageSettings::BTN_STAGE_Setting() {
  if (UIManager* manager = UIManager::getInstance()) manager->showUI(kSettingUI);
  // Redrawn at each opening, since the record or the sign-in may have changed while the panel was
  // hidden.
  cmd_Refresh_Setting();
}

void StageSettings::BTN_SETTING_Close() {
  if (UIManager* manager = UIManager::getInstance()) manager->hideUI(kSettingUI);
}

void StageSettings::cmd_Refresh_Setting() {
  const GameData& data = GameData::getInstance();
  // The image marks the switched-off state, hence the negation: music on hides it, music off shows
  // it.
  setActive(kMusicOff, !data.mbln_BGM);
  setActive(kSoundOff, !data.mbln_Effect);
  // The undo button shows just while a replaced record is kept, so it appears after a restore and
  // goes once an undo has deleted the key.
  setActive("UI Root/UI_SETTING/BTN_SETTING_RestoreUndo", platform::preferences().hasKey(kBeforeRestoreKey));
  // Signed out: the sign-in button; signed in: who is signed in.
  SocialManager* social = SocialManager::getInstance();
  const bool signedIn = social != nullptr && social->isLogin();
  setActive("UI Root/UI_SETTING/cmd_Social_Login", !signedIn);
  if (platform::GameObject* account = platform::GameObject::find("UI Root/UI_SETTING/lblAccount")) {
    account->setActive(signedIn);
    if (auto* label = account->getComponent<platform::UILabel>(); label != nullptr && signedIn) {
      std::string line = VelLocal::get("로그인: {0}");
      // The translated text decides where the name goes; 3 is the length of "{0}". With the name
      // "Player1", "로그인: {0}" becomes "로그인: Player1". A text without the placeholder is shown
      // unchanged.
      if (std::size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, social->getUserName());
      label->setText(line);
    }
  }
}

void StageSettings::BTN_SETTING_Music() {
  GameData& data = GameData::getInstance();
  data.mbln_BGM = !data.mbln_BGM;
  // Saved before it is applied, so the choice is stored at the moment of the press and not at some
  // later save.
  data.save();
  data.applySetting();
  cmd_Refresh_Setting();
}

void StageSettings::BTN_SETTING_Sound() {
  GameData& data = GameData::getInstance();
  data.mbln_Effect = !data.mbln_Effect;
  data.save();
  data.applySetting();
  cmd_Refresh_Setting();
}

void StageSettings::BTN_SETTING_Review() { GameData::getInstance().ShowReviewPage(); }

void StageSettings::askLogin() {
  // Agreeing only starts the sign-in. The backup or restore that led here is not resumed; the
  // player presses its button again.
  popup(POPUPTYPE::YESNO, "소셜", "기능을 이용하기 위해서는 로그인이 필요합니다. 로그인을 하겠습니까?", &gameObject(),
        "cmd_Social_Login", "");
}

void StageSettings::cmd_Social_Login() {
  if (SocialManager* social = SocialManager::getInstance()) social->Login();
}

// --- backup -----------------------------------------------------------------------------------------

void StageSettings::BTN_SETTING_Backup() {
  SocialManager* social = SocialManager::getInstance();
  if (social == nullptr || !social->isLogin()) {
    askLogin();
    return;
  }
  popup(POPUPTYPE::YESNO, kBackupHeader, "플레이 데이터를 클라우드에 저장 하겠습니까?", &gameObject(),
        "BTN_SETTING_Backup_DO", "");
}

void StageSettings::BTN_SETTING_Backup_DO() {
  GameData& data = GameData::getInstance();
  // Saves the running game before its text is taken for the upload. The outcome arrives later,
  // through one of the two commands named in the request.
  data.save();
  SocialManager* social = SocialManager::getInstance();
  NetworkManager* network = NetworkManager::getInstance();
  if (social == nullptr || network == nullptr) return;
  network->send_UserSave(social->getUserID(), data.save_string(), &gameObject(), "BTN_SETTING_Backup_Success",
                         "BTN_SETTING_Backup_Fail");
}

void StageSettings::BTN_SETTING_Backup_Success() {
  popup(POPUPTYPE::OK, kBackupHeader, "플레이 데이터를 클라우드에 저장 했습니다.", nullptr, "", "");
}

void StageSettings::BTN_SETTING_Backup_Fail() { popup(POPUPTYPE::OK, kBackupHeader, "저장을 실패 했습니다.", nullptr, "", ""); }

// --- restore ----------------------------------------------------------------------------------------

void StageSettings::BTN_SETTING_Restore() {
  SocialManager* social = SocialManager::getInstance();
  if (social == nullptr || !social->isLogin()) {
    askLogin();
    return;
  }
  // Nothing local changes on agreeing: the record is replaced only in the success handler, so a
  // failed download leaves the game as it was.
  popup(POPUPTYPE::YESNO, kRestoreHeader,
        "플레이 데이터를 클라우드로 부터 내려 받겠습니까? 주의! 기존 플레이 데이터가 삭제 됩니다.", &gameObject(),
        "BTN_SETTING_Restore_DO", "");
}

void StageSettings::BTN_SETTING_Restore_DO() {
  SocialManager* social = SocialManager::getInstance();
  NetworkManager* network = NetworkManager::getInstance();
  if (social == nullptr || network == nullptr) return;
  network->send_UserLoad(social->getUserID(), &gameObject(), "BTN_SETTING_Restore_Success", "BTN_SETTING_Restore_Fail");
}

void StageSettings::BTN_SETTING_Restore_Success(const std::string& data) {
  GameData& game = GameData::getInstance();
  // The game being replaced is saved first and kept aside, so a restore from the wrong account
  // can be undone: under its own key (the undo button) and in a file of the data folder.
  game.save();
  // Reads the record as it lies in the store, still encoded, and keeps that same text in both
  // places. With nothing stored there is nothing to keep, and the restore goes on.
  if (std::optional<std::string> stored = platform::preferences().getString(GameData::kDataKey)) {
    // One slot: the next restore overwrites it, so undo reaches back a single restore. The files,
    // each under a new name, keep the older records.
    platform::preferences().setString(kBeforeRestoreKey, *stored);
    std::string name;
    // The empty name forces the first pass, which adds no number. If that file exists, as after
    // two restores within one time stamp, n becomes 2 and the name ends in "-2.txt", and so on
    // until a name is free.
    for (int n = 1; name.empty() || DataLoader::BinaryExist(name); ++n) {
      name = platform::concat(kBeforeRestorePrefix, platform::fileTimeStamp(), n > 1 ? platform::concat("-", n) : "", ".txt");
    }
    // The path is remembered only once the file is written. A failed write does not stop the
    // restore, as the copy in the preferences is already made.
    if (DataLoader::BinarySave(name, platform::Bytes(stored->begin(), stored->end()))) {
      mstr_RestoreCopy = platform::dataFolder() + "/" + name;
      platform::logInfo("cloud restore: the replaced record is kept in ", mstr_RestoreCopy);
    }
  }
  game.load_string(data);
  game.save();
  popup(POPUPTYPE::OK, kRestoreHeader, "플레이 데이터를 내려 받았습니다. 게임을 재시작합니다.", &gameObject(),
        "BTN_SETTING_Restore_Complete", "");
}

// The last step of both restore and undo: leaves the stage scene, which was running on the
// replaced record, for the lobby.
void StageSettings::BTN_SETTING_Restore_Complete() { platform::SceneManager::loadScene("SceneLobby"); }

void StageSettings::BTN_SETTING_Restore_Fail() { popup(POPUPTYPE::OK, kRestoreHeader, "복구를 실패 했습니다.", nullptr, "", ""); }

void StageSettings::BTN_SETTING_RestoreUndo() {
  if (!platform::preferences().hasKey(kBeforeRestoreKey)) return;
  popup(POPUPTYPE::YESNO, kRestoreHeader, "클라우드에서 내려 받기 전의 플레이 데이터로 되돌리겠습니까?", &gameObject(),
        "BTN_SETTING_RestoreUndo_DO", "");
}

void StageSettings::BTN_SETTING_RestoreUndo_DO() {
  std::optional<std::string> kept = platform::preferences().getString(kBeforeRestoreKey);
  // The kept text is the stored Base64 form, so it is decoded before load_string; the cloud's text
  // goes to load_string directly. A missing key and a failed decode both end as an empty `record`.
  std::optional<std::string> record = kept ? VelText::Base64Decode(*kept) : std::nullopt;
  GameData& game = GameData::getInstance();
  // Returns before the save and the deletion, so a record that cannot be read stays under its key
  // and the undo button remains.
  if (!record || !game.load_string(*record)) {
    platform::logError("cloud restore: the game kept before the restore cannot be read; it stays under ", kBeforeRestoreKey);
    popup(POPUPTYPE::OK, kRestoreHeader, "복구를 실패 했습니다.", nullptr, "", "");
    return;
  }
  game.save();
  // Deleted only after the old game is loaded and saved, so the kept copy is not given up before
  // its content is back in place. An undo therefore works once per restore.
  platform::preferences().deleteKey(kBeforeRestoreKey);
  popup(POPUPTYPE::OK, kRestoreHeader, "내려 받기 전의 플레이 데이터로 되돌렸습니다. 게임을 재시작합니다.", &gameObject(),
        "BTN_SETTING_Restore_Complete", "");
}

// --- leaderboard ------------------------------------------------------------------------------------

void StageSettings::BTN_STAGE_Ranking() { GameData::getInstance().SubmitAndShowRanking(); }

void registerStageSettings() { platform::ComponentRegistry::add<StageSettings>("StageSettings"); }
