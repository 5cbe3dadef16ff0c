// Actions waiting for the end of the frame's drawing.
#include <vector>

#include "platform/render/DrawPass.h"

namespace platform {

namespace {
std::vector<std::function<void()>>& pending() {
  static std::vector<std::function<void()>> actions;
  return actions;
}
}  // namespace

void callAfterDraw(std::function<void()> action) { pending().push_back(std::move(action)); }

void runAfterDraw() {
  // Actions queued while these run wait for the next frame.
  std::vector<std::function<void()>> now;
  now.swap(pending());
  for (auto& action : now) action();
}

}  // namespace platform
