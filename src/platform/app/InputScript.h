// Scripted input for headless runs: presses, moves and releases at given frames, written in
// code or read from a small text file, one event a line:
//   <frame> press <x> <y>        primary mouse button down at (x, y) pixels, origin bottom-left
//   <frame> move <x> <y>         mouse moves to (x, y)
//   <frame> release <x> <y>      primary button up at (x, y)
//   <frame> drag <x0> <y0> <frame2> <x1> <y1>   press, a straight move on every frame, release
//   <frame> touch-down|touch-move|touch-up <finger> <x> <y>
//   <frame> back                 the back key
//   <frame> wheel <x> <y> <n>    the mouse wheel turned n notches (positive: up) over (x, y)
// Frames count from 0, the first frame the loop runs. "#" starts a comment.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Input.h"

namespace platform {

class InputScript {
 public:
  enum class Kind { Press, Move, Release, TouchDown, TouchMove, TouchUp, Back, Wheel };
  struct Event {
    Kind kind;
    Vec2 position;
    int finger = 0;
    float notches = 0.0F;
  };

  void press(int frame, Vec2 position) { add(frame, {Kind::Press, position}); }
  void move(int frame, Vec2 position) { add(frame, {Kind::Move, position}); }
  void release(int frame, Vec2 position) { add(frame, {Kind::Release, position}); }
  // Press at `from` on `start`, move in a straight line one step per frame, release on `end`.
  void drag(int start, Vec2 from, int end, Vec2 to);
  void touch(int frame, Kind kind, int finger, Vec2 position) { add(frame, {kind, position, finger}); }
  void back(int frame) { add(frame, {Kind::Back, {}}); }
  void wheel(int frame, Vec2 position, float notches) { add(frame, {Kind::Wheel, position, 0, notches}); }

  // Limits that keep a mistyped script from taking all memory: the last frame an event may name
  // (about 4.6 hours at 60 frames a second), the longest drag, and the size of a script file.
  static constexpr int kMaxFrame = 1000000;
  static constexpr int kMaxDragFrames = 36000;
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

  // Parses the text form; on a bad line sets `error` to "<what>:<line>: <reason>" and returns
  // nothing.
  static std::optional<InputScript> parse(const std::string& text, const std::string& what, std::string& error);
  // Reads and parses the script file at `path`; nothing, with `error` naming the file, when it is
  // not a regular file, is larger than kMaxFileBytes, cannot be read or does not parse.
  static std::optional<InputScript> load(const std::string& path, std::string& error);

  // Feeds the events of `frame` into `input` (after its beginFrame).
  void applyFrame(int frame, InputState& input) const;
  bool empty() const { return events_.empty(); }
  // The last frame with an event, or -1.
  int lastFrame() const { return events_.empty() ? -1 : events_.rbegin()->first; }

 private:
  void add(int frame, Event event) { events_[frame].push_back(event); }
  std::map<int, std::vector<Event>> events_;
};

}  // namespace platform
