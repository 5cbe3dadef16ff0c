// The keep-alive root: the first one made lives for the whole run and follows the active scene;
// copies that arrive with later scenes remove themselves.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneManager.h"

class DefaultManager : public platform::Component {
 public:
  DefaultManager() = default;
  DefaultManager(const DefaultManager& other) = default;

  // The live instance, or null.
  static DefaultManager* getInstance() { return pInstance; }

  // The engine's active-scene-changed notification.
  void eventSceneChanged(const platform::Scene& prev, const platform::Scene& next);

  const platform::Scene& currentScene() const { return mp_CurrentScene; }

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  static DefaultManager* pInstance;
  platform::Scene mp_CurrentScene;
};
