// The lobby's debug advert buttons.
#include "online/LobbyDebugAdverts.h"

#include "online/VelAdManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "screens/PopupManager.h"

namespace {

// Each button asks the advert manager whether its kind of advert is ready and shows it, or else
// falls through to the one failure popup here. A missing manager takes the same path as an advert
// that is not ready.
void reportFailure() {
  PopupManager::showLocalised(POPUPTYPE::OK, "광고", "호출을 실패 했습니다.", nullptr, "", "");
}

}  // namespace

LobbyDebugAdverts::LobbyDebugAdverts() {
  answer("BTN_LOBBY_DEBUG_Reward", &LobbyDebugAdverts::BTN_LOBBY_DEBUG_Reward);
  answer("BTN_LOBBY_DEBUG_Interstial", &LobbyDebugAdverts::BTN_LOBBY_DEBUG_Interstial);
}

void LobbyDebugAdverts::BTN_LOBBY_DEBUG_Reward() {
  VelAdManager* ads = VelAdManager::getInstance();
  // The null test must stay first, because Select_Rewarded() is called through the pointer.
  if (ads != nullptr && ads->Select_Rewarded()) {
    ads->Show_Rewarded(nullptr, "", "");
    return;
  }
  reportFailure();
}

void LobbyDebugAdverts::BTN_LOBBY_DEBUG_Interstial() {
  VelAdManager* ads = VelAdManager::getInstance();
  if (ads != nullptr && ads->Ready_Wall()) {
    ads->Show_Wall(nullptr, "", "");
    return;
  }
  reportFailure();
}

void registerLobbyDebugAdverts() { platform::ComponentRegistry::add<LobbyDebugAdverts>("LobbyDebugAdverts"); }
