// The keep-alive root and the registration of the persistent root's managers.
#include "screens/DefaultManager.h"

#include "data/BGMManager.h"
#include "data/BackgroundManager.h"
#include "data/ClearBackgroundManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "sound/SoundManager.h"

DefaultManager* DefaultManager::pInstance = nullptr;

void DefaultManager::awake() {
  if (pInstance != nullptr && pInstance != this) {
    gameObject().destroy();
    return;
  }
  platform::SceneManager::subscribeSceneChanged(
      [this](const platform::Scene& prev, const platform::Scene& next) { eventSceneChanged(prev, next); },
      &gameObject());
  platform::SceneManager::markKeepAlive(&gameObject());
  pInstance = this;
}

void DefaultManager::onDestroy() {
  if (pInstance == this) pInstance = nullptr;
}

void DefaultManager::eventSceneChanged(const platform::Scene& /*prev*/, const platform::Scene& next) {
  if (mp_CurrentScene != next) mp_CurrentScene = next;
}

void registerPersistentComponents() {
  platform::ComponentRegistry::add<DefaultManager>("DefaultManager");
  platform::ComponentRegistry::add<SoundManager>("SoundManager");
  platform::ComponentRegistry::add<BGMManager>("BGMManager");
  platform::ComponentRegistry::add<BackgroundManager>("BackgroundManager");
  platform::ComponentRegistry::add<ClearBackgroundManager>("ClearBackgroundManager");
}
