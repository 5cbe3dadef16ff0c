// The camera helpers: fixed visible width with a pinned anchor, screen capture after five
// frames, one-finger panning and two-finger zoom.
#include <gtest/gtest.h>

#include "platform/app/Backend.h"
#include "platform/app/Input.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawPass.h"
#include "platform/render/Screen.h"
#include "util/VelCamera.h"
#include "util/VelCameraCapture.h"
#include "util/VelCameraMove.h"
#include "util/VelCameraZoom.h"

namespace {

using platform::Camera;
using platform::GameObject;
using platform::Input::state;
using platform::Vec2;
using platform::Vec3;

class CameraHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::setScreenSize(1080, 1920);
    state().beginFrame();
  }
  void TearDown() override {
    platform::Engine::reset();
    platform::setScreenSize(1080, 1920);
    state() = platform::InputState();
  }
  static Camera* makeCamera(Vec3 position, float size) {
    GameObject* object = GameObject::create("Main Camera");
    object->setLocalPosition(position);
    auto* camera = object->addComponent<Camera>();
    camera->setOrthographicSize(size);
    return camera;
  }
  // One frame: input first (events added by `feed`), then the frame step.
  template <typename F>
  static void frame(F feed) {
    state().beginFrame();
    feed(state());
    platform::Engine::step(1.0F / 60.0F);
  }
  static void frame() {
    frame([](platform::InputState&) {});
  }
};

TEST_F(CameraHelpers, VelCameraKeepsTheVisibleWidthAndPinsTheAnchor) {
  Camera* camera = makeCamera({0.0F, 0.0F, -10.0F}, 5.0F);
  GameObject* anchor = GameObject::create("Anchor");
  anchor->setLocalPosition({2.0F, 3.0F, 0.0F});
  auto* helper = camera->gameObject().addComponent<VelCamera>();
  helper->trans_OrthoZoomTarget = anchor->ref();

  frame();
  // 1080 x 1920 with the default target 4: size 4 x (1920 / 1080) x 2, visible width 16 units.
  EXPECT_NEAR(camera->orthographicSize(), 14.2222F, 1e-3F);
  EXPECT_TRUE(helper->mbln_SettingAnchor);
  Vec3 anchorScreen = helper->mvec_AnchorScreen;
  EXPECT_NEAR(anchorScreen.x, 540.0F + 2.0F * 67.5F, 1e-2F);
  EXPECT_NEAR(anchorScreen.y, 960.0F + 3.0F * 67.5F, 1e-2F);
  EXPECT_EQ(camera->gameObject().position(), (Vec3{0.0F, 0.0F, -10.0F}));  // nothing to correct yet

  // Unchanged screen and target: nothing is applied again (a size set by hand stays).
  camera->setOrthographicSize(3.0F);
  frame();
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 3.0F);

  // A square screen: size 8, and the camera moves so the anchor keeps its first screen position.
  platform::setScreenSize(1080, 1080);
  frame();
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 8.0F);
  Vec3 now = camera->worldToScreenPoint(anchor->position());
  EXPECT_NEAR(now.x, anchorScreen.x, 0.5F);
  EXPECT_NEAR(now.y, anchorScreen.y, 0.5F);
  EXPECT_EQ(helper->getCameraOrigin(), camera->gameObject().position());
  EXPECT_EQ(helper->mvec_AnchorScreen, anchorScreen);  // taken once only

  // A new target re-applies too.
  helper->mf_OrthoSizeTarget = 2.0F;
  frame();
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 4.0F);
}

// Answers the capture's command and counts the calls.
class CaptureReceiver : public platform::Component {
 public:
  CaptureReceiver() { answer("cmd_Captured", &CaptureReceiver::cmd_Captured); }
  void cmd_Captured() { ++calls; }
  int calls = 0;
};

TEST_F(CameraHelpers, VelCameraCaptureCopiesTheScreenOnTheFifthFrame) {
  auto backend = platform::HeadlessBackend::create(40, 40);
  ASSERT_TRUE(backend);
  GameObject* object = GameObject::create("Capture");
  auto* capture = object->addComponent<VelCameraCapture>();
  auto* receiver = GameObject::create("Receiver")->addComponent<CaptureReceiver>();

  // Each frame paints the screen a new shade, so the copy shows which frame it came from.
  int frameNumber = 0;
  auto runFrame = [&] {
    frame();
    ++frameNumber;
    backend->device().clear(platform::Color::fromBytes(frameNumber * 10, 0, 0));
    platform::runAfterDraw();
  };

  capture->Capture(0, 0, 8, 8, &receiver->gameObject(), "cmd_Captured");
  platform::TextureRef first = capture->GetTexture();
  runFrame();
  runFrame();
  // A second request before the copy replaces the first and waits five frames again.
  capture->Capture(4, 4, 10, 6, &receiver->gameObject(), "cmd_Captured");
  EXPECT_TRUE(first->isDestroyed());
  for (int i = 0; i < 4; ++i) runFrame();
  EXPECT_EQ(receiver->calls, 0);
  runFrame();  // the fifth frame after the request
  EXPECT_EQ(receiver->calls, 1);
  platform::TextureRef texture = capture->GetTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 10);
  EXPECT_EQ(texture->pixel(0, 0), (platform::Color32{70, 0, 0, 255}));  // drawn in frame 7
  EXPECT_EQ(texture->pixel(9, 5), (platform::Color32{70, 0, 0, 255}));
  for (int i = 0; i < 6; ++i) runFrame();
  EXPECT_EQ(receiver->calls, 1);  // once only

  capture->Clear();
  EXPECT_TRUE(texture->isDestroyed());
  EXPECT_FALSE(capture->GetTexture());
}

TEST_F(CameraHelpers, VelcameraMoveFollowsOneFingerOnly) {
  Camera* camera = makeCamera({0.0F, 0.0F, -10.0F}, 450.0F);  // 0.5 units per pixel of drag
  camera->gameObject().addComponent<VelcameraMove>();
  frame([](platform::InputState& s) { s.touchDown(0, {100.0F, 100.0F}); });
  frame([](platform::InputState& s) { s.touchMove(0, {120.0F, 90.0F}); });
  EXPECT_EQ(camera->gameObject().position(), (Vec3{-10.0F, 5.0F, -10.0F}));

  // Two fingers: no pan.
  frame([](platform::InputState& s) { s.touchDown(1, {300.0F, 300.0F}); });
  frame([](platform::InputState& s) {
    s.touchMove(0, {200.0F, 200.0F});
    s.touchMove(1, {400.0F, 400.0F});
  });
  EXPECT_EQ(camera->gameObject().position(), (Vec3{-10.0F, 5.0F, -10.0F}));
}

TEST_F(CameraHelpers, VelCameraZoomPinchesWithTwoFingersWithinLimits) {
  Camera* camera = makeCamera({0.0F, 0.0F, -10.0F}, 5.0F);
  auto* zoom = camera->gameObject().addComponent<VelCameraZoom>();
  zoom->orthoZoomSpeed = 0.01F;
  zoom->mf_OrthoZoomMin = 2.0F;
  zoom->mf_OrthoZoomMax = 6.0F;
  auto pinch = [&](int fingers, float from, float to) {
    frame([&](platform::InputState& s) {
      for (int f = 0; f < fingers; ++f) s.touchDown(f, {static_cast<float>(f) * from, 0.0F});
    });
    frame([&](platform::InputState& s) {
      for (int f = 0; f < fingers; ++f) s.touchMove(f, {static_cast<float>(f) * to, 0.0F});
    });
    frame([&](platform::InputState& s) {
      for (int f = 0; f < fingers; ++f) s.touchUp(f, {static_cast<float>(f) * to, 0.0F});
    });
  };
  struct Case {
    const char* name;
    int fingers;
    float from, to;  // finger spacing in pixels
    float size;      // orthographic size after
  };
  const Case cases[] = {
      {"closing by 50 pixels zooms out by 0.5", 2, 200.0F, 150.0F, 5.5F},
      {"opening zooms in", 2, 100.0F, 200.0F, 4.5F},
      {"one finger does nothing", 1, 100.0F, 400.0F, 4.5F},
      {"three fingers do nothing", 3, 100.0F, 400.0F, 4.5F},
      {"capped at the maximum", 2, 500.0F, 100.0F, 6.0F},
      {"held at the minimum", 2, 10.0F, 900.0F, 2.0F},
  };
  for (const Case& c : cases) {
    pinch(c.fingers, c.from, c.to);
    EXPECT_NEAR(camera->orthographicSize(), c.size, 1e-4F) << c.name;
  }

  camera->setOrthographic(false);
  camera->setFieldOfView(170.0F);
  pinch(2, 100.0F, 0.0F);  // closing by 100 pixels: +50 degrees, capped
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 179.9F);
  pinch(2, 0.0F, 1000.0F);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 0.1F);
}

}  // namespace
