// Rendering components read from scene files: their fields, and faults that name the field.
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/base/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SceneBackdrop.h"
#include "platform/render/SpriteRenderer.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"

namespace platform {
namespace {

class SceneFields : public ::testing::Test {
 protected:
  void SetUp() override {
    registerRenderComponents();
    Engine::reset();
    TextureRef tile = Texture::create(4, 2);
    memory_->put("Data/Background/tile.png", encodePng(*tile));
  }
  void TearDown() override { Engine::reset(); }
  bool load(const std::string& json) {
    memory_->put("Scenes/Test.json", json);
    return SceneManager::loadScene("Test");
  }

  testing_support::ResourceSwap<> resources_;  // memory files for the test
  MemoryResources* memory_ = &resources_.files();
  testing_support::LogCapture errors_;  // the errors logged during the test
};

TEST_F(SceneFields, CameraAndSpriteRendererReadTheirFields) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Game Camera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "orthographicSize": 480, "depth": 2, "clearFlags": "depth",
       "backgroundColor": "#FF0000", "cullingMask": ["Default", "UI"], "main": true}]},
    {"name": "Tile", "components": [
      {"type": "SpriteRenderer", "texture": "Data/Background/tile", "pixelsPerUnit": 2, "pivot": [0, 0],
       "material": "Backdrop", "sortingOrder": -3, "color": [1, 1, 1, 0.5], "flipX": true}]}]})"))
      << errors_.text();
  auto* camera = GameObject::find("Game Camera")->getComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 480.0F);
  EXPECT_FLOAT_EQ(camera->depth(), 2.0F);
  EXPECT_EQ(camera->clearFlags(), ClearFlags::DepthOnly);
  EXPECT_EQ(camera->backgroundColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(camera->cullingMask(), (1U << 0) | (1U << layerByName("UI")));
  EXPECT_TRUE(camera->isMain());

  auto* tile = GameObject::find("Tile")->getComponent<SpriteRenderer>();
  ASSERT_NE(tile, nullptr);
  ASSERT_TRUE(tile->sprite());
  EXPECT_EQ(tile->sprite()->size(), (Vec2{2.0F, 1.0F}));
  EXPECT_EQ(tile->sprite()->pivot, (Vec2{0.0F, 0.0F}));
  EXPECT_EQ(tile->sharedMaterial(), Material::named("Backdrop"));
  EXPECT_EQ(tile->sortingOrder(), -3);
  EXPECT_FLOAT_EQ(tile->color().a, 0.5F);
  EXPECT_TRUE(tile->flipX());
}

// A sprite renderer's texture is decoded aside from the scene's reading: the sprite is there, at
// the texture's size, for whoever asks first (a copy too); a file that is there but cannot be
// decoded is logged then and leaves no sprite.
TEST_F(SceneFields, SpriteTexturesAreDecodedAsideUntilFirstNeeded) {
  memory_->put("Data/Background/broken.png", Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'});
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Tile", "components": [{"type": "SpriteRenderer", "texture": "Data/Background/tile", "pixelsPerUnit": 2}]},
    {"name": "Copied", "components": [{"type": "SpriteRenderer", "texture": "Data/Background/tile"}]},
    {"name": "Broken", "components": [{"type": "SpriteRenderer", "texture": "Data/Background/broken"}]}]})"))
      << errors_.text();
  EXPECT_TRUE(errors_.lines.empty()) << errors_.text();
  auto* tile = GameObject::find("Tile")->getComponent<SpriteRenderer>();
  ASSERT_TRUE(tile->sprite());
  EXPECT_EQ(tile->sprite()->size(), (Vec2{2.0F, 1.0F}));
  EXPECT_FLOAT_EQ(tile->worldRect().width, 2.0F);

  GameObject* copy = GameObject::instantiate(*GameObject::find("Copied"));
  auto* copied = copy->getComponent<SpriteRenderer>();
  ASSERT_TRUE(copied->sprite());
  EXPECT_EQ(copied->sprite(), GameObject::find("Copied")->getComponent<SpriteRenderer>()->sprite());
  EXPECT_EQ(copied->sprite()->size(), (Vec2{0.04F, 0.02F}));

  EXPECT_FALSE(GameObject::find("Broken")->getComponent<SpriteRenderer>()->sprite());
  EXPECT_NE(errors_.text().find("Data/Background/broken"), std::string::npos) << errors_.text();
}

// A scene's backdrop texture is decoded at its first draw, so one the game replaces before then
// costs nothing; the file is still checked when the scene is read.
TEST_F(SceneFields, TheBackdropTextureIsDecodedWhenFirstDrawn) {
  const char* scene = R"({"objects": [{"name": "Backdrop", "components": [
    {"type": "SceneBackdrop", "material": "Lazy", "texture": "Data/Background/tile"}]}]})";
  ASSERT_TRUE(load(scene)) << errors_.text();
  ASSERT_TRUE(sceneBackdrop());
  EXPECT_FALSE(sceneBackdrop()->mainTexture());
  ASSERT_TRUE(drawnSceneBackdrop());
  ASSERT_TRUE(sceneBackdrop()->mainTexture());
  EXPECT_EQ(sceneBackdrop()->mainTexture()->width(), 4);

  Material::named("Lazy")->setMainTexture(nullptr);
  ASSERT_TRUE(load(scene)) << errors_.text();
  setSceneBackdrop(std::make_shared<Material>("Chosen"));
  EXPECT_EQ(drawnSceneBackdrop()->name(), "Chosen");
  EXPECT_FALSE(Material::named("Lazy")->mainTexture());  // replaced before any draw: never decoded
}

// A material the game chooses with a texture path is decoded on a worker thread until the first
// draw takes it; a material with a texture keeps it, and a replaced choice is never handed over.
TEST_F(SceneFields, AChosenBackdropIsDecodedAsideForTheFirstDraw) {
  memory_->put("Data/Background/wide.png", encodePng(*Texture::create(6, 3)));
  ASSERT_TRUE(load(R"({"objects": [{"name": "Backdrop", "components": [
    {"type": "SceneBackdrop", "material": "Scene"}]}]})")) << errors_.text();
  auto chosen = std::make_shared<Material>("Chosen");
  setSceneBackdrop(chosen, "Data/Background/tile");
  setSceneBackdrop(chosen, "Data/Background/tile");  // the same choice again: still one decode
  EXPECT_FALSE(chosen->mainTexture());
  ASSERT_EQ(drawnSceneBackdrop(), chosen);
  ASSERT_TRUE(chosen->mainTexture());
  EXPECT_EQ(chosen->mainTexture()->width(), 4);
  EXPECT_EQ(chosen->mainTexture()->height(), 2);

  const TextureRef kept = chosen->mainTexture();
  setSceneBackdrop(chosen, "Data/Background/wide");
  EXPECT_EQ(drawnSceneBackdrop()->mainTexture(), kept);

  auto dropped = std::make_shared<Material>("Dropped");
  auto second = std::make_shared<Material>("Second");
  setSceneBackdrop(dropped, "Data/Background/tile");
  setSceneBackdrop(second, "Data/Background/wide");
  EXPECT_EQ(drawnSceneBackdrop(), second);
  EXPECT_FALSE(dropped->mainTexture());
  ASSERT_TRUE(second->mainTexture());
  EXPECT_EQ(second->mainTexture()->width(), 6);
  EXPECT_TRUE(errors_.lines.empty()) << errors_.text();

  auto missing = std::make_shared<Material>("Missing");
  setSceneBackdrop(missing, "Data/Background/none");
  EXPECT_EQ(drawnSceneBackdrop(), missing);
  EXPECT_FALSE(missing->mainTexture());
  EXPECT_NE(errors_.text().find("no texture resource 'Data/Background/none' (.webp or .png)"), std::string::npos) << errors_.text();
}

TEST_F(SceneFields, BadFieldsAreNamedAndTheSceneIsNotBuilt) {
  struct Case {
    const char* component;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"type": "Camera", "clearFlags": "sky"})", "Camera.clearFlags"},
      {R"({"type": "Camera", "cullingMask": ["Nowhere"]})", "no layer named \"Nowhere\""},
      {R"({"type": "Camera", "orthographicSize": 0})", "Camera.orthographicSize"},
      {R"({"type": "Camera", "orthographic": false, "fieldOfView": 200})", "Camera.fieldOfView"},
      {R"({"type": "SpriteRenderer", "texture": "Data/none"})", "no texture resource 'Data/none' (.webp or .png)"},
      {R"({"type": "SpriteRenderer", "texture": "Data/Background/tile", "pixelsPerUnit": 0})",
       "SpriteRenderer.pixelsPerUnit"},
  };
  for (const Case& c : cases) {
    errors_.lines.clear();
    std::string scene = std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
    EXPECT_FALSE(load(scene)) << c.component;
    EXPECT_NE(errors_.text().find(c.fragment), std::string::npos) << errors_.text();
    EXPECT_NE(errors_.text().find("Thing"), std::string::npos) << errors_.text();
    EXPECT_EQ(GameObject::find("Thing"), nullptr);
  }
}

}  // namespace
}  // namespace platform
