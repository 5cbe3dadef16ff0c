// A window larger than the display's usable area opens scaled down to fit it, keeping its shape.
#include <gtest/gtest.h>

#include "platform/app/Backend.h"

namespace {

TEST(WindowFit, LargerWindowsShrinkWholeSmallerOnesStay) {
  struct Case {
    int w, h, areaW, areaH, fitW, fitH;
  };
  const Case cases[] = {
      {540, 960, 1280, 976, 540, 960},     // fits: unchanged
      {720, 1280, 1280, 976, 549, 976},    // too tall: the height fits, the shape stays
      {2000, 900, 1280, 976, 1280, 576},   // too wide
      {400, 900, 0, 0, 400, 900},          // no area known: unchanged
      {1080, 1920, 1080, 1920, 1080, 1920},  // exactly the area
  };
  for (const Case& c : cases) {
    const platform::WindowSize got = platform::fitWindowToArea(c.w, c.h, c.areaW, c.areaH);
    EXPECT_EQ(got.width, c.fitW) << c.w << "x" << c.h;
    EXPECT_EQ(got.height, c.fitH) << c.w << "x" << c.h;
  }
}

}  // namespace
