// The frame step and the clock. The app calls Engine::step(dt) once per frame, after reading input
// and before drawing. Everything runs on that one thread.
#pragma once

#include <cstdint>

namespace platform {

class Engine {
 public:
  // One frame of `dt` seconds, in this order:
  //   1. the clock advances (Time::deltaTime() = dt, Time::time() += dt, frameCount + 1)
  //   2. start() of every component enabled since the last step and still active and enabled
  //   3. update() of every started, active and enabled component, in tree order; objects made
  //      active during this pass are awoken and enabled at once but start and update next step
  //   4. lateUpdate(), same order and rule
  //   5. timed calls that are due, then per-frame steps (Timers.h)
  //   6. tweens (Tween.h)
  //   7. asynchronous scene loads requested before this step
  //   8. end-of-frame removals: onDisable/onDestroy of destroyed objects, then they are freed
  // A step in which nothing changes allocates nothing.
  static void step(float dt);

  // Destroys every object (running their onDisable/onDestroy), drops timers, tweens, pending loads,
  // subscriptions and the first-load hook, and sets the clock to zero. For tests and shutdown;
  // registered component types stay.
  static void reset();

  // True while a frame step is running.
  static bool inStep();
};

// The clock as the frame step sets it, in seconds.
class Time {
 public:
  // The frame time headless runs use; the window passes real time clamped to kMaxDeltaTime.
  static constexpr float kFixedDeltaTime = 1.0F / 60.0F;
  static constexpr float kMaxDeltaTime = 0.1F;

  // The dt of the current (or last) step.
  static float deltaTime();
  // Seconds since the start (sum of every dt), as of the current step.
  static double time();
  // Number of steps run so far; the current step's number while it runs.
  static std::uint64_t frameCount();
};

}  // namespace platform
