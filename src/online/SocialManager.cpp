// Sign-in rules and popups, leaderboard reports and local notifications over the services kit.
#include "online/SocialManager.h"

#include "data/GameData.h"
#include "data/StageManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/KeptInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/services/GameServices.h"
#include "screens/PopupManager.h"

// Puts the game's sign-in rules in front of the services kit and hands scores and notifications on
// to it. A sign-in has two halves: Login raises the wait and player-asked flags and starts the
// provider, then a success or failure event, heard while the component is enabled, shows the popup
// and clears the wait. Whether the player is signed in is asked of the provider each time, not
// stored. awake has to settle the kept instance before onEnable and start, which do nothing on
// another one.
SocialManager* SocialManager::pInstance = nullptr;

namespace {

// With no receiver and no commands, the popup is a plain notice that calls nothing back.
void tell(const char* content) { PopupManager::showLocalised(POPUPTYPE::OK, SocialManager::kLoginHeader, content, nullptr, "", ""); }

}  // namespace

SocialManager::SocialManager() {
  answer("cmd_SubmitRanking", &SocialManager::cmd_SubmitRanking);
  answer("cmd_SubmitAndShowRanking", &SocialManager::cmd_SubmitAndShowRanking);
  answer("OnUserLoginSucceeded", &SocialManager::OnUserLoginSucceeded);
  answer("OnUserLoginFailed", &SocialManager::OnUserLoginFailed);
}

// A copy starts without subscriptions of its own.
SocialManager::SocialManager(const SocialManager& other)
    : platform::Component(other), mbln_LoginWait(other.mbln_LoginWait), mbln_UserLogin(other.mbln_UserLogin) {}

void SocialManager::awake() {
  if (!platform::keepFirstInstance(pInstance, *this)) return;
}

void SocialManager::onEnable() {
  // A later copy must not listen, or one sign-in event would be answered by two popups.
  if (pInstance != this) return;
  mn_SucceededSubscription =
      platform::GameServices::subscribe(platform::GameServicesEvent::LoginSucceeded, [this] { OnUserLoginSucceeded(); });
  mn_FailedSubscription =
      platform::GameServices::subscribe(platform::GameServicesEvent::LoginFailed, [this] { OnUserLoginFailed(); });
}

void SocialManager::onDisable() {
  // The handlers capture this, so they have to be gone before the object is.
  platform::GameServices::unsubscribe(mn_SucceededSubscription);
  platform::GameServices::unsubscribe(mn_FailedSubscription);
  mn_SucceededSubscription = 0;
  mn_FailedSubscription = 0;
}

void SocialManager::start() {
  if (pInstance != this) return;
  mbln_LoginWait = false;
  platform::NotificationProvider& notifications = platform::Notifications::provider();
  notifications.initialize();
  // Stays in place through a disable, unlike the sign-in subscriptions; onDestroy ends it.
  mn_PushSubscription = platform::Notifications::subscribe(
      platform::NotificationEvent::PushTokenReceived, [this](const std::string& value) { PushTokenReceived(value); });
  // Notifications scheduled in an earlier run and not yet shown are dropped.
  notifications.cancelAll();
}

void SocialManager::onDestroy() {
  platform::Notifications::unsubscribe(mn_PushSubscription);
  platform::releaseInstance(pInstance, *this);
}

void SocialManager::Login() {
  if (isLogin()) {
    tell(kLoginSucceeded);
    return;
  }
  if (mbln_LoginWait) {
    tell(kLoginWaiting);
    return;
  }
  // Both flags go up before initialize, because an event raised inside that call would run its
  // handler at once; raising the wait afterwards would leave it stuck and turn later sign-ins
  // away.
  mbln_LoginWait = true;
  mbln_UserLogin = true;
  platform::GameServices::provider().initialize();
}

bool SocialManager::isLogin() const { return platform::GameServices::provider().isInitialized(); }
std::string SocialManager::getUserID() const { return platform::GameServices::provider().userId(); }
std::string SocialManager::getUserName() const { return platform::GameServices::provider().userName(); }
std::string SocialManager::getPushID() const { return platform::Notifications::provider().pushToken(); }

void SocialManager::cmd_RankingData(const std::string& key, std::int64_t value) {
  if (!isLogin()) return;
  platform::GameServices::provider().reportScore(key, value);
}

void SocialManager::cmd_RankingShow(const std::string& key) { platform::GameServices::provider().showLeaderboard(key); }
void SocialManager::cmd_RankingShow() { platform::GameServices::provider().showLeaderboard(""); }

void SocialManager::cmd_SubmitRanking() {
  if (!isLogin()) return;
  // Comes after the sign-in check, so a signed-out call does not save either.
  GameData::getInstance().save();
  cmd_RankingData(kRankingBoard, StageManager::getInstance().getClearStageCount());
}

void SocialManager::cmd_SubmitAndShowRanking() {
  // Signed out, the press ends with Login. The success handler does not come back here, so showing
  // the ranking takes another press.
  if (!isLogin()) {
    Login();
    return;
  }
  cmd_SubmitRanking();
  cmd_RankingShow();
}

void SocialManager::addNotification_Local(const std::string& header, const std::string& subheader,
                                          const std::string& contents, int nHour, int nMin, int nSec) {
  platform::LocalNotification notification;
  notification.title = header;
  notification.subtitle = subheader;
  notification.body = contents;
  notification.userData = {{"string", std::string("OK")}, {"number", std::int64_t{3}}, {"bool", true}};
  // The factors 3600.0 and 60.0 keep the sum in double, so a large hour count cannot overflow int.
  // 1 hour, 30 minutes and 15 seconds give 3600 + 1800 + 15 = 5415.
  notification.delaySeconds = nHour * 3600.0 + nMin * 60.0 + nSec;
  platform::Notifications::provider().schedule(notification);
}

void SocialManager::cancelNotification_Local() { platform::Notifications::provider().cancelAll(); }

void SocialManager::OnUserLoginSucceeded() {
  if (mbln_UserLogin) tell(kLoginSucceeded);
  mbln_LoginWait = false;
}

void SocialManager::OnUserLoginFailed() {
  if (mbln_UserLogin) tell(kLoginFailed);
  mbln_LoginWait = false;
}

// The desktop has no push service; the token is not used.
void SocialManager::PushTokenReceived(const std::string& /*value*/) {}

void registerSocialComponents() { platform::ComponentRegistry::add<SocialManager>("SocialManager"); }
