// Timed calls on an object ("after 2 s"), repeating calls and steps that run across frames. Each is
// tied to an owner object: it is cancelled when the owner is destroyed, and optionally when the
// owner stops being active.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/GameObject.h"

namespace platform {

using TimerId = std::uint64_t;  // 0 is never a valid id

struct TimerOptions {
  bool cancelOnDeactivate = false;  // cancel as soon as the owner is seen inactive in the hierarchy
};

class Timers {
 public:
  // Runs `action` once in the first step at which `seconds` have passed (0: this step's or the next
  // step's timer pass). `owner` may be null for a call tied to no object.
  static TimerId after(GameObject* owner, float seconds, std::function<void()> action, TimerOptions options = {});
  // Runs `action` every `interval` seconds (at most once per step), the first time after `interval`.
  static TimerId every(GameObject* owner, float interval, std::function<void()> action, TimerOptions options = {});
  // Runs `step` once in every frame step's timer pass, from the next pass on, until it returns
  // false: a small state machine or a wait across frames.
  static TimerId eachFrame(GameObject* owner, std::function<bool()> step, TimerOptions options = {});
  // Runs `then` in the first timer pass in which `condition` is true (checked once per step).
  static TimerId waitUntil(GameObject* owner, std::function<bool()> condition, std::function<void()> then,
                           TimerOptions options = {});

  static void cancel(TimerId id);
  static void cancelAll(const GameObject* owner);
  // True while the call is still waiting (or repeating).
  static bool isPending(TimerId id);
};

}  // namespace platform
