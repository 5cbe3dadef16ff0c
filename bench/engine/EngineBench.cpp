// The cost of one frame step, and how much it allocates, for a scene of 100 objects with per-frame
// components, a running tween and repeating timers. An idle frame should allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timers.h"
#include "platform/engine/Tween.h"

namespace {

std::atomic<long> gAllocations{0};

// A component that does a little work every frame, as game controllers do.
class Spinner final : public platform::Component {
 protected:
  void update() override {
    platform::Vec3 p = gameObject().localPosition();
    gameObject().setLocalPosition({p.x + 0.001F, p.y, p.z});
  }
};

void buildScene() {
  platform::Engine::reset();
  platform::GameObject* root = platform::GameObject::create("Root");
  for (int i = 0; i < 100; ++i) {
    platform::GameObject* child = platform::GameObject::create("Item" + std::to_string(i), root);
    child->addComponent<Spinner>();
  }
  platform::Timers::every(root, 0.5F, [] {});
  platform::Tweens::moveLocal(*root, {1000.0F, 0.0F, 0.0F}, 1.0e6F);
  for (int i = 0; i < 10; ++i) platform::Engine::step(platform::Time::kFixedDeltaTime);  // settle starts
}

void BM_IdleFrameStep(benchmark::State& state) {
  buildScene();
  long before = gAllocations.load();
  for (auto _ : state) platform::Engine::step(platform::Time::kFixedDeltaTime);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
  platform::Engine::reset();
}
BENCHMARK(BM_IdleFrameStep);

}  // namespace

// Counts every allocation the process makes, so the benchmark can report allocations per frame.
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
