// The game's face to the game services and local notifications, a keep-alive manager: sign-in
// with the game's rules (one at a time, popups only for sign-ins the player asked for), the
// player's id and name, leaderboard reports and screen, and local notifications.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/EventList.h"

class SocialManager : public platform::Component {
 public:
  static constexpr const char* kLoginHeader = "로그인";
  static constexpr const char* kLoginSucceeded = "로그인을 성공 했습니다.";
  static constexpr const char* kLoginFailed = "로그인을 실패 했습니다.";
  static constexpr const char* kLoginWaiting = "로그인이 진행 중 입니다. 잠시만 기다려 주세요";
  static constexpr const char* kRankingBoard = "TOPRANK";

  SocialManager();
  SocialManager(const SocialManager& other);

  static SocialManager* getInstance() { return pInstance; }

  // Starts a sign-in, or says that the player is signed in or that a sign-in is under way.
  void Login();
  bool isLogin() const;
  bool isLoginWait() const { return mbln_LoginWait; }
  std::string getUserID() const;
  std::string getUserName() const;
  std::string getPushID() const;

  // Reports `value` to the leaderboard `key` while signed in; dropped otherwise.
  void cmd_RankingData(const std::string& key, std::int64_t value);
  void cmd_RankingShow(const std::string& key);
  void cmd_RankingShow();

  // The saved game's leaderboard operations, run here because the saved game cannot reach the
  // services: report the clear count while signed in (after saving); and the ranking button's
  // "sign in first, else report and show".
  void cmd_SubmitRanking();
  void cmd_SubmitAndShowRanking();

  void addNotification_Local(const std::string& header, const std::string& subheader, const std::string& contents,
                             int nHour, int nMin, int nSec);
  void cancelNotification_Local();

  void OnUserLoginSucceeded();
  void OnUserLoginFailed();
  void PushTokenReceived(const std::string& value);

  bool mbln_LoginWait = false;
  bool mbln_UserLogin = false;

 protected:
  void awake() override;
  void onEnable() override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  platform::ServiceSubscription mn_SucceededSubscription = 0;
  platform::ServiceSubscription mn_FailedSubscription = 0;
  platform::ServiceSubscription mn_PushSubscription = 0;
  static SocialManager* pInstance;
};

// Registers "SocialManager" for scene files.
void registerSocialComponents();
