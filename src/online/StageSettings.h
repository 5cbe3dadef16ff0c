// The stage screen's settings panel "UI_SETTING" and its ranking button, on the stage scene's
// "Main Camera" beside the stage controller: music and sound switches, the review, the cloud
// backup and restore, the sign-in, and the leaderboard. It sits here, with the server client and
// the game services it drives, because the screens cannot reach the online services.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/services/GameServices.h"

class StageSettings : public platform::Component {
 public:
  static constexpr const char* kSettingUI = "UI_SETTING";
  static constexpr const char* kMusicOff = "UI Root/UI_SETTING/BTN_SETTING_Music/image";
  static constexpr const char* kSoundOff = "UI Root/UI_SETTING/BTN_SETTING_Sound/image";
  // Before a restore replaces the local game, the record it replaces is kept under this key of
  // the preferences store (the undo button brings it back) and in a file of the data folder named
  // with this prefix and the time.
  static constexpr const char* kBeforeRestoreKey = "DATA_BEFORE_RESTORE";
  static constexpr const char* kBeforeRestorePrefix = "record-before-restore-";

  StageSettings();
  StageSettings(const StageSettings& other);

  void BTN_STAGE_Setting();
  void BTN_SETTING_Close();
  void BTN_SETTING_Music();
  void BTN_SETTING_Sound();
  void BTN_SETTING_Review();
  void BTN_SETTING_Backup();
  void BTN_SETTING_Backup_DO();
  void BTN_SETTING_Backup_Success();
  void BTN_SETTING_Backup_Fail();
  void BTN_SETTING_Restore();
  void BTN_SETTING_Restore_DO();
  void BTN_SETTING_Restore_Success(const std::string& data);
  void BTN_SETTING_Restore_Complete();
  void BTN_SETTING_Restore_Fail();
  // Undoing the last restore: asks, then brings back the game the restore replaced.
  void BTN_SETTING_RestoreUndo();
  void BTN_SETTING_RestoreUndo_DO();
  void cmd_Social_Login();
  void cmd_Refresh_Setting();
  void BTN_STAGE_Ranking();

  // The file the last restore kept the replaced record in ("" before any).
  const std::string& lastRestoreCopy() const { return mstr_RestoreCopy; }

 protected:
  // While enabled, a sign-in that completes redraws the panel, so it shows who is signed in at once.
  void onEnable() override;
  void onDisable() override;

 private:
  void askLogin();
  std::string mstr_RestoreCopy;
  platform::ServiceSubscription mn_LoginSubscription = 0;
};

// Registers "StageSettings" for scene files.
void registerStageSettings();
