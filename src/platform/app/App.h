// The frame loop: each frame reads input, steps the game by the frame's time, draws, and
// presents, until the window closes, the game quits, or (headless) the frame count is reached.
#pragma once

#include <functional>
#include <string>

#include "platform/app/Backend.h"

namespace platform {

struct RunOptions {
  // Frames to run; 0 or less runs until the window closes or the game quits.
  int frames = 0;
  // Fixed time step in seconds; 0 uses the real time between frames (clamped to maxStep).
  float fixedStep = 0.0F;
  float maxStep = 0.1F;
  // Folder for PNG frames ("" for none): the last frame is always written, and every
  // `screenshotEvery`-th frame when that is above 0. Files are named frame-00042.png.
  std::string screenshotDir;
  int screenshotEvery = 0;
};

struct FrameHooks {
  std::function<void(float dt)> step;           // the engine's frame step, dt in seconds
  std::function<void(RenderDevice&)> draw;      // draws the frame (clear included)
};

namespace App {

// Runs the loop; returns the process exit code (0, or 1 when a screenshot could not be written).
int run(Backend& backend, const RunOptions& options, const FrameHooks& hooks);
// The frame counter of the running loop (0 for the first frame).
int frameCount();
// Path of a numbered frame file in `dir`.
std::string framePath(const std::string& dir, int frame);

}  // namespace App

}  // namespace platform
