// The effects gallery scene run headless: it loads, and every effect shows on screen as it should
// compared with the plain face beside it. With TINTARO_EFFECT_SHOTS set to a folder, the frame is
// also written there as effects-gallery.png for looking at.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "EffectsTestSupport.h"
#include "platform/app/Backend.h"
#include "platform/app/Demo.h"
#include "platform/base/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/DrawPass.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Screen.h"
#include "support/ResourceSwap.h"

namespace effectstest {
namespace {

using namespace platform;

constexpr int kScreenW = 720;
constexpr int kScreenH = 960;
// The camera shows 800 world units over 960 pixels.
constexpr float kPixelsPerUnit = 1.2F;
constexpr Color32 kBackground{0x20, 0x26, 0x3A, 255};

class Gallery : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    registerRenderComponents();
    registerDemoComponents();
    registerEffectComponents();
  }
  void TearDown() override {
    EffectsTest::TearDown();
    setScreenSize(1080, 1920);
  }

  // Counts the pixels of the 200 x 200 unit panel around world (x, y) that are not background,
  // and those that differ from the plain panel's.
  struct Panel {
    int covered = 0;
    int differing = 0;
  };
  static Panel panel(const Texture& screen, Vec2 centre, Vec2 plainCentre) {
    Panel out;
    const int half = static_cast<int>(100.0F * kPixelsPerUnit);
    auto toScreen = [](Vec2 world) {
      return Vec2{kScreenW * 0.5F + world.x * kPixelsPerUnit, kScreenH * 0.5F + world.y * kPixelsPerUnit};
    };
    Vec2 c = toScreen(centre);
    Vec2 p = toScreen(plainCentre);
    for (int dy = -half; dy < half; ++dy) {
      for (int dx = -half; dx < half; ++dx) {
        Color32 here = screen.pixel(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy);
        Color32 there = screen.pixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
        out.covered += here == kBackground ? 0 : 1;
        out.differing += here == there ? 0 : 1;
      }
    }
    return out;
  }

 private:
  testing_support::ResourceSwap<FolderResources> assets_{TINTARO_SOURCE_DIR "/assets"};  // the sources' assets
};

TEST_F(Gallery, EveryEffectShowsMidWayBesideThePlainFace) {
  auto backend = HeadlessBackend::create(kScreenW, kScreenH);
  ASSERT_TRUE(backend);
  ASSERT_TRUE(SceneManager::loadScene("EffectsGallery"));
  // A third of a second: the reflection is mid-sweep, the teleport lines have scrolled.
  for (int frame = 0; frame < 20; ++frame) {
    Engine::step(Time::kFixedDeltaTime);
    drawFrame(backend->device());
  }
  TextureRef screen = captureScreen(backend->device());
  ASSERT_TRUE(screen);
  if (const char* folder = std::getenv("TINTARO_EFFECT_SHOTS")) {
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(saveScreenshot(backend->device(), (std::filesystem::path(folder) / "effects-gallery.png").string()));
    // Each panel's own drawn texture, three times enlarged, for a close look.
    GameObject* panels = GameObject::find("Effects");
    for (std::size_t i = 0; panels != nullptr && i < panels->childCount(); ++i) {
      const SpriteRef& sprite = panels->child(i)->getComponent<SpriteRenderer>()->sprite();
      TextureRef copy = Texture::create(sprite->texture->width(), sprite->texture->height());
      copy->setPixels32(sprite->texture->pixels32());
      copy->resample(copy->width() * 3, copy->height() * 3);
      EXPECT_TRUE(savePng(*copy, (std::filesystem::path(folder) / (panels->child(i)->name() + ".png")).string()));
    }
  }
  EXPECT_TRUE(errors_.empty()) << errors_.front();

  const Vec2 plainAt{-150.0F, 270.0F};
  Panel face = panel(*screen, plainAt, plainAt);
  ASSERT_GT(face.covered, 10000);  // the 128-unit face is about 154 pixels across
  struct Look {
    const char* name;
    Vec2 at;
    float minShare;  // covered pixels against the plain face's
    float maxShare;
  };
  const Look looks[] = {
      {"dissolve", {150.0F, 270.0F}, 0.35F, 0.85F},
      {"teleport-in", {-150.0F, 90.0F}, 0.6F, 1.0F},
      {"rainbow", {150.0F, 90.0F}, 1.0F, 1.0F},
      {"reflection", {-150.0F, -90.0F}, 1.0F, 1.0F},
      {"outline", {150.0F, -90.0F}, 1.1F, 1.6F},
      {"pixel-die", {-150.0F, -270.0F}, 0.3F, 1.0F},
      {"rainbow and reflection", {150.0F, -270.0F}, 1.0F, 1.0F},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    Panel shown = panel(*screen, look.at, plainAt);
    float share = static_cast<float>(shown.covered) / static_cast<float>(face.covered);
    EXPECT_GE(share, look.minShare - 0.01F);
    EXPECT_LE(share, look.maxShare + 0.01F);
    // Every effect changes a good part of the face.
    EXPECT_GT(shown.differing, face.covered / 20);
  }
}

}  // namespace
}  // namespace effectstest
