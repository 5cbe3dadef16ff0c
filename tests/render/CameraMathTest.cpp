// Camera projection: screen pixels to world units and back, orthographic and perspective.
#include <gtest/gtest.h>

#include "platform/render/CameraMath.h"

namespace platform {
namespace {

void expectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3F) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3F) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3F) << what;
}

TEST(CameraMath, OrthographicScreenToWorld) {
  // A 1920-pixel-tall screen with orthographic size 480 shows 960 units: 2 pixels per unit.
  CameraView view{.position = {10.0F, -5.0F, -10.0F}, .orthographic = true, .orthographicSize = 480.0F,
                  .pixelWidth = 1080.0F, .pixelHeight = 1920.0F};
  Vec3 a = view.screenToWorld({0.0F, 0.0F, 0.0F});
  Vec3 b = view.screenToWorld({100.0F, 100.0F, 0.0F});
  EXPECT_NEAR(b.x - a.x, 50.0F, 1e-3F);
  EXPECT_NEAR(b.y - a.y, 50.0F, 1e-3F);

  struct Case {
    const char* name;
    Vec3 screen;
    Vec3 world;
  };
  const Case cases[] = {
      {"centre is the camera", {540.0F, 960.0F, 10.0F}, {10.0F, -5.0F, 0.0F}},
      {"bottom-left corner", {0.0F, 0.0F, 10.0F}, {10.0F - 270.0F, -5.0F - 480.0F, 0.0F}},
      {"top-right corner, y grows upwards", {1080.0F, 1920.0F, 10.0F}, {280.0F, 475.0F, 0.0F}},
  };
  for (const Case& c : cases) {
    expectNear(view.screenToWorld(c.screen), c.world, c.name);
    expectNear(view.worldToScreen(c.world), c.screen, c.name);
  }
}

TEST(CameraMath, PerspectiveShrinksWithDistance) {
  // 90 degrees: at distance d the visible half height is d.
  CameraView view{.position = {0.0F, 0.0F, -10.0F}, .orthographic = false, .fieldOfView = 90.0F,
                  .pixelWidth = 200.0F, .pixelHeight = 100.0F};
  expectNear(view.screenToWorld({100.0F, 100.0F, 10.0F}), {0.0F, 10.0F, 0.0F}, "top edge at 10 units");
  expectNear(view.screenToWorld({200.0F, 50.0F, 20.0F}), {40.0F, 0.0F, 10.0F}, "right edge at 20 units");
  expectNear(view.worldToScreen({5.0F, -5.0F, 0.0F}), {125.0F, 25.0F, 10.0F}, "a point in front");
}

}  // namespace
}  // namespace platform
