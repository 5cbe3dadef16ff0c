// Labels: Korean and English text through the game font, rendered at the screen's pixel scale,
// and made again only when the text, the style or the scale changes.
#include "UiFixture.h"

namespace uitest {
namespace {

UILabel* makeLabel(UIRoot& root, const std::string& text) {
  GameObject* object = GameObject::create("Label", &root.gameObject());
  auto* label = object->addComponent<UILabel>();
  label->setText(text);
  label->setFontSize(40.0F);
  return label;
}

TEST_F(UiTest, LabelRendersOnlyWhenTextStyleOrScaleChange) {
  RenderDevice& device = screen(540, 960);
  UIRoot* root = makeRoot();
  UILabel* label = makeLabel(*root, "스테이지 선택");
  for (int i = 0; i < 3; ++i) drawFrame(device);
  EXPECT_EQ(label->renderCount(), 1);
  const std::uint64_t uploads = device.uploadCount();

  struct Step {
    const char* what;
    std::function<void(UILabel&)> change;
    int renders;  // expected count after the change and a drawn frame
  };
  const std::vector<Step> steps = {
      {"same text", [](UILabel& l) { l.setText("스테이지 선택"); }, 1},
      {"alpha", [](UILabel& l) { l.setAlpha(0.5F); }, 1},
      {"colour alpha", [](UILabel& l) { l.setColor({1, 1, 1, 0.5F}); }, 1},
      {"new text", [](UILabel& l) { l.setText("Stage select"); }, 2},
      {"colour", [](UILabel& l) { l.setColor({1, 0, 0, 0.5F}); }, 3},
      {"outline", [](UILabel& l) { l.setOutline(2.0F, Color::black()); }, 4},
      {"same outline", [](UILabel& l) { l.setOutline(2.0F, Color::black()); }, 4},
      {"screen scale", [this](UILabel&) { screen(1080, 1920); }, 5},
  };
  for (const Step& step : steps) {
    step.change(*label);
    drawFrame(backend_->device());
    drawFrame(backend_->device());
    EXPECT_EQ(label->renderCount(), step.renders) << step.what;
  }
  // Idle frames upload nothing new.
  RenderDevice& now = backend_->device();
  drawFrame(now);
  std::uint64_t settled = now.uploadCount();
  drawFrame(now);
  EXPECT_EQ(now.uploadCount(), settled);
  EXPECT_GE(uploads, 1U);
}

TEST_F(UiTest, LabelIsSizedInCanvasUnitsWhateverTheScreenScale) {
  screen(540, 960);
  UIRoot* root = makeRoot();
  UILabel* label = makeLabel(*root, "스테이지 선택");
  TextureRef small = label->renderedTexture();
  ASSERT_TRUE(small);
  Vec2 halfScale = label->textSize();
  EXPECT_GT(halfScale.x, halfScale.y * 3.0F);  // seven glyphs in one line
  screen(1080, 1920);
  TextureRef large = label->renderedTexture();
  ASSERT_TRUE(large);
  // Twice the pixels on a twice as large screen, about the same canvas size.
  EXPECT_NEAR(static_cast<float>(large->width()), 2.0F * static_cast<float>(small->width()), 4.0F);
  EXPECT_NEAR(label->textSize().x, halfScale.x, 4.0F);
  EXPECT_TRUE(errors_.empty());

  // Wrapping within a width gives more lines: taller, no wider than the width.
  label->setText("재미있게 즐기고 있으신가요? 유저의 의견을 기다리고 있습니다.");
  float oneLine = label->textSize().y;
  label->setWidth(300.0F);
  label->setWrap(true);
  Vec2 wrapped = label->textSize();
  EXPECT_GT(wrapped.y, oneLine * 2.0F);
  EXPECT_LE(wrapped.x, 300.0F + 1.0F);
}

TEST_F(UiTest, LabelDrawsItsGlyphsInItsColour) {
  screen(540, 960);
  UIRoot* root = makeRoot();
  UILabel* label = makeLabel(*root, "가");
  label->setFontSize(200.0F);
  label->setColor({0.0F, 1.0F, 0.0F, 1.0F});
  drawFrame(backend_->device());
  // Some pixel of the glyph's box is green, and none of them is red or blue.
  Rect box = label->worldRect();
  Vec2 a = root->worldToScreen({box.xMin(), box.yMin()});
  Vec2 b = root->worldToScreen({box.xMax(), box.yMax()});
  int w = static_cast<int>(b.x - a.x);
  int h = static_cast<int>(b.y - a.y);
  std::vector<Color32> pixels = backend_->device().readPixels(static_cast<int>(a.x), static_cast<int>(a.y), w, h);
  int green = 0;
  for (const Color32& p : pixels) {
    if (p.g > 200) ++green;
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.b, 0);
  }
  EXPECT_GT(green, w * h / 20);
}

TEST_F(UiTest, MissingFontIsReportedAndDrawsNothing) {
  screen(540, 960);
  UIRoot* root = makeRoot();
  UILabel* label = makeLabel(*root, "Stage select");
  label->setFont("NoSuchFont");
  EXPECT_FALSE(label->renderedTexture());
  drawFrame(backend_->device());
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_.front().find("Fonts/NoSuchFont.ttf"), std::string::npos);
}

}  // namespace
}  // namespace uitest
