// The scene-name hook and its keep-alive rule.
#include "online/VelAnalytics.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/KeptInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Analytics.h"

// Sends a scene name to the analytics provider when the kept instance starts and again on each
// scene change, both through SceneHit, which drops a repeat of the last name.
VelAnalytics* VelAnalytics::pInstance = nullptr;

void VelAnalytics::awake() {
  if (!platform::keepFirstInstance(pInstance, *this)) return;
  platform::SceneManager::subscribeSceneChanged(
      [this](const platform::Scene& prev, const platform::Scene& next) { SceneChangeEvent(prev, next); }, &gameObject());
}

void VelAnalytics::start() {
  if (pInstance == this) FirstSend();
}

void VelAnalytics::onDestroy() {
  platform::releaseInstance(pInstance, *this);
}

void VelAnalytics::FirstSend() { SceneHit(platform::SceneManager::activeSceneName()); }

void VelAnalytics::SceneHit(const std::string& name) {
  // The optional separates "nothing sent yet" from an empty name, so even an unnamed first scene
  // is sent. The name is stored before the provider is called.
  if (mstr_SceneName && *mstr_SceneName == name) return;
  mstr_SceneName = name;
  platform::Analytics::provider().sceneHit(name);
}

void VelAnalytics::SceneChangeEvent(const platform::Scene& /*prevscene*/, const platform::Scene& NextScene) {
  SceneHit(NextScene.name);
}

void registerAnalyticsComponents() { platform::ComponentRegistry::add<VelAnalytics>("VelAnalytics"); }
