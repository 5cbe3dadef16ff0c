// The usage-statistics hook, a keep-alive manager: it keeps the name of the scene the player is
// in and hands each new one to the analytics provider.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
struct Scene;
}

class VelAnalytics : public platform::Component {
 public:
  VelAnalytics() = default;
  VelAnalytics(const VelAnalytics& other) = default;

  static VelAnalytics* getInstance() { return pInstance; }

  // Records the active scene's name.
  void FirstSend();
  // Records `name`; the same name again changes nothing.
  void SceneHit(const std::string& name);
  void SceneChangeEvent(const platform::Scene& prevscene, const platform::Scene& NextScene);

  std::optional<std::string> mstr_SceneName;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  static VelAnalytics* pInstance;
};

// Registers "VelAnalytics" for scene files.
void registerAnalyticsComponents();
