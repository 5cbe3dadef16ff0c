// The picture model: playable-colour enumeration, filling, only-colour drawing, the UI fit, the
// texture lifetime and the PNG export.
#include <gtest/gtest.h>

#include "picture/SpriteMaker.h"
#include "picture/PictureFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Widgets.h"

namespace {

using platform::Color;
using platform::Color32;
using platform::GameObject;

// Pixels are compared as exact 32-bit values. kClear, with alpha 0, is expected both where the
// picture has the "no pixel" index 255 and where only-colour drawing leaves an entry out.
const Color32 kClear{0, 0, 0, 0};
const Color32 kBlack{0, 0, 0, 255};
const Color32 kRed{255, 0, 0, 255};
const Color32 kBlue{0, 0, 255, 255};

// A palette entry is written as a pre-filled flag followed by red, green and blue, so {1, 0, 0, 0}
// is pre-filled black and {0, 255, 0, 0} is a playable red. Pixel indexes run from the bottom
// left, row by row.
class SpriteMakerTest : public picture_test::PictureTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since putPicture belongs to it.
    PictureTest::SetUp();
    // Entry 0 pre-filled black, entry 1 red and entry 2 blue playable; bottom row 0 1 2, top
    // row "no pixel", 1, 2.
    putPicture("three", 3, 2, {{1, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 0, 255}}, {0, 1, 2, 255, 1, 2});
  }
  // The object gets a SpriteRenderer and no UI widget, so the model draws into the world. The
  // renderer is in place before the SpriteMaker is added.
  SpriteMaker& worldMaker() {
    GameObject* object = GameObject::create("Picture");
    object->addComponent<platform::SpriteRenderer>();
    return *object->addComponent<SpriteMaker>();
  }
};

// Playable colours have their own numbering that skips pre-filled entries: here playable 0 is
// palette entry 1 and playable 1 is entry 2.
TEST_F(SpriteMakerTest, PlayableColoursAreTheEntriesThatAreNotPrefilled) {
  SpriteMaker& maker = worldMaker();
  maker.LoadImage("three");
  EXPECT_EQ(maker.getWidth(), 3);
  EXPECT_EQ(maker.getHeight(), 2);
  EXPECT_EQ(maker.getStageCount(), 2);
  EXPECT_EQ(maker.getStageColor(0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(maker.getStageColor(1), (Color{0, 0, 1, 1}));
  // No third playable colour: red, and the setters leave everything alone.
  EXPECT_EQ(maker.getStageColor(2), (Color{1, 0, 0, 1}));
  // Index 2 is one past the last playable colour. If it were taken for a palette entry, the blue
  // one would turn green in the table checked below.
  maker.setStageCurrentColor(2, Color{0, 1, 0, 1});
  // The setter takes a playable index but the getter returns a palette entry, so 1 reads back as
  // 2. The 5 that follows is out of range and leaves that choice standing.
  maker.setOnlyColor(1);
  maker.setOnlyColor(5);
  EXPECT_EQ(maker.onlyColor(), 2);
  // The table has one slot for each palette entry, not for each playable one: the pre-filled entry
  // starts in its own colour, the others in the default white background.
  EXPECT_EQ(maker.getCurrentColorTable(), (std::vector<Color>{Color::black(), Color::white(), Color::white()}));
}

TEST_F(SpriteMakerTest, DrawsUncolouredThenFilledAndOnlyOneColour) {
  SpriteMaker& maker = worldMaker();
  // An alpha below 1 shows that the background's transparency reaches the pixels too: 0.8 becomes
  // 204 of 255.
  const Color veil{1, 1, 1, 0.8F};
  maker.setBackgroundColor(veil);
  maker.LoadImage("three");
  maker.refresh();
  ASSERT_TRUE(maker.texture());
  const Color32 veil32 = Color32::from(veil);
  // The pre-filled pixel ignores the background colour, and the fourth pixel, index 255, stays
  // clear rather than veiled.
  EXPECT_EQ(maker.texture()->pixels32(), (std::vector<Color32>{kBlack, veil32, veil32, kClear, veil32, veil32}));

  // Playable 0 is entry 1, which stands at pixels 1 and 4, so both rows change.
  maker.setStageCurrentColor(0, Color{1, 0, 0, 1});
  maker.refresh();
  EXPECT_EQ(maker.texture()->pixels32(), (std::vector<Color32>{kBlack, kRed, veil32, kClear, kRed, veil32}));
  // Giving an entry a drawing colour does not enable it, so it still counts as playable.
  EXPECT_EQ(maker.getStageCount(), 2);

  // Playable 1 is entry 2, at pixels 2 and 5. They keep their current veil instead of turning
  // blue, and even the pre-filled black is left out.
  maker.setOnlyColor(1);
  maker.refresh();
  EXPECT_EQ(maker.texture()->pixels32(), (std::vector<Color32>{kClear, kClear, veil32, kClear, kClear, veil32}));

  // Unlike a too large index, which is ignored, -1 lifts the restriction and all entries are drawn
  // again.
  maker.setOnlyColor(-1);
  // No refresh follows here: completing the table enables what is left, takes the palette colours
  // and redraws by itself.
  maker.setCurrentColorTableComplete();
  EXPECT_EQ(maker.texture()->pixels32(), (std::vector<Color32>{kBlack, kRed, kBlue, kClear, kRed, kBlue}));
  EXPECT_EQ(maker.getStageCount(), 0);
}

TEST_F(SpriteMakerTest, EachRefreshRedrawsTheKeptTextureUntilThePictureChangesSize) {
  SpriteMaker& maker = worldMaker();
  maker.LoadImage("three");
  maker.refresh();
  // Holding the reference lets the test ask later whether this very texture was redrawn or
  // destroyed.
  platform::TextureRef first = maker.texture();
  ASSERT_TRUE(first);
  const std::uint64_t revision = first->revision();
  EXPECT_EQ(first->pixels32()[1], Color32::from(Color::white()));
  // This has to come before addEnableColor, which renumbers the playable colours: afterwards index
  // 0 would mean entry 2.
  maker.setStageCurrentColor(0, Color{1, 0, 0, 1});
  maker.addEnableColor();  // refreshes
  EXPECT_EQ(maker.texture(), first);
  EXPECT_FALSE(first->isDestroyed());
  EXPECT_GT(first->revision(), revision);  // applied again, so the renderer uploads the new pixels
  EXPECT_EQ(first->pixels32()[1], kRed);
  auto* renderer = maker.gameObject().getComponent<platform::SpriteRenderer>();
  ASSERT_TRUE(renderer->sprite());
  EXPECT_EQ(renderer->sprite()->texture, maker.texture());
  // One pixel is one unit of sprite size, so the 3x2 picture gives a 3x2 sprite.
  EXPECT_EQ(renderer->sprite()->size(), (platform::Vec2{3, 2}));
  EXPECT_EQ(renderer->drawMaterial().mainTexture(), maker.texture());
  EXPECT_EQ(maker.getStageCount(), 1);  // entry 1 enabled, entry 2 is now playable colour 0
  EXPECT_EQ(maker.getStageColor(0), (Color{0, 0, 1, 1}));

  // Another size needs another texture: the old one is destroyed.
  putPicture("wide", 4, 1, {{0, 0, 0, 255}}, {0, 0, 0, 0});
  maker.LoadImage("wide");
  // The new size takes effect in the texture here. The sprite must move to the new texture as
  // well, or the renderer would go on showing the destroyed one.
  maker.refresh();
  EXPECT_TRUE(first->isDestroyed());
  ASSERT_TRUE(maker.texture());
  EXPECT_EQ(maker.texture()->width(), 4);
  EXPECT_EQ(renderer->sprite()->texture, maker.texture());
  EXPECT_EQ(renderer->sprite()->size(), (platform::Vec2{4, 1}));
}

TEST_F(SpriteMakerTest, ModelsShowingOnePictureShareItsRecordButNotTheirColours) {
  SpriteMaker& first = worldMaker();
  SpriteMaker& second = worldMaker();
  first.LoadImage("three");
  // The second model takes the record itself and loads nothing by name.
  second.setPicture(first.picture());
  ASSERT_TRUE(first.picture());
  EXPECT_EQ(second.picture(), first.picture());
  EXPECT_EQ(&second.pixels(), &first.pixels());  // one copy of the pixels
  // Which entries are enabled is kept in each model, so progress in one must not show in the other
  // even though the pixels are shared.
  first.addEnableColor();
  EXPECT_EQ(first.getStageCount(), 1);
  EXPECT_EQ(second.getStageCount(), 2);
  second.setPicture(nullptr);
  EXPECT_FALSE(second.picture());
  EXPECT_TRUE(second.pixels().empty());
  EXPECT_EQ(second.getWidth(), 3);  // as for a missing picture: the size before stays
  // Letting go of the record in one model must not empty it for the other, which still sees all 3
  // x 2 = 6 pixels.
  EXPECT_EQ(first.pixels().size(), 6U);
}

TEST_F(SpriteMakerTest, MissingOrMalformedPicturesDrawNothing) {
  SpriteMaker& maker = worldMaker();
  maker.LoadImage("three");
  // Loading an unknown name after a good picture drops the playable colours of that picture
  // instead of keeping them.
  maker.LoadImage("nowhere");
  EXPECT_EQ(maker.getStageCount(), 0);
  EXPECT_EQ(maker.getWidth(), 3);  // the size of the earlier load stays
  maker.refresh();
  EXPECT_FALSE(maker.texture());

  // The palette has one entry, but the second pixel names entry 7, which is neither in the palette
  // nor the "no pixel" index. The whole picture is then refused, not just that pixel.
  putPicture("stray", 2, 1, {{0, 9, 9, 9}}, {0, 7});
  maker.LoadImage("stray");
  maker.refresh();
  EXPECT_FALSE(maker.texture());
  // This must be an ASSERT, since back() on an empty list is undefined.
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_.back().find("palette entry 7"), std::string::npos);
}

TEST_F(SpriteMakerTest, UiWidgetIsFittedIntoItsBoxKeepingTheShape) {
  struct Case {
    int w, h, boxW, boxH, wantW, wantH;
  };
  // The smaller of the two side ratios is the scale, and fractions are cut off. For 500x300 in
  // 200x100 the ratios are 0.4 and 0.333, so the height fills the box and the width 166.67 becomes
  // 166.
  const Case cases[] = {
      {300, 500, 400, 400, 240, 400},
      {500, 300, 200, 100, 166, 100},
      {300, 500, 200, 500, 200, 333},
      {400, 400, 300, 200, 200, 200},
  };
  for (const Case& c : cases) {
    int w = 0;
    int h = 0;
    picture_drawing::fitInBox(c.w, c.h, c.boxW, c.boxH, w, h);
    EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
    EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
  }

  // The first UI refresh takes the widget's layout size as the box and keeps it.
  GameObject* object = GameObject::create("Preview");
  auto* widget = object->addComponent<platform::UISprite>();
  // This is the box: a 3x5 picture in 400x400 is limited by its height, and 400 x 3 / 5 gives the
  // width 240.
  widget->setSize(400, 400);
  auto* maker = object->addComponent<SpriteMaker>();
  putPicture("tall", 3, 5, {{0, 1, 2, 3}}, std::vector<std::uint8_t>(15, 0));
  maker->LoadImage("tall");
  maker->refresh();
  EXPECT_EQ(widget->width(), 240);
  EXPECT_EQ(widget->height(), 400);
  maker->refresh();
  EXPECT_EQ(widget->width(), 240);
  EXPECT_EQ(widget->texture(), maker->texture());
}

TEST_F(SpriteMakerTest, ImageBytesAreThePictureResampledAsPng) {
  SpriteMaker& maker = worldMaker();
  // With no picture loaded the result is empty bytes, not a blank PNG.
  EXPECT_TRUE(maker.getImageBytes(10, 10).empty());
  // The only entry is pre-filled, so all eight pixels are drawn blue without enabling anything; a
  // playable entry would still be white.
  putPicture("flat", 4, 2, {{1, 0, 0, 255}}, std::vector<std::uint8_t>(8, 0));
  maker.LoadImage("flat");
  maker.refresh();
  // Both sides are doubled. As the picture has one colour, the pixel checked below does not depend
  // on how the resampling blends neighbours.
  platform::Bytes png = maker.getImageBytes(8, 4);
  platform::TextureRef decoded = platform::decodePng(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 8);
  EXPECT_EQ(decoded->height(), 4);
  EXPECT_EQ(decoded->pixel(5, 3), kBlue);
  EXPECT_EQ(maker.texture()->width(), 4);  // the model's own texture is untouched
}

}  // namespace
