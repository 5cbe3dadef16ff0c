// The screen size shared by cameras, input and the UI fit.
#include "platform/render/Screen.h"

namespace platform {

namespace {
int gWidth = 1080;
int gHeight = 1920;
}  // namespace

int screenWidth() { return gWidth; }
int screenHeight() { return gHeight; }
void setScreenSize(int width, int height) {
  if (width < 1 || height < 1) return;
  gWidth = width;
  gHeight = height;
}

}  // namespace platform
