// The tween kit: values that move from a start to an end over time with an easing, with start,
// update and completion actions, tied to a target object; complete one or all at once; shake.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace platform {

struct TweenState;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine };

// The easing a tween gets unless it chooses one: quadratic ease-out (fast start, gentle stop).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// "linear", "inQuad", "outQuad", "inOutQuad", "inCubic", ... (case-insensitive); nothing if unknown.
std::optional<Ease> easeByName(std::string_view name);
// Eased progress for linear progress t in [0, 1]; every ease maps 0 to 0 and 1 to exactly 1.
float applyEase(Ease ease, float t);

// A handle to a tween; it stays safe to use after the tween ends (it then reads as not active).
// The setters return the handle so a tween can be set up in one expression; set them right after
// making the tween (before the next frame step).
class Tween {
 public:
  Tween() = default;

  Tween& setDelay(float seconds);
  Tween& setEase(Ease ease);
  // Runs once, when the delay has passed and the tween takes its start value.
  Tween& onStart(std::function<void()> action);
  // Runs after every change of the value, the last one included.
  Tween& onUpdate(std::function<void()> action);
  // Runs once, after the end value has been set (not when the tween is killed).
  Tween& onComplete(std::function<void()> action);

  // Waiting for its delay or running.
  bool isActive() const;
  // Reached its end (by time or by complete()).
  bool isComplete() const;
  // Jumps to the end value and runs the update and completion actions once (and onStart first if
  // it had not started). Nothing happens for an ended tween.
  void complete();
  // Stops without setting the end value or running any more actions.
  void kill();

  // 0 for an empty handle; ids grow in the order tweens are made.
  std::uint64_t id() const;

 private:
  friend struct EngineAccess;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}
  std::shared_ptr<TweenState> state_;
};

class Tweens {
 public:
  // A value read by `getter` when the tween starts (after its delay) and moved to `end` through
  // `setter` over `duration` seconds. `target` ties the tween to an object (it is killed when the
  // object is destroyed); null ties it to nothing. The getter/setter form serves UI alphas too.
  static Tween to(GameObject* target, std::function<float()> getter, std::function<void(float)> setter,
                  float end, float duration);
  static Tween to(GameObject* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                  float duration);
  static Tween to(GameObject* target, std::function<Color()> getter, std::function<void(Color)> setter,
                  Color end, float duration);
  // One float property of a component held by reference: read through `get` when the tween starts
  // and moved to `end` through `set` (the component's member functions). A component gone by then
  // reads as `missing` and is left alone.
  template <typename T, typename Get, typename Set>
  static Tween property(GameObject* target, ComponentRef<T> ref, Get get, Set set, float end, float duration,
                        float missing = 0.0F) {
    return to(
        target, [ref, get, missing] { return ref ? static_cast<float>(std::invoke(get, *ref.get())) : missing; },
        [ref, set](float value) {
          if (ref) std::invoke(set, *ref.get(), value);
        },
        end, duration);
  }
  // From a fixed start value instead of the value at start.
  static Tween fromTo(GameObject* target, float from, float end, float duration, std::function<void(float)> setter);

  // The object's local position / local scale to `end`.
  static Tween moveLocal(GameObject& target, Vec3 end, float duration);
  static Tween scaleLocal(GameObject& target, Vec3 end, float duration);

  // Shakes the object's local position in x and y around where it is when the shake starts:
  // `vibrato` moves per second, each `strength` world units away (less toward the end when
  // `fadeOut`), each direction turned about 180 degrees from the last by up to `randomness` degrees
  // either way. It ends exactly at the start position. Linear, whatever ease is set.
  static Tween shakePosition(GameObject& target, float duration, float strength, int vibrato = 10,
                             float randomness = 90.0F, bool fadeOut = true);

  // Completes every tween running or waiting when called, in the order they were made (see
  // Tween::complete). Tweens made by their actions during this call are left running, so a
  // completion that starts a new tween cannot loop.
  static void completeAll();
  // Kills every tween tied to `target`.
  static void killTarget(const GameObject* target);
  static void killAll();
  // Tweens waiting or running.
  static std::size_t activeCount();
};

}  // namespace platform
