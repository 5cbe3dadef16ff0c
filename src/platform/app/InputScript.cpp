// Reading and replaying scripted input.
#include "platform/app/InputScript.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

// Builds a table of input events keyed by frame, from code or from text, and replays it one frame
// at a time. load reads a file and passes its text to parse, which checks each line before storing
// its events; applyFrame later looks up a single frame and turns its events into InputState calls.
// Events of one frame replay in the order they were added, so line order matters within a frame
// but not between frames.
void InputScript::drag(int start, Vec2 from, int end, Vec2 to) {
  press(start, from);
  int steps = end - start;
  // Stops one short of the end because the release carries the final position. A drag from frame
  // 10 to 14 presses at 10, moves a quarter, half and three quarters of the way at 11, 12 and 13,
  // and releases at 14.
  for (int i = 1; i < steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    move(start + i, from + (to - from) * t);
  }
  // When end is not after start the loop adds no moves and the release falls on start + 1, keeping
  // it out of the press's frame.
  release(std::max(end, start + 1), to);
}

std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& what, std::string& error) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& reason) {
    error = what + ":" + std::to_string(number) + ": " + reason;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Cut before any word is read, so a line holding only a comment counts as blank yet still
    // advances the line number used in errors.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    int frame = 0;
    std::string verb;
    if (!(words >> frame)) {
      // Reading the number fails on blank lines too, so those are told apart here; the carriage
      // return is listed because files with CRLF endings leave one on each line.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      return fail("a line starts with its frame number");
    }
    if (frame < 0) return fail("frame numbers start at 0");
    if (frame > kMaxFrame) return fail("frame " + std::to_string(frame) + " is past the last frame a script may use (" + std::to_string(kMaxFrame) + ")");
    if (!(words >> verb)) return fail("missing event after the frame number");
    Vec2 p;
    if (verb == "press" || verb == "move" || verb == "release") {
      if (!(words >> p.x >> p.y)) return fail(verb + " takes x y");
      Kind kind = verb == "press" ? Kind::Press : verb == "move" ? Kind::Move : Kind::Release;
      script.add(frame, {kind, p});
    } else if (verb == "drag") {
      int end = 0;
      Vec2 to;
      if (!(words >> p.x >> p.y >> end >> to.x >> to.y)) return fail("drag takes x0 y0 frame2 x1 y1");
      if (end <= frame) return fail("drag must end after the frame it starts");
      // The checks above ensure 0 <= frame < end, so this subtraction cannot overflow. The length
      // is limited because a drag stores an event for every frame it spans.
      if (end - frame > kMaxDragFrames) return fail("a drag lasts at most " + std::to_string(kMaxDragFrames) + " frames");
      if (end > kMaxFrame) return fail("drag ends past the last frame a script may use (" + std::to_string(kMaxFrame) + ")");
      script.drag(frame, p, end, to);
    } else if (verb == "touch-down" || verb == "touch-move" || verb == "touch-up") {
      int finger = 0;
      if (!(words >> finger >> p.x >> p.y)) return fail(verb + " takes finger x y");
      Kind kind = verb == "touch-down" ? Kind::TouchDown : verb == "touch-move" ? Kind::TouchMove : Kind::TouchUp;
      script.add(frame, {kind, p, finger});
    } else if (verb == "back") {
      script.back(frame);
    } else if (verb == "wheel") {
      float notches = 0.0F;
      if (!(words >> p.x >> p.y >> notches)) return fail("wheel takes x y notches");
      script.wheel(frame, p, notches);
    } else {
      return fail("unknown event '" + verb + "'");
    }
    std::string extra;
    // Leftover words reject the whole script: events gathered so far are in a local object and are
    // dropped with it.
    if (words >> extra) return fail("unexpected '" + extra + "' at the end of the line");
  }
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
  std::error_code status;
  if (!std::filesystem::is_regular_file(path, status)) {
    error = "'" + path + "' is not a file" + (status ? ": " + status.message() : std::string());
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  // One byte more than the limit, so a file of exactly 4194304 bytes can be told from a larger one
  // without reading the rest.
  std::string text(kMaxFileBytes + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the eof and fail bits, so testing fail() here would reject
  // files within the limit.
  if (file.bad()) {
    error = "cannot read '" + path + "'";
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > kMaxFileBytes) {
    error = "'" + path + "' is larger than " + std::to_string(kMaxFileBytes) + " bytes; a script is one event a line";
    return std::nullopt;
  }
  return parse(text, path, error);
}

void InputScript::applyFrame(int frame, InputState& input) const {
  auto found = events_.find(frame);
  // A frame without events leaves the input as it is: a button pressed earlier stays held until
  // its release is replayed.
  if (found == events_.end()) return;
  for (const Event& e : found->second) {
    switch (e.kind) {
      case Kind::Press: input.mouseDown(0, e.position); break;
      case Kind::Move: input.mouseMove(e.position); break;
      case Kind::Release: input.mouseUp(0, e.position); break;
      case Kind::TouchDown: input.touchDown(e.finger, e.position); break;
      case Kind::TouchMove: input.touchMove(e.finger, e.position); break;
      case Kind::TouchUp: input.touchUp(e.finger, e.position); break;
      case Kind::Back: input.backKey(); break;
      case Kind::Wheel: input.mouseWheel(e.notches, e.position); break;
    }
  }
}

}  // namespace platform
