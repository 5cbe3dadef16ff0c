// The lobby's debug buttons for the game services, on the lobby's "Main Camera" beside its
// controller: a sign-in, and a local notification due in ten seconds. They sit here, with the
// game services, because the screens cannot reach the online services.
#pragma once

#include "platform/engine/Component.h"

class LobbyDebugServices : public platform::Component {
 public:
  LobbyDebugServices();
  LobbyDebugServices(const LobbyDebugServices& other) = default;

  void BTN_LOBBY_DEBUG_Login();
  void BTN_LOBBY_DEBUG_LocalNoti();
};

// Registers "LobbyDebugServices" for scene files.
void registerLobbyDebugServices();
