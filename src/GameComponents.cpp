// Every component type the game's scene files name: the engine kits' and the game's own.
#include "GameComponents.h"

#include "data/DataComponents.h"
#include "online/LobbyDebugAdverts.h"
#include "online/LobbyDebugServices.h"
#include "online/NetworkManager.h"
#include "online/SocialManager.h"
#include "online/StageSettings.h"
#include "online/VelAnalytics.h"
#include "online/VelAdManager.h"
#include "platform/app/Demo.h"
#include "platform/audio/AudioSource.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "play/PlayComponents.h"
#include "screens/ScreenComponents.h"
#include "sound/SoundComponents.h"
#include "util/VelCamera.h"
#include "util/VelColorChange.h"

// Registers the component types group by group, the platform's groups first and the game's own
// after them. The function takes nothing, returns nothing and keeps no state; the work is done by
// the register functions it calls in a fixed order. A new group of components that scene files
// name needs its call added here, because start-up and the programs that load the real scenes
// share this one list.
void registerGameComponents() {
  platform::registerRenderComponents();
  platform::registerAudioComponents();
  platform::registerDemoComponents();
  platform::registerUiComponents();
  platform::registerEffectComponents();
  platform::registerPhysicsComponents();
  registerCameraHelpers();
  registerColorChange();
  registerScreenComponents();
  registerAdComponents();
  registerNetworkComponents();
  registerSocialComponents();
  registerAnalyticsComponents();
  registerStageSettings();
  registerLobbyDebugServices();
  registerLobbyDebugAdverts();
  registerSoundComponents();
  registerDataComponents();
  registerPlayComponents();
}
