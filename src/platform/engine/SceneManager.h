// Scenes by name: loaded from "Scenes/<Name>.json" at once or asynchronously, the active scene's
// name and its changed event, keep-alive objects that survive loads, and a hook for the first load.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"

namespace platform {

// A scene as the changed event reports it.
struct Scene {
  std::string name;
  friend bool operator==(const Scene& a, const Scene& b) = default;
};

// The state of one asynchronous load, shared between the loader and whoever polls it.
class SceneLoad {
 public:
  explicit SceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}
  // True after the frame step in which the new scene replaced the old one (or the load failed).
  bool isDone() const { return done_; }
  // True when the load finished but the scene file could not be read or built (logged).
  bool failed() const { return failed_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend struct EngineAccess;
  std::string sceneName_;
  bool done_ = false;
  bool failed_ = false;
  std::uint64_t requestFrame_ = 0;
};

using SceneChangedHandler = std::function<void(const Scene& previous, const Scene& next)>;
using SubscriptionId = std::uint64_t;

class SceneManager {
 public:
  // Loads "Scenes/<name>.json" through platform::resources() in stages (parse, validate everything,
  // build). On any fault it logs each one (file, object path, field), changes nothing and returns
  // false. Otherwise, at once: every object of the previous scene except keep-alive ones is
  // destroyed, the new objects are made and awoken, the scene becomes active and the changed event
  // runs. The old objects' onDestroy runs at the end of the current (or next) frame step.
  static bool loadScene(std::string_view name);
  // Starts an asynchronous load: the scene is read, built and switched to at the end of the first
  // frame step after this call (never the current one), then isDone() turns true.
  static std::shared_ptr<const SceneLoad> loadSceneAsync(std::string_view name);

  // The active scene's name ("" before the first load).
  static const std::string& activeSceneName();
  static Scene activeScene() { return Scene{activeSceneName()}; }

  // Calls `handler(previous, next)` after each scene switch, once the new objects are awoken and
  // before any of them starts. With an owner the subscription ends when the owner is destroyed.
  static SubscriptionId subscribeSceneChanged(SceneChangedHandler handler, GameObject* owner = nullptr);
  static void unsubscribe(SubscriptionId id);

  // Makes the objects of "Templates/<name>.json" under `parent` (roots when null), checked in full
  // as a scene file is, and awakes them if active. Returns the first object of the file, or null
  // (logged) on any fault, with nothing made.
  static GameObject* instantiateTemplate(std::string_view name, GameObject* parent = nullptr);

  // Keeps `object` (a root; a child is moved to the roots first) alive across scene loads.
  static void markKeepAlive(GameObject* object);

  // Runs `hook` once per run, right after the first scene has loaded (after its changed event). It
  // may load another scene; that load happens at once.
  static void setFirstSceneLoadedHook(std::function<void()> hook);
};

}  // namespace platform
