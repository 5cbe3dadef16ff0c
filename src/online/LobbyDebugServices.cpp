// The lobby's debug sign-in and notification buttons.
#include "online/LobbyDebugServices.h"

#include "online/SocialManager.h"
#include "platform/engine/ComponentRegistry.h"

// Two debug buttons are bound by name and hand their press to the social manager: one signs in,
// the other adds a fixed local notification. While there is no manager, a press does nothing and
// shows no message.
LobbyDebugServices::LobbyDebugServices() {
  answer("BTN_LOBBY_DEBUG_Login", &LobbyDebugServices::BTN_LOBBY_DEBUG_Login);
  answer("BTN_LOBBY_DEBUG_LocalNoti", &LobbyDebugServices::BTN_LOBBY_DEBUG_LocalNoti);
}

void LobbyDebugServices::BTN_LOBBY_DEBUG_Login() {
  if (SocialManager* social = SocialManager::getInstance()) social->Login();
}

void LobbyDebugServices::BTN_LOBBY_DEBUG_LocalNoti() {
  if (SocialManager* social = SocialManager::getInstance()) social->addNotification_Local("타이틀", "안씀", "메세지", 0, 0, 10);
}

void registerLobbyDebugServices() { platform::ComponentRegistry::add<LobbyDebugServices>("LobbyDebugServices"); }
