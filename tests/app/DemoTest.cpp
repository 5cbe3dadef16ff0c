// The demo scene run headless as `tintaro --headless` runs it: the face drawn where the camera
// puts it, and a scripted mouse drag that moves it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/app/App.h"
#include "support/TempDir.h"
#include "platform/app/Demo.h"
#include "platform/base/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/DrawPass.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Screen.h"
#include "support/ResourceSwap.h"
#include "util/VelCamera.h"

namespace platform {
namespace {

constexpr Color32 kBackground{0x2B, 0x3A, 0x55, 255};
constexpr Color32 kSkin{255, 204, 51, 255};

class Demo : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderComponents();
    registerDemoComponents();
    registerCameraHelpers();
    Engine::reset();
  }
  void TearDown() override {
    Engine::reset();
    Input::state() = InputState();
    setScreenSize(1080, 1920);
  }

  // Runs the scene for `frames` fixed frames on a 1080 x 1920 screen and returns the last frame.
  TextureRef run(int frames, InputScript script = {}) {
    auto backend = HeadlessBackend::create(1080, 1920, std::move(script));
    EXPECT_TRUE(backend);
    if (!backend) return nullptr;
    EXPECT_TRUE(SceneManager::loadScene("Demo"));
    RunOptions options;
    options.frames = frames;
    options.fixedStep = Time::kFixedDeltaTime;
    options.screenshotDir = dir_.string();
    FrameHooks hooks{[](float dt) { Engine::step(dt); }, [](RenderDevice& device) { drawFrame(device); }};
    EXPECT_EQ(App::run(*backend, options, hooks), 0);
    std::ifstream file(App::framePath(dir_.string(), frames - 1), std::ios::binary);
    Bytes png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decodePng(png);
  }

  testing_support::ResourceSwap<FolderResources> assets_{TINTARO_SOURCE_DIR "/assets"};  // the sources' assets
  testing_support::TempDir scratch_{"tintaro-demo"};
  std::filesystem::path dir_ = scratch_.path() / "shots";
};

TEST_F(Demo, HeadlessRunDrawsTheFaceWhereTheCameraPutsIt) {
  TextureRef frame = run(3);
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->width(), 1080);
  ASSERT_EQ(frame->height(), 1920);
  // The camera keeps 48 units across 1080 pixels (22.5 pixels per unit); the 32-unit face sits
  // at the centre, so it spans x 180..900 and y 600..1320.
  EXPECT_EQ(frame->pixel(540, 900), kSkin);             // the middle of the face
  EXPECT_EQ(frame->pixel(540 + 250, 960), kSkin);       // inside, to the right of the nose
  EXPECT_EQ(frame->pixel(170, 960), kBackground);       // just left of the face
  EXPECT_EQ(frame->pixel(540, 1330), kBackground);      // just above it
  EXPECT_EQ(frame->pixel(10, 10), kBackground);
  // An eye: ink in the upper half, 0.35 radii left of the centre and 0.3 up.
  Color32 eye = frame->pixel(540 - 126, 960 + 108);
  EXPECT_LT(eye.r, 100);
}

TEST_F(Demo, ScriptedDragMovesTheFace) {
  InputScript script;
  // Press on the face, move 225 pixels right and 90 down over 10 frames, release.
  script.drag(2, {540.0F, 960.0F}, 12, {765.0F, 870.0F});
  // A press off the face does not move it.
  script.drag(15, {40.0F, 40.0F}, 20, {400.0F, 400.0F});
  TextureRef frame = run(24, std::move(script));
  ASSERT_TRUE(frame);
  GameObject* face = GameObject::find("Face");
  ASSERT_NE(face, nullptr);
  EXPECT_NEAR(face->position().x, 10.0F, 1e-3F);  // 225 pixels / 22.5
  EXPECT_NEAR(face->position().y, -4.0F, 1e-3F);
  // The face now spans x 405..1125: its old left part shows the background.
  EXPECT_EQ(frame->pixel(300, 870), kBackground);
  EXPECT_EQ(frame->pixel(765, 810), kSkin);
}

}  // namespace
}  // namespace platform
