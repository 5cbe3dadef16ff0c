// Frame-by-frame input bookkeeping: touch phases and mouse button edges.
#include "platform/app/Input.h"

#include <algorithm>

namespace platform {

// Turns device events into state that readers can poll for the length of one frame. Events move
// positions, change touch phases and set one-frame flags, and this step clears what belonged to
// the previous frame. It therefore has to run before the new frame's events are fed in, or their
// edges would be wiped before being read. A finished touch stays listed until the next call, so
// its end can be seen. The functions in Input read one shared instance.
void InputState::beginFrame() {
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Has to follow the loop above, which would overwrite Ended with Stationary. A finger that lands
  // and lifts in frame 5 reads Began in 5, Ended in 6 and is gone in 7.
  for (int fingerId : liftedEarly_) {
    if (Touch* t = find(fingerId)) t->phase = TouchPhase::Ended;
  }
  liftedEarly_.clear();
  down_.fill(false);
  up_.fill(false);
  back_ = false;
  wheel_ = 0.0F;
}

void InputState::mouseMove(Vec2 position) { mouse_ = position; }

void InputState::mouseDown(int b, Vec2 position) {
  mouse_ = position;
  if (!valid(b)) return;
  // held_ lasts until the release but down_ only until the next beginFrame, so a press and release
  // within one frame leave both edges set and held_ false.
  held_[static_cast<std::size_t>(b)] = true;
  down_[static_cast<std::size_t>(b)] = true;
}

void InputState::mouseUp(int b, Vec2 position) {
  mouse_ = position;
  if (!valid(b)) return;
  held_[static_cast<std::size_t>(b)] = false;
  up_[static_cast<std::size_t>(b)] = true;
}

Touch* InputState::find(int fingerId) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  return it == touches_.end() ? nullptr : &*it;
}

void InputState::touchDown(int fingerId, Vec2 position) {
  // Drops a lift still waiting for this id, or the next beginFrame would end the new touch.
  std::erase(liftedEarly_, fingerId);
  if (Touch* t = find(fingerId)) {
    // A finger id reused before its end was seen: start it again.
    *t = Touch{fingerId, position, {}, TouchPhase::Began};
    return;
  }
  touches_.push_back(Touch{fingerId, position, {}, TouchPhase::Began});
}

void InputState::touchMove(int fingerId, Vec2 position) {
  Touch* t = find(fingerId);
  if (t == nullptr) return;
  // Adds up over the frame: moves from x 10 to 14 and then to 20 give a delta of 10.
  t->deltaPosition = t->deltaPosition + (position - t->position);
  t->position = position;
  // Began is kept, so a finger that lands and moves in one frame still reads as new.
  if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
}

void InputState::touchUp(int fingerId, Vec2 position) {
  Touch* t = find(fingerId);
  if (t == nullptr) return;
  t->deltaPosition = t->deltaPosition + (position - t->position);
  t->position = position;
  if (t->phase == TouchPhase::Began) {
    liftedEarly_.push_back(fingerId);
    return;
  }
  t->phase = TouchPhase::Ended;
}

void InputState::touchCancel(int fingerId) {
  if (Touch* t = find(fingerId)) t->phase = TouchPhase::Canceled;
}

void InputState::backKey() { back_ = true; }

void InputState::mouseWheel(float notches, Vec2 position) {
  mouse_ = position;
  wheel_ += notches;
}

namespace Input {

InputState& state() {
  static InputState instance;
  return instance;
}

int touchCount() { return static_cast<int>(state().touches().size()); }

Touch getTouch(int index) {
  const std::vector<Touch>& touches = state().touches();
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[static_cast<std::size_t>(index)];
}

bool getMouseButtonDown(int button) { return state().buttonDown(button); }
bool getMouseButton(int button) { return state().button(button); }
bool getMouseButtonUp(int button) { return state().buttonUp(button); }
Vec3 mousePosition() { return {state().mousePosition().x, state().mousePosition().y, 0.0F}; }
bool backKeyDown() { return state().backKeyDown(); }
float mouseScrollDelta() { return state().wheel(); }

}  // namespace Input

}  // namespace platform
