// The keep-alive root.
#include "screens/DefaultManager.h"

#include "platform/engine/GameObject.h"

// Keeps one instance alive across scenes: the first to wake subscribes to scene changes and claims
// the static pointer, while a later copy destroys its own object before it can subscribe.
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
  // A discarded copy ends here too and must not clear the live instance's pointer.
  if (pInstance == this) pInstance = nullptr;
}

void DefaultManager::eventSceneChanged(const platform::Scene& /*prev*/, const platform::Scene& next) {
  if (mp_CurrentScene != next) mp_CurrentScene = next;
}
