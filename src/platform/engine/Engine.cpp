// The frame step: start, update and late-update passes in tree order, timers, tweens, scene loads
// and end-of-frame removals; and the clock.
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/EngineInternal.h"

namespace platform {

World& world() {
  static World state;
  return state;
}

namespace {

// Every component of live active objects, parents before children, in component order.
void gatherWalk(GameObject& object, std::vector<Component*>& out) {
  if (!object.activeInHierarchy() || object.isGone()) return;
  for (std::size_t i = 0; i < object.componentCount(); ++i) out.push_back(object.component(i));
  for (std::size_t i = 0; i < object.childCount(); ++i) gatherWalk(*object.child(i), out);
}

bool runnable(const Component& component) {
  return EngineAccess::started(component) && EngineAccess::enabledCalled(component) &&
         !component.gameObject().isGone();
}

void runStartPass(World& w) {
  // Components enabled during this pass land in the fresh pendingStart and start next step.
  w.startScratch.clear();
  std::swap(w.startScratch, w.pendingStart);
  for (Component* component : w.startScratch) EngineAccess::runStart(*component);
  w.startScratch.clear();
}

void runRemovals(World& w) {
  // Hooks may destroy more objects; repeat until none are left.
  while (!w.graveyard.empty()) {
    std::vector<std::unique_ptr<GameObject>> batch;
    std::swap(batch, w.graveyard);
    for (auto& object : batch) EngineAccess::runDestroyHooks(*object);
    std::erase_if(w.pendingStart, [](Component* c) { return c->gameObject().isGone(); });
    batch.clear();
  }
}

}  // namespace

void Engine::step(float dt) {
  World& w = world();
  if (w.inStep) {
    logError("Engine::step() called from inside a frame step; the nested call is ignored");
    return;
  }
  w.inStep = true;
  w.deltaTime = dt;
  w.time += static_cast<double>(dt);
  ++w.frame;

  runStartPass(w);

  w.walk.clear();
  for (std::size_t i = 0; i < w.roots.size(); ++i) gatherWalk(*w.roots[i], w.walk);
  for (Component* component : w.walk) {
    if (runnable(*component)) EngineAccess::runUpdate(*component);
  }
  for (Component* component : w.walk) {
    if (runnable(*component)) EngineAccess::runLateUpdate(*component);
  }
  w.walk.clear();

  runTimerPass();
  runTweenPass();
  runSceneLoads();
  runRemovals(w);
  w.inStep = false;
}

void Engine::reset() {
  World& w = world();
  if (w.inStep) {
    logError("Engine::reset() called from inside a frame step; call it between steps");
    return;
  }
  resetTimers();
  resetTweens();
  resetScenes();
  // Destroy hooks may make new objects; a few rounds clear those too.
  for (int round = 0; round < 4 && !w.roots.empty(); ++round) {
    while (!w.roots.empty()) w.roots.front()->destroy();
    w.inStep = true;  // removal hooks see a running step, as they always do
    runRemovals(w);
    w.inStep = false;
  }
  if (!w.roots.empty()) logError("Engine::reset(): destroy hooks keep making objects; ", w.roots.size(), " left");
  w.pendingStart.clear();
  w.time = 0.0;
  w.deltaTime = 0.0F;
  w.frame = 0;
  resetTimers();
  resetTweens();
  resetScenes();
}

bool Engine::inStep() { return world().inStep; }

float Time::deltaTime() { return world().deltaTime; }
double Time::time() { return world().time; }
std::uint64_t Time::frameCount() { return world().frame; }

}  // namespace platform
