// The game server client's keep-alive manager. For now it only opens this game's store page; the
// first one made lives for the whole run, later copies remove themselves.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class NetworkManager : public platform::Component {
 public:
  // The store page on platforms without a store application (desktop builds); a setting.
  static std::string mstr_AddressDesktop;

  NetworkManager();
  NetworkManager(const NetworkManager& other) = default;

  static NetworkManager* getInstance() { return pInstance; }

  // Opens this game's store page: the iOS store's link on iOS; the ONE store's or the Android
  // store's link on Android, as the build says; the web page elsewhere.
  void cmd_Move_Market();

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  static NetworkManager* pInstance;
};

// Registers "NetworkManager" for scene files.
void registerNetworkComponents();
