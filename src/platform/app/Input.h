// Player input as the game reads it each frame: touches with phases, the mouse buttons and
// position, and the back key. Positions are screen pixels with the origin at the bottom-left and
// y up (the game's drag maths assumes y grows upwards). Backends feed it through InputState.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels
  Vec2 deltaPosition;  // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// What the backends write: events as they arrive, framed by beginFrame.
class InputState {
 public:
  // Starts a frame: forgets last frame's button edges, ended touches and the back key, and
  // turns the remaining touches stationary until they move again.
  void beginFrame();

  void mouseMove(Vec2 position);
  void mouseDown(int button, Vec2 position);
  void mouseUp(int button, Vec2 position);
  void touchDown(int fingerId, Vec2 position);
  void touchMove(int fingerId, Vec2 position);
  void touchUp(int fingerId, Vec2 position);
  void touchCancel(int fingerId);
  void backKey();
  // The mouse wheel turned by `notches` at `position` (positive: away from the player, up).
  void mouseWheel(float notches, Vec2 position);

  const std::vector<Touch>& touches() const { return touches_; }
  Vec2 mousePosition() const { return mouse_; }
  bool button(int b) const { return valid(b) && held_[static_cast<std::size_t>(b)]; }
  bool buttonDown(int b) const { return valid(b) && down_[static_cast<std::size_t>(b)]; }
  bool buttonUp(int b) const { return valid(b) && up_[static_cast<std::size_t>(b)]; }
  bool backKeyDown() const { return back_; }
  float wheel() const { return wheel_; }

 private:
  static bool valid(int b) { return b >= 0 && b < 3; }
  Touch* find(int fingerId);

  std::vector<Touch> touches_;
  // Fingers lifted in the frame they went down: they end at the next frame, so the press is seen.
  std::vector<int> liftedEarly_;
  Vec2 mouse_;
  std::array<bool, 3> held_{};
  std::array<bool, 3> down_{};
  std::array<bool, 3> up_{};
  bool back_ = false;
  float wheel_ = 0.0F;  // notches this frame
};

// The game's view of this frame's input (buttons: 0 primary, 1 secondary, 2 middle).
namespace Input {
InputState& state();
int touchCount();
// Touch `index` of this frame (0 .. touchCount() - 1); a default touch outside that range.
Touch getTouch(int index);
bool getMouseButtonDown(int button);
bool getMouseButton(int button);
bool getMouseButtonUp(int button);
// Mouse position in pixels, z = 0.
Vec3 mousePosition();
// Escape or the system back key was pressed in this frame.
bool backKeyDown();
// Notches the mouse wheel turned in this frame (positive: up, away from the player).
float mouseScrollDelta();
}  // namespace Input

}  // namespace platform
