// Stage thumbnails: which texture each flag picks, the 200-unit fit of the UI sprite, and a
// missing thumbnail leaving the sprite alone.
#include <gtest/gtest.h>

#include <memory>

#include "data/StageItem.h"
#include "platform/base/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widgets.h"
#include "support/ResourceSwap.h"

namespace {

// Puts PNGs of known sizes into in-memory resources, has setThumbTexture find them by the names in
// the stage item, and checks which picture arrives and at what size. The ready picture is 300 x
// 150 and the complete one 120 x 360, so dimensions alone tell them apart. The UI sprite and the
// world renderer are tested separately because the same flag picks opposite pictures for them.
class Thumbnails : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    stage_.mstr_ThumbReady = "cat_ready";
    stage_.mstr_ThumbComplete = "cat_complete";
    putTexture("cat_ready", 300, 150);
    putTexture("cat_complete", 120, 360);
  }
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the engine is reset while the memory
    // files and the stage item still exist.
    platform::Engine::reset();
  }
  // No pixels are set, since the tests compare only dimensions; the path must match the one the
  // stage item builds from its thumbnail name.
  void putTexture(const std::string& name, int w, int h) {
    auto texture = platform::Texture::create(w, h);
    memory_->put("Data/Image/" + name + ".png", platform::encodePng(*texture));
  }

  testing_support::ResourceSwap<> resources_;  // memory files for the test
  // Must stay declared after resources_, because members initialise in declaration order and this
  // points into it.
  platform::MemoryResources* memory_ = &resources_.files();
  StageItem stage_;
};

TEST_F(Thumbnails, UiSpriteGetsTheChosenThumbnailFittedInTwoHundredUnits) {
  struct Case {
    bool complete;
    int texW, texH;
    float w, h;
  };
  // The longer side becomes 200 and the other follows in proportion: 150 * 200 / 300 = 100, while
  // 120 * 200 / 360 = 66.67 is expected as 66, the fraction dropped.
  for (const Case& c : {Case{false, 300, 150, 200, 100}, Case{true, 120, 360, 66, 200}}) {
    auto* sprite = platform::GameObject::create("Image")->addComponent<platform::UISprite>();
    stage_.setThumbTexture(c.complete, sprite);
    ASSERT_TRUE(sprite->texture());
    EXPECT_EQ(sprite->texture()->width(), c.texW);
    EXPECT_EQ(sprite->texture()->height(), c.texH);
    EXPECT_EQ(sprite->width(), c.w);
    EXPECT_EQ(sprite->height(), c.h);
  }
  // A square picture takes the second rule: 200 x 200. (Another name: a thumbnail still shown is
  // shared, not read again.)
  putTexture("square_complete", 90, 90);
  stage_.mstr_ThumbComplete = "square_complete";
  auto* square = platform::GameObject::create("Square")->addComponent<platform::UISprite>();
  stage_.setThumbTexture(true, square);
  EXPECT_EQ(square->width(), 200.0F);
  EXPECT_EQ(square->height(), 200.0F);
}

TEST_F(Thumbnails, WorldSpriteFlagSelectsTheReadyThumbnail) {
  auto* renderer = platform::GameObject::create("Preview")->addComponent<platform::SpriteRenderer>();
  // True gives the ready picture here, whereas true gives the complete one for a UI sprite.
  stage_.setThumbTexture(true, renderer);
  ASSERT_TRUE(renderer->sprite());
  EXPECT_EQ(renderer->sprite()->size(), (platform::Vec2{300, 150}));
  EXPECT_EQ(renderer->drawMaterial().mainTexture(), renderer->sprite()->texture);
  stage_.setThumbTexture(false, renderer);
  EXPECT_EQ(renderer->sprite()->size(), (platform::Vec2{120, 360}));
}

TEST_F(Thumbnails, MissingThumbnailLeavesTheSpriteAlone) {
  auto* sprite = platform::GameObject::create("Image")->addComponent<platform::UISprite>();
  sprite->setSize(50, 60);
  // No file was stored under this name, so the lookup fails and the 50 x 60 size must survive.
  stage_.mstr_ThumbComplete = "nowhere";
  stage_.setThumbTexture(true, sprite);
  EXPECT_FALSE(sprite->texture());
  EXPECT_EQ(sprite->width(), 50.0F);
  EXPECT_EQ(sprite->height(), 60.0F);
}

}  // namespace
