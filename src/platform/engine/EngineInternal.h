// The engine core's shared state and private access, for the engine's own .cpp files only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"

namespace platform {

// One loaded-but-not-yet-switched scene: its roots, built off to the side.
struct PreparedScene {
  std::string name;
  std::vector<std::unique_ptr<GameObject>> roots;
};

struct SceneSubscription {
  SubscriptionId id = 0;
  SceneChangedHandler handler;
  ObjectRef owner;
  bool hasOwner = false;
};

// Everything the frame step owns.
struct World {
  std::vector<std::unique_ptr<GameObject>> roots;
  std::vector<std::unique_ptr<GameObject>> graveyard;  // destroyed, waiting for the end of the step
  std::vector<Component*> pendingStart;
  std::vector<Component*> startScratch;
  std::vector<Component*> walk;                          // the update pass's snapshot, storage reused
  bool inStep = false;
  double time = 0.0;
  float deltaTime = 0.0F;
  std::uint64_t frame = 0;

  std::string activeScene;
  bool switching = false;                                // a scene switch is running its events
  std::vector<PreparedScene> queuedSwitches;             // sync loads asked for during a switch
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads;
  std::vector<SceneSubscription> subscriptions;
  SubscriptionId nextSubscription = 1;
  std::function<void()> firstSceneHook;
  bool firstSceneLoaded = false;
};

World& world();

// Private access to objects and components for the engine's own files.
struct EngineAccess {
  static std::unique_ptr<GameObject> makeObject(std::string name);
  static void setInWorld(GameObject& object, bool inWorld);
  static bool inWorld(const GameObject& object) { return object.inWorld_; }
  static void refreshActive(GameObject& object, bool parentActive);
  static std::vector<std::unique_ptr<GameObject>>& children(GameObject& object) { return object.children_; }
  static void setParentPointer(GameObject& object, GameObject* parent) { object.parent_ = parent; }
  static void setKeepAlive(GameObject& object, bool keep) { object.keepAlive_ = keep; }
  static bool keepAlive(const GameObject& object) { return object.keepAlive_; }
  static void setActiveSelfQuiet(GameObject& object, bool active) { object.activeSelf_ = active; }
  static void attachComponent(GameObject& object, std::unique_ptr<Component> component);
  // Detaches `object` from its parent or the roots and returns ownership.
  static std::unique_ptr<GameObject> detach(GameObject& object);
  // Marks the component enabled, queues its start if it has not started, runs onEnable.
  static void runEnable(Component& component);
  static void runDisable(Component& component);
  static void runStart(Component& component);
  static void runUpdate(Component& component) { component.update(); }
  static void runLateUpdate(Component& component) { component.lateUpdate(); }
  static void runDestroyHooks(GameObject& object);
  static bool started(const Component& component) { return component.started_; }
  static bool enabledCalled(const Component& component) { return component.enabledCalled_; }
  static void markDone(SceneLoad& load, bool failed) {
    load.done_ = true;
    load.failed_ = failed;
  }
  static Tween makeTween(std::shared_ptr<TweenState> state);
  static TweenState& tweenState(Tween& tween) { return *tween.state_; }
  static std::uint64_t requestFrame(const SceneLoad& load) { return load.requestFrame_; }
  static void setRequestFrame(SceneLoad& load, std::uint64_t frame) { load.requestFrame_ = frame; }
};

// Finds by name or path among `roots` (see GameObject::find).
GameObject* findAmong(const std::vector<GameObject*>& roots, std::string_view nameOrPath);

// Parts of the frame step that live in their own files.
void runTimerPass();
void resetTimers();
void runTweenPass();
void resetTweens();
void runSceneLoads();
void resetScenes();

}  // namespace platform
