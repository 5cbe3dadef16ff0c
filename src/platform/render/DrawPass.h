// Drawing one frame: every active camera in depth order draws the world sprite renderers it
// sees, then the UI pass (set by the UI kit) draws over the world. Work asked to run once the
// frame is drawn (screen captures) runs right after.
#pragma once

#include <functional>

#include "platform/render/RenderDevice.h"

namespace platform {

// Runs `action` once, after the current frame has been drawn and before it is presented.
void callAfterDraw(std::function<void()> action);
// Runs (and forgets) the actions queued so far; the frame loop calls it after drawing.
void runAfterDraw();

}  // namespace platform
