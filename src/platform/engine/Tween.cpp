// The tween kit: eases, the running tweens advanced in the frame step, complete-all and shake.
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"

namespace platform {

// Shared by the running list and the handles given to callers, so either may go first without the
// other losing the state. The flags carry a tween from waiting to started to ended. Ended entries
// are skipped at once but leave the list only when compact() runs outside a walk.
struct TweenState {
  std::uint64_t id = 0;
  ObjectRef target;
  bool hasTarget = false;
  double createdAt = 0.0;  // seconds, Time::time() when made
  // Counted from createdAt and read again in each pass, so setDelay() works after the tween has
  // joined the list.
  float delay = 0.0F;
  float duration = 0.0F;
  Ease ease = kDefaultEase;
  bool linearOnly = false;  // shakes run on raw progress
  bool started = false;
  bool ended = false;
  // Set only by finish(). A tween that was killed or lost its target has ended set but not this.
  bool completed = false;
  bool completing = false;  // complete() is running: an action that completes again is ignored
  std::function<void()> begin;         // takes the start value
  std::function<void(float)> apply;    // sets the value for eased progress
  std::function<void()> startAction;
  std::function<void()> updateAction;
  std::function<void()> completeAction;
};

namespace {

constexpr double kTimeSlack = 1e-6;  // as for timers: float frame sums may fall a hair short

struct TweenList {
  // In creation order, which is also the order they advance in. The entry keeps a tween running
  // when the caller drops its handle.
  std::vector<std::shared_ptr<TweenState>> running;
  std::uint64_t nextId = 1;
  // A counter rather than a flag, because an action run by the pass may call completeAll() and so
  // nest the walks.
  int passDepth = 0;  // > 0 while the pass or complete-all walks the list
};

TweenList& tweens() {
  static TweenList list;
  return list;
}

// A tween made without a target never counts as gone.
bool targetGone(const TweenState& state) { return state.hasTarget && !state.target.alive(); }

// Runs the start step once; false when the tween ended meanwhile (its start action killed it).
bool ensureStarted(TweenState& state) {
  if (state.started) return !state.ended;
  // Set before the callbacks, so a start action that calls complete() does not run the start step
  // a second time.
  state.started = true;
  if (state.begin) state.begin();
  if (state.startAction) state.startAction();
  return !state.ended;
}

void finish(const std::shared_ptr<TweenState>& state) {
  // Both flags are set before the action runs, so inside it the tween already reads as complete
  // and a further complete() does nothing.
  state->ended = true;
  state->completed = true;
  if (state->completeAction) {
    // A copy is called, so an action that sets a new onComplete on its own tween does not destroy
    // the callable while it runs.
    auto action = state->completeAction;
    action();
  }
}

// The value is set before the update action, which therefore sees the new value.
void setProgress(TweenState& state, float t) {
  const float eased = state.linearOnly ? t : applyEase(state.ease, t);
  if (state.apply) state.apply(eased);
  if (state.updateAction) state.updateAction();
}

// Jumps to the end whatever delay or time is left. A tween that has not begun is started first, so
// its start value is read and the start, update and complete actions all run in this one call.
void completeNow(const std::shared_ptr<TweenState>& state) {
  if (state->ended || state->completing) return;
  if (targetGone(*state)) {
    state->ended = true;
    return;
  }
  state->completing = true;
  if (ensureStarted(*state)) {
    setProgress(*state, 1.0F);
    // The update action may have killed the tween, and then its complete action must not run.
    if (!state->ended) finish(state);
  }
  state->completing = false;
}

void advanceTween(const std::shared_ptr<TweenState>& state, double now) {
  if (state->ended || state->completing) return;
  if (targetGone(*state)) {
    state->ended = true;
    return;
  }
  // Made at 10.0 with a delay of 0.5 and a duration of 2, a tween seen at 11.5 has elapsed 1.0 and
  // so t = 0.5.
  const double elapsed = now - state->createdAt - static_cast<double>(state->delay);
  if (elapsed < -kTimeSlack) return;
  if (!ensureStarted(*state)) return;
  // The duration test comes first, so a zero duration goes straight to 1 without a division. The
  // clamp lifts the slightly negative elapsed time that the slack lets through to 0.
  const float t = state->duration <= 0.0F || elapsed + kTimeSlack >= static_cast<double>(state->duration)
                      ? 1.0F
                      : std::clamp(static_cast<float>(elapsed / static_cast<double>(state->duration)), 0.0F, 1.0F);
  setProgress(*state, t);
  // The start or update action may have completed or killed the tween already, so ended is checked
  // again to keep the complete action from running twice or after a kill.
  if (t >= 1.0F && !state->ended) finish(state);
}

void compact() {
  TweenList& list = tweens();
  // The walks go by index up to a count taken at the start. Erasing under them would shift entries
  // and leave that count too large, so the outermost walk compacts once it is done.
  if (list.passDepth > 0) return;
  std::erase_if(list.running, [](const std::shared_ptr<TweenState>& s) { return s->ended; });
}

// Registers a tween and returns its handle. Nothing is applied here: begin and apply first run in
// a later pass or in complete(). A negative duration becomes 0.
Tween make(GameObject* target, float duration, std::function<void()> begin, std::function<void(float)> apply) {
  TweenList& list = tweens();
  auto state = std::make_shared<TweenState>();
  state->id = list.nextId++;
  state->target = ObjectRef(target);
  state->hasTarget = target != nullptr;
  state->createdAt = Time::time();
  state->duration = std::max(duration, 0.0F);
  state->begin = std::move(begin);
  state->apply = std::move(apply);
  list.running.push_back(state);
  return EngineAccess::makeTween(std::move(state));
}

// Builds a tween from a getter and setter. The start value is read when the tween starts, not when
// it is made, so changes during the delay are respected. Both lambdas hold the same shared slot:
// begin writes it and apply reads it.
template <typename V>
Tween valueTween(GameObject* target, std::function<V()> getter, std::function<void(V)> setter, V end,
                 float duration) {
  auto from = std::make_shared<V>();
  return make(
      target, duration, [from, getter = std::move(getter)] { *from = getter(); },
      [from, end, setter = std::move(setter)](float e) { setter(lerp(*from, end, e)); });
}

}  // namespace

Tween EngineAccess::makeTween(std::shared_ptr<TweenState> state) { return Tween(std::move(state)); }

// --- eases ------------------------------------------------------------------------------------------

std::optional<Ease> easeByName(std::string_view name) {
  struct Named {
    std::string_view name;
    Ease ease;
  };
  static constexpr Named kNames[] = {
      {"linear", Ease::Linear},     {"inquad", Ease::InQuad},       {"outquad", Ease::OutQuad},
      {"inoutquad", Ease::InOutQuad}, {"incubic", Ease::InCubic},   {"outcubic", Ease::OutCubic},
      {"inoutcubic", Ease::InOutCubic}, {"insine", Ease::InSine},   {"outsine", Ease::OutSine},
      {"inoutsine", Ease::InOutSine}};
  std::string lower;
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values. Lower-casing lets "InQuad" match "inquad"; spaces are not trimmed.
  for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (const auto& entry : kNames) {
    if (entry.name == lower) return entry.ease;
  }
  return std::nullopt;
}

float applyEase(Ease ease, float t) {
  // The ends are returned exactly, so rounding in a curve cannot leave a finished tween just short
  // of its end value.
  if (t <= 0.0F) return 0.0F;
  if (t >= 1.0F) return 1.0F;
  constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0F;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0F - t);
    // Two mirrored halves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5F ? 2.0F * t * t : 1.0F - 2.0F * (1.0F - t) * (1.0F - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0F - t;
      return 1.0F - u * u * u;
    }
    // Mirrored like the quadratic form but steeper in the middle: t = 0.25 gives 0.0625 and t =
    // 0.75 gives 0.9375.
    case Ease::InOutCubic: {
      if (t < 0.5F) return 4.0F * t * t * t;
      const float u = 1.0F - t;
      return 1.0F - 4.0F * u * u * u;
    }
    case Ease::InSine: return 1.0F - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return 0.5F * (1.0F - std::cos(t * 2.0F * kHalfPi));
  }
  return t;
}

// --- handle -----------------------------------------------------------------------------------------

Tween& Tween::setDelay(float seconds) {
  if (state_) state_->delay = std::max(seconds, 0.0F);
  return *this;
}
Tween& Tween::setEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}
// Has no effect once the tween has started, since the start step runs only once.
Tween& Tween::onStart(std::function<void()> action) {
  if (state_) state_->startAction = std::move(action);
  return *this;
}
Tween& Tween::onUpdate(std::function<void()> action) {
  if (state_) state_->updateAction = std::move(action);
  return *this;
}
Tween& Tween::onComplete(std::function<void()> action) {
  if (state_) state_->completeAction = std::move(action);
  return *this;
}
// Also true while the tween is still waiting out its delay.
bool Tween::isActive() const { return state_ && !state_->ended && !targetGone(*state_); }
bool Tween::isComplete() const { return state_ && state_->completed; }
std::uint64_t Tween::id() const { return state_ ? state_->id : 0; }

void Tween::complete() {
  if (!state_) return;
  auto state = state_;  // the action may overwrite the handle that holds us
  completeNow(state);
  compact();
}

// Stops the tween where it is: the value stays as last set and the complete action does not run.
void Tween::kill() {
  if (state_) state_->ended = true;
  compact();
}

// --- making tweens ----------------------------------------------------------------------------------

Tween Tweens::to(GameObject* target, std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
  return valueTween<float>(target, std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::to(GameObject* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                 float duration) {
  return valueTween<Vec3>(target, std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::to(GameObject* target, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 float duration) {
  return valueTween<Color>(target, std::move(getter), std::move(setter), end, duration);
}

// The start value is fixed by the caller, so there is no begin step; the setter is first called
// once any delay has passed.
Tween Tweens::fromTo(GameObject* target, float from, float end, float duration, std::function<void(float)> setter) {
  return make(target, duration, nullptr, [from, end, setter = std::move(setter)](float e) { setter(lerp(from, end, e)); });
}

Tween Tweens::moveLocal(GameObject& target, Vec3 end, float duration) {
  // The lambdas hold a reference that can be tested rather than a pointer, because a start action
  // may destroy the target after the pass has checked it and before the value is set.
  const ObjectRef ref = target.ref();
  return to(
      &target, std::function<Vec3()>([ref] { return ref.alive() ? ref->localPosition() : Vec3{}; }),
      std::function<void(Vec3)>([ref](Vec3 v) {
        if (ref.alive()) ref->setLocalPosition(v);
      }),
      end, duration);
}

Tween Tweens::scaleLocal(GameObject& target, Vec3 end, float duration) {
  const ObjectRef ref = target.ref();
  return to(
      &target, std::function<Vec3()>([ref] { return ref.alive() ? ref->localScale() : Vec3{}; }),
      std::function<void(Vec3)>([ref](Vec3 v) {
        if (ref.alive()) ref->setLocalScale(v);
      }),
      end, duration);
}

namespace {

// The points a shake passes through, as offsets from home: home first and last.
std::vector<Vec3> shakePoints(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  // A vibrato of 10 over 0.5 s gives 5 moves and so 6 points. With a single move both points are
  // home and nothing shakes.
  const int moves = std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  constexpr float kDegrees = std::numbers::pi_v<float> / 180.0F;
  std::vector<Vec3> points;
  points.reserve(static_cast<std::size_t>(moves) + 1);
  points.push_back(Vec3{});
  float angle = randomUnit() * 360.0F;
  for (int i = 1; i < moves; ++i) {
    // Roughly opposite the last direction, so the shake swings back and forth.
    angle += 180.0F + (randomUnit() * 2.0F - 1.0F) * randomness;
    // Fading shrinks the reach evenly: 5 moves at strength 1 reach 0.8, 0.6, 0.4 and 0.2 before
    // the last point at home.
    const float reach = fadeOut ? strength * static_cast<float>(moves - i) / static_cast<float>(moves) : strength;
    points.push_back(Vec3{std::cos(angle * kDegrees) * reach, std::sin(angle * kDegrees) * reach, 0.0F});
  }
  points.push_back(Vec3{});
  return points;
}

}  // namespace

// Swings the local position in x and y around where the target stands when the shake starts. The
// path is drawn once at that moment, and each step interpolates along it.
Tween Tweens::shakePosition(GameObject& target, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  struct Shake {
    Vec3 home;
    std::vector<Vec3> points;
  };
  auto shake = std::make_shared<Shake>();
  const ObjectRef ref = target.ref();
  Tween tween = make(
      &target, duration,
      [shake, ref, duration, strength, vibrato, randomness, fadeOut] {
        if (!ref.alive()) return;
        shake->home = ref->localPosition();
        shake->points = shakePoints(duration, strength, vibrato, randomness, fadeOut);
      },
      [shake, ref](float t) {
        GameObject* object = ref.get();
        if (object == nullptr || shake->points.size() < 2) return;
        // Returns to the exact home position. This must come before the index is worked out, since
        // at t = 1 that would be the last point, with no next one to blend to.
        if (t >= 1.0F) {
          object->setLocalPosition(shake->home);
          return;
        }
        // With 6 points, t = 0.5 gives 2.5: halfway between points 2 and 3.
        const float along = t * static_cast<float>(shake->points.size() - 1);
        const auto index = static_cast<std::size_t>(along);
        const Vec3 offset = lerp(shake->points[index], shake->points[index + 1], along - static_cast<float>(index));
        object->setLocalPosition(shake->home + offset);
      });
  // Makes setProgress() skip the ease, so setEase() has no effect on a shake.
  EngineAccess::tweenState(tween).linearOnly = true;
  return tween;
}

// --- all tweens -------------------------------------------------------------------------------------

void Tweens::completeAll() {
  TweenList& list = tweens();
  ++list.passDepth;
  // Only the tweens there now: ones their actions start stay running.
  const std::size_t count = list.running.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Held by its own pointer, since an action may add tweens and so reallocate the list.
    std::shared_ptr<TweenState> state = list.running[i];
    completeNow(state);
  }
  --list.passDepth;
  compact();
}

// Ends the target's tweens without moving them to their end values or running their complete
// actions. A null target matches nothing, not the tweens made without one.
void Tweens::killTarget(const GameObject* target) {
  if (target == nullptr) return;
  const ObjectRef ref(target);
  for (auto& state : tweens().running) {
    if (state->hasTarget && state->target == ref) state->ended = true;
  }
  compact();
}

void Tweens::killAll() {
  for (auto& state : tweens().running) state->ended = true;
  compact();
}

std::size_t Tweens::activeCount() {
  std::size_t count = 0;
  for (const auto& state : tweens().running) {
    // Both tests are needed: ended entries stay listed during a walk, and one whose target is gone
    // is not marked until it is next advanced or completed.
    if (!state->ended && !targetGone(*state)) ++count;
  }
  return count;
}

void runTweenPass() {
  TweenList& list = tweens();
  ++list.passDepth;
  const double now = Time::time();
  // Tweens made by actions in this pass lie beyond the count and first advance in the next one.
  const std::size_t count = list.running.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenState> state = list.running[i];
    advanceTween(state, now);
  }
  --list.passDepth;
  compact();
}

// Drops the tweens without running any action. nextId is left alone, so ids are not reused after a
// reset.
void resetTweens() {
  TweenList& list = tweens();
  list.running.clear();
  list.passDepth = 0;
}

}  // namespace platform
