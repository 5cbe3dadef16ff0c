// The frame loop shared by the window and the headless runs.
#include "platform/app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/app/Application.h"
#include "platform/base/Log.h"
#include "platform/render/DrawPass.h"

namespace platform::App {

namespace {
// Drives each frame in a fixed order: input, step, draw, after-draw work, optional screenshot,
// present. The counter lives outside run() so that frameCount() can report it, and it keeps its
// last value once the loop ends.
int gFrame = 0;

bool wantShot(const RunOptions& options, int frame, bool last) {
  if (options.screenshotDir.empty()) return false;
  if (last) return true;
  // Counts from one: with screenshotEvery = 10, frames 9, 19 and 29 are written.
  return options.screenshotEvery > 0 && (frame + 1) % options.screenshotEvery == 0;
}
}  // namespace

int frameCount() { return gFrame; }

std::string framePath(const std::string& dir, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", frame);
  return (std::filesystem::path(dir) / name).string();
}

int run(Backend& backend, const RunOptions& options, const FrameHooks& hooks) {
  if (!options.screenshotDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.screenshotDir, error);
    if (error) {
      logError("cannot make the screenshot folder '", options.screenshotDir, "': ", error.message());
      return 1;
    }
  }
  int status = 0;
  auto last = std::chrono::steady_clock::now();
  InputState& input = Input::state();
  for (gFrame = 0; options.frames <= 0 || gFrame < options.frames; ++gFrame) {
    input.beginFrame();
    // Closing the window leaves at once, so no last-frame screenshot is written in that case.
    if (!backend.pollEvents(gFrame, input)) break;

    float dt = options.fixedStep;
    if (dt <= 0.0F) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      // A stall of 2 seconds advances the game by only 0.1 with the default maxStep.
      dt = std::clamp(dt, 0.0F, options.maxStep);
      last = now;
    }
    if (hooks.step) hooks.step(dt);
    if (hooks.draw) hooks.draw(backend.device());
    runAfterDraw();

    // Evaluated after step and draw, so a quit requested there still makes this the last frame and
    // gets its screenshot.
    bool lastFrame = Application::quitRequested() || (options.frames > 0 && gFrame + 1 == options.frames);
    // Must come before present(), after which SDL does not guarantee the back buffer's contents. A
    // failed write changes the exit code but does not stop the run.
    if (wantShot(options, gFrame, lastFrame) && !saveScreenshot(backend.device(), framePath(options.screenshotDir, gFrame))) {
      status = 1;
    }
    backend.present();
    if (Application::quitRequested()) break;
  }
  Application::notifySuspend();
  return status;
}

}  // namespace platform::App
