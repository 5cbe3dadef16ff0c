// The screen the game draws on: its drawable size in pixels, kept by the backend each frame.
#pragma once

namespace platform {

// Drawable size in pixels (HiDPI: real pixels, not window points). 1080 x 1920 until a backend
// sets it, so scene code run without a backend sees the game's reference portrait screen.
int screenWidth();
int screenHeight();
void setScreenSize(int width, int height);

}  // namespace platform
