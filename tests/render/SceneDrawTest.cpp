// Cameras and sprite renderers in a scene: projection from the camera's object, the main camera,
// draw order (camera depth, sorting order, tree order), layers, tints, texture offsets, bounds.
#include <gtest/gtest.h>

#include "platform/app/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawPass.h"
#include "platform/render/SceneBackdrop.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

class SceneDraw : public ::testing::Test {
 protected:
  void SetUp() override { Engine::reset(); }
  void TearDown() override {
    Engine::reset();
    setScreenSize(1080, 1920);
  }

  // A camera object at `position` (z -10) with an orthographic size.
  static Camera* camera(const char* name, Vec3 position, float size, float depth = 0.0F) {
    GameObject* object = GameObject::create(name);
    object->setLocalPosition(position);
    auto* cam = object->addComponent<Camera>();
    cam->setOrthographicSize(size);
    cam->setDepth(depth);
    cam->setBackgroundColor(Color::black());
    return cam;
  }

  // A one-colour sprite of w x h world units (1 pixel per unit) at `position`.
  static SpriteRenderer* block(const char* name, Color32 colour, Vec3 position, float w, float h,
                               GameObject* parent = nullptr) {
    GameObject* object = GameObject::create(name, parent);
    object->setLocalPosition(position);
    auto* renderer = object->addComponent<SpriteRenderer>();
    TextureRef texture = Texture::create(static_cast<int>(w), static_cast<int>(h));
    texture->setPixels32(std::vector<Color32>(static_cast<std::size_t>(w * h), colour));
    texture->apply();
    renderer->setSprite(Sprite::create(texture, {0, 0, w, h}, {0.5F, 0.5F}, 1.0F));
    return renderer;
  }
};

TEST_F(SceneDraw, CameraConvertsByItsObjectsPosition) {
  setScreenSize(1080, 1920);
  Camera* cam = camera("Game Camera", {3.0F, 4.0F, -10.0F}, 480.0F);
  // 100 pixels on a 1920-pixel-tall screen with size 480 are 50 world units.
  Vec3 a = cam->screenToWorldPoint({0.0F, 0.0F, 10.0F});
  Vec3 b = cam->screenToWorldPoint({100.0F, 100.0F, 10.0F});
  EXPECT_FLOAT_EQ(b.x - a.x, 50.0F);
  EXPECT_FLOAT_EQ(b.y - a.y, 50.0F);
  Vec3 centre = cam->worldToScreenPoint({3.0F, 4.0F, 0.0F});
  EXPECT_FLOAT_EQ(centre.x, 540.0F);
  EXPECT_FLOAT_EQ(centre.y, 960.0F);
  // Moving the object moves the view.
  cam->gameObject().setLocalPosition({13.0F, 4.0F, -10.0F});
  EXPECT_FLOAT_EQ(cam->worldToScreenPoint({3.0F, 4.0F, 0.0F}).x, 520.0F);
}

TEST_F(SceneDraw, MainCameraIsTheMarkedOneElseTheLowestDepth) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = camera("UI Camera", {}, 5.0F, 5.0F);
  Camera* world = camera("Game Camera", {}, 5.0F, -1.0F);
  EXPECT_EQ(Camera::main(), world);
  ui->setMain(true);
  EXPECT_EQ(Camera::main(), ui);
  ui->gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), world);
}

TEST_F(SceneDraw, DrawsBySortingOrderThenTreeOrderThenCameraDepth) {
  auto backend = HeadlessBackend::create(100, 200);
  ASSERT_TRUE(backend);
  // Size 10 on a 200-pixel-tall screen: 10 pixels per unit, the origin at pixel (50, 100).
  camera("Game Camera", {0.0F, 0.0F, -10.0F}, 10.0F);
  SpriteRenderer* red = block("red", kRed, {0, 0, 0}, 4, 4);
  block("green", kGreen, {2, 0, 0}, 4, 4);  // later in the tree: over red
  SpriteRenderer* blue = block("blue", kBlue, {0, 4, 0}, 4, 4);
  red->setSortingOrder(1);                                          // ...unless red sorts higher
  SpriteRenderer* hidden = block("hidden", kGreen, {0, -6, 0}, 2, 2);
  hidden->gameObject().setActive(false);
  SpriteRenderer* off = block("off", kGreen, {-3, -6, 0}, 2, 2);
  off->setEnabled(false);

  drawFrame(backend->device());
  auto px = [&](int x, int y) { return backend->device().readPixels(x, y, 1, 1)[0]; };
  EXPECT_EQ(px(50 + 5, 100), kRed);    // the overlap: red's sorting order wins
  EXPECT_EQ(px(50 + 35, 100), kGreen); // green alone
  EXPECT_EQ(px(50, 100 + 45), kBlue);  // 4.5 units up
  EXPECT_EQ(px(50, 100 - 60), kBlack); // inactive object
  EXPECT_EQ(px(50 - 30, 100 - 60), kBlack);  // disabled renderer
  EXPECT_EQ(px(5, 5), kBlack);         // the camera's background

  red->setSortingOrder(0);
  drawFrame(backend->device());
  EXPECT_EQ(px(50 + 5, 100), kGreen);  // equal orders: tree order

  // A second camera of higher depth that only sees the "UI" layer draws over the first.
  Camera* overlay = camera("UI Camera", {0.0F, 0.0F, -10.0F}, 10.0F, 1.0F);
  overlay->setClearFlags(ClearFlags::DepthOnly);
  overlay->setCullingMask(1U << layerByName("UI"));
  blue->gameObject().setLayer("UI");
  blue->gameObject().setLocalPosition({0, 0, 0});
  drawFrame(backend->device());
  EXPECT_EQ(px(50 + 5, 100), kBlue);
  EXPECT_EQ(px(50 + 35, 100), kGreen);
}

TEST_F(SceneDraw, TintsScalesAndOffsetsTheTexture) {
  auto backend = HeadlessBackend::create(100, 100);
  ASSERT_TRUE(backend);
  camera("Game Camera", {0.0F, 0.0F, -10.0F}, 5.0F);  // 10 pixels per unit
  // A 2 x 1 sheet: left cell red, right cell blue; the sprite is the whole sheet.
  GameObject* object = GameObject::create("sheet");
  auto* renderer = object->addComponent<SpriteRenderer>();
  TextureRef sheet = Texture::create(2, 1);
  sheet->setFilterMode(FilterMode::Point);
  sheet->setPixels32({kRed, kBlue});
  sheet->apply();
  renderer->setSprite(Sprite::create(sheet, {0, 0, 2, 1}, {0.5F, 0.5F}, 1.0F));
  object->setLocalScale({2.0F, 2.0F, 1.0F});  // 4 x 2 units: pixels 30..70 by 40..60
  auto px = [&](int x, int y) { return backend->device().readPixels(x, y, 1, 1)[0]; };

  drawFrame(backend->device());
  EXPECT_EQ(px(35, 50), kRed);
  EXPECT_EQ(px(65, 50), kBlue);
  EXPECT_EQ(px(25, 50), kBlack);

  // Half the sheet at an offset of one cell: blue across the whole sprite.
  renderer->material().setTextureScale(Material::kMainTexture, {0.5F, 1.0F});
  renderer->material().setTextureOffset(Material::kMainTexture, {0.5F, 0.0F});
  drawFrame(backend->device());
  EXPECT_EQ(px(35, 50), kBlue);
  EXPECT_EQ(px(65, 50), kBlue);
  // The renderer's own material did not touch the shared one.
  EXPECT_EQ(renderer->sharedMaterial()->mainTextureOffset(), (Vec2{0.0F, 0.0F}));

  // A cyan tint takes the red away and leaves blue as it is.
  renderer->setColor({0.0F, 1.0F, 1.0F, 1.0F});
  renderer->material().setTextureScale(Material::kMainTexture, {1.0F, 1.0F});
  renderer->material().setTextureOffset(Material::kMainTexture, {0.0F, 0.0F});
  drawFrame(backend->device());
  EXPECT_EQ(px(35, 50), kBlack);
  EXPECT_EQ(px(65, 50), kBlue);
}

TEST_F(SceneDraw, AnIdleFrameUploadsNothing) {
  auto backend = HeadlessBackend::create(50, 50);
  ASSERT_TRUE(backend);
  camera("Game Camera", {0.0F, 0.0F, -10.0F}, 5.0F);
  SpriteRenderer* red = block("red", kRed, {0, 0, 0}, 2, 2);
  // Two colours, so the enlarged draw needs a copy of the texture (one colour is drawn as a fill).
  red->sprite()->texture->setPixels32({kRed, kRed, kRed, kBlue});
  red->sprite()->texture->apply();
  drawFrame(backend->device());
  std::uint64_t uploads = backend->device().uploadCount();
  EXPECT_EQ(uploads, 1U);
  drawFrame(backend->device());
  drawFrame(backend->device());
  EXPECT_EQ(backend->device().uploadCount(), uploads);
  red->sprite()->texture->apply();
  drawFrame(backend->device());
  EXPECT_EQ(backend->device().uploadCount(), uploads + 1);
}

TEST_F(SceneDraw, BoundsFollowParentsScaleAndFlip) {
  GameObject* parent = GameObject::create("parent");
  parent->setLocalPosition({10.0F, 0.0F, 0.0F});
  parent->setLocalScale({2.0F, 2.0F, 1.0F});
  SpriteRenderer* child = block("child", kRed, {1.0F, 1.0F, 5.0F}, 4, 2, parent);
  Bounds box = child->bounds();
  EXPECT_EQ(box.center, (Vec3{12.0F, 2.0F, 5.0F}));
  EXPECT_EQ(box.extents, (Vec3{4.0F, 2.0F, 0.0F}));

  child->setFlip(true, false);
  EXPECT_LT(child->worldRect().width, 0.0F);
  EXPECT_EQ(child->bounds().extents, (Vec3{4.0F, 2.0F, 0.0F}));

  child->setSprite(nullptr);
  EXPECT_EQ(child->bounds().center, (Vec3{12.0F, 2.0F, 5.0F}));
  EXPECT_EQ(child->bounds().extents, (Vec3{}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(SceneDraw, BackdropCamerasFillTheScreenWithTheScenesBackdrop) {
  auto backend = HeadlessBackend::create(20, 40);
  ASSERT_TRUE(backend);
  Camera* cam = camera("Game Camera", {0.0F, 0.0F, -10.0F}, 20.0F);
  cam->setClearFlags(ClearFlags::Backdrop);
  auto px = [&](int x, int y) { return backend->device().readPixels(x, y, 1, 1)[0]; };

  drawFrame(backend->device());
  EXPECT_EQ(px(10, 20), kBlack);  // no backdrop: the camera's colour

  // A 2 x 1 texture (red, blue) covers the 20 x 40 screen: scaled to 80 x 40, centred, so the
  // screen shows the middle, where red meets blue at x = 10.
  TextureRef texture = Texture::create(2, 1);
  texture->setFilterMode(FilterMode::Point);
  texture->setPixels32({kRed, kBlue});
  texture->apply();
  auto day = std::make_shared<Material>("Day");
  day->setMainTexture(texture);
  GameObject* holder = GameObject::create("Backdrop");
  holder->addComponent<SceneBackdrop>()->setMaterial(day);  // not awoken with a material yet
  EXPECT_EQ(sceneBackdrop(), nullptr);
  holder->destroy();
  Engine::step(0.0F);

  GameObject* owner = GameObject::create("Backdrop");
  owner->setActive(false);
  owner->addComponent<SceneBackdrop>()->setMaterial(day);
  owner->setActive(true);
  EXPECT_EQ(sceneBackdrop(), day);
  drawFrame(backend->device());
  EXPECT_EQ(px(5, 20), kRed);
  EXPECT_EQ(px(15, 20), kBlue);

  // The game swaps the material; a sprite still draws over the backdrop.
  auto night = std::make_shared<Material>("Night");
  night->setMainTexture(texture);
  night->setColor({0.0F, 0.0F, 1.0F, 1.0F});
  setSceneBackdrop(night);
  block("green", kGreen, {0, 0, 0}, 2, 2);
  drawFrame(backend->device());
  EXPECT_EQ(px(5, 30), kBlack);  // red tinted blue-only
  EXPECT_EQ(px(15, 30), kBlue);
  EXPECT_EQ(px(10, 20), kGreen);

  // Leaving the scene (its backdrop object gone) leaves no backdrop behind.
  owner->destroy();
  Engine::step(0.0F);
  EXPECT_EQ(sceneBackdrop(), nullptr);
  setSceneBackdrop(day);  // without a backdrop object: nothing
  EXPECT_EQ(sceneBackdrop(), nullptr);
}

}  // namespace
}  // namespace platform
