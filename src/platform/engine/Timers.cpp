// Timed, repeating and per-frame calls, run in the frame step's timer pass.
#include "platform/engine/Timers.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"

namespace platform {

namespace {

// Float frame times summed in a double can land a hair short of a due time; this much early counts.
constexpr double kTimeSlack = 1e-6;

enum class TimerKind { Once, Repeat, EachFrame, WaitUntil };

struct TimerEntry {
  TimerId id = 0;
  TimerKind kind = TimerKind::Once;
  ObjectRef owner;
  bool hasOwner = false;
  TimerOptions options;
  double due = 0.0;
  float interval = 0.0F;
  std::function<void()> action;
  std::function<bool()> step;  // EachFrame: keep going; WaitUntil: the condition
  bool dead = false;
};

struct TimerState {
  std::vector<TimerEntry> entries;
  TimerId nextId = 1;
};

TimerState& timers() {
  static TimerState state;
  return state;
}

TimerId add(TimerEntry entry, GameObject* owner) {
  TimerState& t = timers();
  entry.id = t.nextId++;
  entry.owner = ObjectRef(owner);
  entry.hasOwner = owner != nullptr;
  t.entries.push_back(std::move(entry));
  return t.entries.back().id;
}

// False when the owner is gone, or inactive for a call that is cancelled on deactivation.
bool ownerAllows(const TimerEntry& entry) {
  if (!entry.hasOwner) return true;
  GameObject* owner = entry.owner.get();
  if (owner == nullptr) return false;
  return !(entry.options.cancelOnDeactivate && !owner->activeInHierarchy());
}

TimerEntry* findEntry(TimerId id) {
  for (auto& entry : timers().entries) {
    if (entry.id == id && !entry.dead) return &entry;
  }
  return nullptr;
}

// Runs the entry's callable, moved out while it runs (user code may add entries and so move the
// vector) and put back afterwards. Returns what `call` returns: true to keep the entry, false to end it.
template <typename Member, typename Call>
bool runKeeping(std::size_t index, Member member, Call call) {
  auto callable = std::move(timers().entries[index].*member);
  const bool keep = call(callable);
  TimerEntry& entry = timers().entries[index];
  if (!keep) entry.dead = true;
  if (!entry.dead) entry.*member = std::move(callable);
  return keep;
}

// Runs entry `index` if it is due. The entry is re-found by index after user code, which may add
// entries and so move the vector.
void runEntry(std::size_t index) {
  auto& entries = timers().entries;
  TimerEntry& entry = entries[index];
  if (entry.dead) return;
  if (!ownerAllows(entry)) {
    entry.dead = true;
    return;
  }
  const double now = Time::time();
  switch (entry.kind) {
    case TimerKind::Once: {
      if (entry.due > now + kTimeSlack) return;
      entry.dead = true;
      auto action = std::move(entry.action);
      action();
      return;
    }
    case TimerKind::Repeat: {
      if (entry.due > now + kTimeSlack) return;
      entry.due += static_cast<double>(entry.interval);
      runKeeping(index, &TimerEntry::action, [](std::function<void()>& action) { action(); return true; });
      return;
    }
    case TimerKind::EachFrame:
      runKeeping(index, &TimerEntry::step, [](std::function<bool()>& step) { return step(); });
      return;
    case TimerKind::WaitUntil: {
      const bool waiting = runKeeping(index, &TimerEntry::step, [](std::function<bool()>& condition) {
        return !condition();
      });
      if (waiting) return;
      // The condition held: the entry has ended; its follow-up runs once.
      auto then = std::move(entries[index].action);
      if (then) then();
      return;
    }
  }
}

}  // namespace

TimerId Timers::after(GameObject* owner, float seconds, std::function<void()> action, TimerOptions options) {
  TimerEntry entry;
  entry.kind = TimerKind::Once;
  entry.options = options;
  entry.due = Time::time() + static_cast<double>(std::max(seconds, 0.0F));
  entry.action = std::move(action);
  return add(std::move(entry), owner);
}

TimerId Timers::every(GameObject* owner, float interval, std::function<void()> action, TimerOptions options) {
  TimerEntry entry;
  entry.kind = TimerKind::Repeat;
  entry.options = options;
  // A repeat of no interval would run every pass; the smallest is one fixed frame.
  entry.interval = std::max(interval, Time::kFixedDeltaTime);
  entry.due = Time::time() + static_cast<double>(entry.interval);
  entry.action = std::move(action);
  return add(std::move(entry), owner);
}

TimerId Timers::eachFrame(GameObject* owner, std::function<bool()> step, TimerOptions options) {
  TimerEntry entry;
  entry.kind = TimerKind::EachFrame;
  entry.options = options;
  entry.step = std::move(step);
  return add(std::move(entry), owner);
}

TimerId Timers::waitUntil(GameObject* owner, std::function<bool()> condition, std::function<void()> then,
                          TimerOptions options) {
  TimerEntry entry;
  entry.kind = TimerKind::WaitUntil;
  entry.options = options;
  entry.step = std::move(condition);
  entry.action = std::move(then);
  return add(std::move(entry), owner);
}

void Timers::cancel(TimerId id) {
  if (TimerEntry* entry = findEntry(id)) entry->dead = true;
}

void Timers::cancelAll(const GameObject* owner) {
  if (owner == nullptr) return;
  const ObjectRef ref(owner);
  for (auto& entry : timers().entries) {
    if (entry.hasOwner && entry.owner == ref) entry.dead = true;
  }
}

bool Timers::isPending(TimerId id) {
  const TimerEntry* entry = findEntry(id);
  return entry != nullptr && ownerAllows(*entry);
}

void runTimerPass() {
  TimerState& t = timers();
  // Calls added during this pass wait for the next one.
  const std::size_t count = t.entries.size();
  for (std::size_t i = 0; i < count; ++i) runEntry(i);
  std::erase_if(t.entries, [](const TimerEntry& entry) { return entry.dead; });
}

void resetTimers() {
  TimerState& t = timers();
  t.entries.clear();
}

}  // namespace platform
