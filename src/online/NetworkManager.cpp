// The server client's store-page opener and its keep-alive rule.
#include "online/NetworkManager.h"

#include "data/GameData.h"
#include "platform/app/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

NetworkManager* NetworkManager::pInstance = nullptr;
std::string NetworkManager::mstr_AddressDesktop = "https://tintaro.example/store";

NetworkManager::NetworkManager() { answer("cmd_Move_Market", &NetworkManager::cmd_Move_Market); }

void NetworkManager::awake() {
  if (pInstance != nullptr && pInstance != this) {
    gameObject().destroy();
    return;
  }
  platform::SceneManager::markKeepAlive(&gameObject());
  pInstance = this;
}

void NetworkManager::onDestroy() {
  if (pInstance == this) pInstance = nullptr;
}

void NetworkManager::cmd_Move_Market() {
  const std::string system = platform::Application::platformName();
  if (system == "iOS") {
    platform::Application::openURL(GameData::mstr_AddressIOS);
  } else if (system == "Android") {
    platform::Application::openURL(GameData::getInstance().mbln_isOnestoreBuild ? GameData::mstr_AddressONE
                                                                                 : GameData::mstr_AddressAOS);
  } else {
    platform::Application::openURL(mstr_AddressDesktop);
  }
}

void registerNetworkComponents() { platform::ComponentRegistry::add<NetworkManager>("NetworkManager"); }
