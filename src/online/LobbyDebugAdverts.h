// The lobby's debug buttons for adverts, on the lobby's "Main Camera" beside its controller: a
// rewarded advert or an interstitial shown at once, or a popup saying it could not be called. They
// sit here, with the advert manager, because the screens cannot reach the online services.
#pragma once

#include "platform/engine/Component.h"

class LobbyDebugAdverts : public platform::Component {
 public:
  LobbyDebugAdverts();
  LobbyDebugAdverts(const LobbyDebugAdverts& other) = default;

  void BTN_LOBBY_DEBUG_Reward();
  void BTN_LOBBY_DEBUG_Interstial();
};

// Registers "LobbyDebugAdverts" for scene files.
void registerLobbyDebugAdverts();
