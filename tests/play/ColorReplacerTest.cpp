// The sprite-sheet recolourer: the strict matching window, passes over already changed pixels,
// the refusal of unequal colour lists, and the cell order of the animation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "picture/PictureFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "play/colorReplacer.h"

namespace {

using platform::Color32;
using platform::GameObject;

// Each test builds a small recolourer through make, then reads the result back from the replacer's
// texture, the renderer's sprite and the material looked up again by name. The source sheet stays
// in sheet_, so a test can compare the copy with the original, and logged errors arrive in the
// inherited errors_. Three tests check the recolouring as soon as make returns; the grid test
// steps frames and follows the material's offset instead.
class Replacer : public picture_test::PictureTest {
 protected:
  // A renderer showing a one-row sheet of `pixels`, with a colorReplacer set up by `setup`, made
  // inactive first so the replacer's creation sees the fields.
  template <typename Setup>
  colorReplacer* make(const std::vector<Color32>& pixels, Setup setup, const char* material = "ReplacerTest") {
    GameObject* object = GameObject::create("Mascot");
    object->setActive(false);
    sheet_ = platform::Texture::create(static_cast<int>(pixels.size()), 1);
    sheet_->setPixels32(pixels);
    auto* renderer = object->addComponent<platform::SpriteRenderer>();
    renderer->setSharedMaterial(platform::Material::named(material));
    renderer->setSprite(platform::Sprite::create(sheet_, {0.0F, 0.0F, static_cast<float>(pixels.size()), 1.0F},
                                                 {0.5F, 0.5F}, 100.0F));
    auto* replacer = object->addComponent<colorReplacer>();
    setup(*replacer);
    // Activation comes last because the replacer does its work here: the sprite, the material and
    // the fields from setup must all be in place.
    object->setActive(true);
    return replacer;
  }
  platform::TextureRef sheet_;
};

TEST_F(Replacer, OnlyPixelsStrictlyInsideTheWindowTakeTheNewColour) {
  struct Case {
    int tolerance;
    Color32 pixel;
    bool replaced;
  };
  // With 100 as the old colour, tolerance 10 accepts 91 to 109 in each of red, green and blue, so
  // a single channel at 90 or 110 rejects the pixel. Tolerance 1 leaves only 100, and 0 leaves an
  // empty range. The row with alpha 40 matches an old colour of alpha 255, so alpha plays no part.
  const Case cases[] = {
      {10, {95, 109, 91, 255}, true},
      {10, {90, 100, 100, 255}, false},  // 90 is not above 100 - 10
      {10, {100, 100, 110, 255}, false},
      {10, {100, 100, 100, 40}, true},
      {1, {100, 100, 100, 255}, true},  // 1: exact matches only
      {1, {100, 101, 100, 255}, false},
      {0, {100, 100, 100, 255}, false},  // 0: nothing matches
  };
  for (const Case& c : cases) {
    colorReplacer* replacer = make({c.pixel}, [&](colorReplacer& r) {
      r.tolerance = c.tolerance;
      r.aryOldColors = {{100, 100, 100, 255}};
      r.aryNewColors = {{10, 20, 30, 255}};
    });
    // A replaced pixel keeps its own alpha: the fourth row expects 10, 20, 30 with alpha 40, not
    // the new colour's 255.
    Color32 expected = c.replaced ? Color32{10, 20, 30, c.pixel.a} : c.pixel;
    EXPECT_EQ(replacer->recoloredTexture2D->pixel(0, 0), expected)
        << "tolerance " << c.tolerance << " pixel " << int{c.pixel.r} << "/" << int{c.pixel.g} << "/" << int{c.pixel.b};
    // The sheet itself is left as it was; the renderer and its material show the copy.
    EXPECT_EQ(sheet_->pixel(0, 0), c.pixel);
    EXPECT_EQ(replacer->gameObject().getComponent<platform::SpriteRenderer>()->sprite()->texture,
              replacer->recoloredTexture2D);
    EXPECT_EQ(platform::Material::named("ReplacerTest")->mainTexture(), replacer->recoloredTexture2D);
    replacer->gameObject().destroy();
  }
}

TEST_F(Replacer, LaterColoursRecolourWhatEarlierOnesChanged) {
  colorReplacer* replacer = make({{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}}, [](colorReplacer& r) {
    r.tolerance = 1;
    r.aryOldColors = {{200, 0, 0, 255}, {0, 200, 0, 255}};
    r.aryNewColors = {{0, 200, 0, 255}, {7, 7, 7, 255}};
  });
  // The first pair turns red into 0, 200, 0, which the second pair then turns into 7, 7, 7;
  // matching against the original pixels would stop at green.
  EXPECT_EQ(replacer->recoloredTexture2D->pixel(0, 0), (Color32{7, 7, 7, 255}));
  EXPECT_EQ(replacer->recoloredTexture2D->pixel(1, 0), (Color32{7, 7, 7, 255}));
  EXPECT_EQ(replacer->recoloredTexture2D->pixel(2, 0), (Color32{0, 0, 200, 255}));
}

TEST_F(Replacer, UnequalColourListsAreRefusedWithALineNamingTheObject) {
  GameObject* holder = GameObject::create("Lobby");
  colorReplacer* replacer = make({{200, 0, 0, 255}}, [](colorReplacer& r) {
    r.tolerance = 5;
    r.aryOldColors = {{200, 0, 0, 255}, {0, 200, 0, 255}};
    r.aryNewColors = {{0, 0, 200, 255}};
  });
  // The parent is set only after the refusal has been logged during make.
  replacer->gameObject().setParent(holder);
  ASSERT_EQ(errors_.size(), 1U);
  EXPECT_NE(errors_[0].find("Mascot"), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find("aryOldColors and aryNewColors should be of equal length"), std::string::npos);
  EXPECT_EQ(replacer->gameObject().getComponent<platform::SpriteRenderer>()->sprite()->texture, sheet_);
  // The two must differ, so this would also fail if both were null.
  EXPECT_FALSE(platform::Material::named("ReplacerTest")->mainTexture() == replacer->recoloredTexture2D);
}

TEST_F(Replacer, TheDefaultGridStepsThroughEightCellsAtEightPerSecond) {
  colorReplacer* replacer = make({{0, 0, 0, 255}}, [](colorReplacer& r) { r.recolored = false; }, "ReplacerGrid");
  const platform::MaterialRef material = platform::Material::named("ReplacerGrid");
  const float third = 1.0F / 3.0F;
  // Counting cells row by row, cell i sits at (i % 3, i / 3) thirds, so cell 5 is at (2/3, 1/3).
  // The order is 1 to 7, 0, then 1 again to show the wrap; cell 8 is never reached.
  const platform::Vec2 expected[] = {{third, 0.0F},         {2 * third, 0.0F},     {0.0F, third},
                                     {third, third},        {2 * third, third},    {0.0F, 2 * third},
                                     {third, 2 * third},    {0.0F, 0.0F},          {third, 0.0F}};
  frames(1);  // the first step runs at once, before the first frame
  const double started = platform::Time::time();
  EXPECT_NEAR(material->mainTextureScale().x, third, 1e-6F);
  EXPECT_NEAR(material->mainTextureScale().y, third, 1e-6F);
  for (int step = 0; step < 9; ++step) {
    platform::Vec2 offset = material->mainTextureOffset();
    EXPECT_NEAR(offset.x, expected[step].x, 1e-6F) << "step " << step;
    EXPECT_NEAR(offset.y, expected[step].y, 1e-6F) << "step " << step;
    // The next step comes 0.125 s after this one, to the frame.
    const int shown = replacer->index;
    // A step lasts about 7.5 frames, so the limit of 20 only ends the wait if index stops
    // changing.
    for (int frame = 0; frame < 20 && replacer->index == shown; ++frame) frames(1);
    // Time is measured from the start, not from the previous step, so rounding must not add up:
    // nine steps of 8 frames would take 1.2 s against the expected 1.125 s and fail.
    EXPECT_NEAR(platform::Time::time() - started, 0.125 * (step + 1), 1.0 / 60.0) << "step " << step;
  }
}

}  // namespace
