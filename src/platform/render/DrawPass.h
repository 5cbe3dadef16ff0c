// Drawing one frame: every active camera in depth order draws the world sprite renderers it
// sees, then the UI pass (set by the UI kit) draws over the world. Work asked to run once the
// frame is drawn (screen captures) runs right after.
#pragma once

#include <functional>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace platform {

// Runs `action` once, after the current frame has been drawn and before it is presented.
void callAfterDraw(std::function<void()> action);
// Runs (and forgets) the actions queued so far; the frame loop calls it after drawing.
void runAfterDraw();

}  // namespace platform

namespace platform {

class Camera;
class SpriteRenderer;

// Draws the world: each active camera in depth order clears as it says and draws every active,
// enabled sprite renderer on a layer it sees, by sorting order and then tree order; then the UI
// pass runs. Without a camera the screen is cleared to black. Allocates nothing in a steady frame.
void drawFrame(RenderDevice& device);
// Draws one camera's view of the given renderers (already in drawing order).
void drawCamera(RenderDevice& device, const Camera& camera, const std::vector<SpriteRenderer*>& renderers);

// The pass drawn after the world (the UI kit sets it); an empty function removes it.
void setUiPass(std::function<void(RenderDevice&)> pass);

}  // namespace platform
