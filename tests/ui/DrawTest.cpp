// Drawing the UI tree: the canvas fit, alpha through nested panels and widgets, the drawing and
// hit order by panel depth, widget depth and tree order, clipping panels, and 9-slice borders.
#include <vector>

#include "UiFixture.h"
#include "platform/ui/UiTree.h"

namespace uitest {
namespace {

TEST_F(UiTest, CanvasFitsWholeIntoAnyScreen) {
  struct Case {
    int width, height;
    float scale;
  };
  const std::vector<Case> cases = {
      {1080, 1920, 1.0F},   // the canvas itself
      {540, 960, 0.5F},     // same shape, half size
      {1920, 1080, 0.5625F},  // landscape: fitted by height, bars left and right
      {1080, 2400, 1.0F},   // a taller phone: fitted by width, bars above and below
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(UIRoot::fitScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
  }
  // The root's centre is the screen's centre; one canvas unit is `scale` pixels; the UI camera
  // sees the same canvas points.
  screen(1920, 1080);
  UIRoot* root = makeRoot();
  Vec2 centre = root->worldToScreen({0.0F, 0.0F});
  EXPECT_FLOAT_EQ(centre.x, 960.0F);
  EXPECT_FLOAT_EQ(centre.y, 540.0F);
  Vec2 corner = root->screenToWorld({960.0F + 0.5625F * 540.0F, 540.0F + 0.5625F * 960.0F});
  EXPECT_NEAR(corner.x, 540.0F, 1e-3F);
  EXPECT_NEAR(corner.y, 960.0F, 1e-3F);
  Camera* camera = root->gameObject().findChild("Camera")->getComponent<Camera>();
  Vec3 seen = camera->screenToWorldPoint({960.0F + 0.5625F * 540.0F, 540.0F, 10.0F});
  EXPECT_NEAR(seen.x, 540.0F, 1e-2F);
  EXPECT_NEAR(seen.y, 0.0F, 1e-2F);
}

TEST_F(UiTest, AlphaMultipliesDownThroughPanelsAndWidgets) {
  struct Case {
    std::vector<float> panels;  // nested panel alphas, outermost first
    float holderAlpha;          // a plain widget between the panels and the sprite
    float spriteAlpha;
    float expected;
  };
  const std::vector<Case> cases = {
      {{1.0F}, 1.0F, 1.0F, 1.0F},
      {{0.5F}, 1.0F, 1.0F, 0.5F},
      {{0.5F, 0.5F}, 1.0F, 0.8F, 0.2F},
      {{0.5F, 0.0F}, 1.0F, 1.0F, 0.0F},
      {{1.0F, 0.5F}, 0.5F, 1.0F, 0.25F},
  };
  for (const Case& c : cases) {
    Engine::reset();
    UIRoot* root = makeRoot();
    GameObject* parent = &root->gameObject();
    for (float alpha : c.panels) {
      parent = GameObject::create("Panel", parent);
      parent->addComponent<UIPanel>()->setAlpha(alpha);
    }
    parent = GameObject::create("Holder", parent);
    parent->addComponent<UIWidget>()->setAlpha(c.holderAlpha);
    UISprite* sprite = block("Sprite", parent, {}, 10, 10, Color::white());
    sprite->setAlpha(c.spriteAlpha);
    std::vector<UITreeItem> widgets;
    std::vector<UITreeItem> colliders;
    walkUiTree(root->gameObject(), widgets, colliders);
    ASSERT_EQ(widgets.size(), 2U);
    EXPECT_FLOAT_EQ(widgets[1].alpha, c.expected) << "panels " << c.panels.size() << " sprite " << c.spriteAlpha;
  }

  // The drawn pixel shows it: white at a quarter over black.
  screen(270, 480);
  Engine::reset();
  UIRoot* root = makeRoot();
  GameObject* outer = GameObject::create("Outer", &root->gameObject());
  outer->addComponent<UIPanel>()->setAlpha(0.5F);
  GameObject* inner = GameObject::create("Inner", outer);
  inner->addComponent<UIPanel>()->setAlpha(0.5F);
  block("Sprite", inner, {}, 200, 200, Color::white());
  EXPECT_NEAR(pixelAt(*root, {0.0F, 0.0F}).r, 64, 2);
}

TEST_F(UiTest, PanelDepthThenWidgetDepthThenTreeOrderDecideWhatIsOnTop) {
  const Color32 red{255, 0, 0, 255};
  const Color32 blue{0, 0, 255, 255};
  struct Case {
    int redPanel, redDepth, bluePanel, blueDepth;
    bool redOnTop;
  };
  // Red comes first in the tree, blue second, each in its own panel.
  const std::vector<Case> cases = {
      {0, 0, 0, 0, false},  // equal: the later in tree order
      {0, 2, 0, 1, true},   // widget depth
      {0, 1, 0, 2, false},
      {1, 0, 0, 9, true},   // panel depth beats widget depth
      {0, 9, 1, 0, false},
  };
  screen(270, 480);
  for (const Case& c : cases) {
    Engine::reset();
    UIRoot* root = makeRoot();
    GameObject* redPanel = GameObject::create("Red Panel", &root->gameObject());
    redPanel->addComponent<UIPanel>()->setDepth(c.redPanel);
    GameObject* bluePanel = GameObject::create("Blue Panel", &root->gameObject());
    bluePanel->addComponent<UIPanel>()->setDepth(c.bluePanel);
    UISprite* r = block("Red", redPanel, {0, 0}, 300, 300, red.toColor(), c.redDepth);
    UISprite* b = block("Blue", bluePanel, {50, 50}, 300, 300, blue.toColor(), c.blueDepth);
    r->gameObject().addComponent<UIBoxCollider>();
    b->gameObject().addComponent<UIBoxCollider>();
    std::string label = ::testing::PrintToString(std::vector<int>{c.redPanel, c.redDepth, c.bluePanel, c.blueDepth});
    EXPECT_EQ(pixelAt(*root, {25.0F, 25.0F}), c.redOnTop ? red : blue) << label;
    EXPECT_EQ(root->objectAt({25.0F, 25.0F}), c.redOnTop ? &r->gameObject() : &b->gameObject()) << label;
    // Where only one lies, that one is hit whatever the order.
    EXPECT_EQ(root->objectAt({-120.0F, -120.0F}), &r->gameObject()) << label;
  }
}

TEST_F(UiTest, ClippingPanelHidesAndShieldsWhatLiesOutside) {
  screen(270, 480);
  UIRoot* root = makeRoot();
  GameObject* view = GameObject::create("View", &root->gameObject());
  view->setLocalPosition({0.0F, 100.0F, 0.0F});
  auto* panel = view->addComponent<UIPanel>();
  panel->setClipping(true);
  panel->setClipRect({0.0F, 0.0F}, {400.0F, 400.0F});
  // One cell straddles the bottom edge of the view (y 100 - 200 = -100).
  UISprite* cell = block("Cell", view, {0.0F, -200.0F}, 200.0F, 200.0F, Color::white());
  cell->gameObject().addComponent<UIBoxCollider>();

  EXPECT_EQ(pixelAt(*root, {0.0F, -60.0F}).r, 255);  // inside the view
  EXPECT_EQ(pixelAt(*root, {0.0F, -150.0F}).r, 0);   // below it: clipped away
  EXPECT_EQ(root->objectAt({0.0F, -60.0F}), &cell->gameObject());
  EXPECT_EQ(root->objectAt({0.0F, -150.0F}), nullptr);

  // A label whose rectangle lies outside the view (x 250 - 270) but whose centred text reaches
  // into it is still drawn there: what is passed over is what the draw would touch, not the box.
  GameObject* caption = GameObject::create("Caption", view);
  caption->setLayer(std::string_view("UI"));
  caption->setLocalPosition({260.0F, 100.0F, 0.0F});
  auto* label = caption->addComponent<UILabel>();
  label->setSize(20.0F, 200.0F);
  label->setFontSize(160.0F);
  label->setText("WWWWWW");
  drawFrame(backend_->device());
  const Vec2 from = px(*root, {110.0F, 150.0F});
  const Vec2 to = px(*root, {195.0F, 250.0F});
  int lit = 0;
  for (Color32 p : backend_->device().readPixels(static_cast<int>(from.x), static_cast<int>(from.y),
                                                 static_cast<int>(to.x - from.x), static_cast<int>(to.y - from.y))) {
    lit += p.r > 128 ? 1 : 0;
  }
  EXPECT_GT(lit, 0);
  caption->setActive(false);

  // Nested clips intersect: an inner panel cut off wholly by the outer one shows nothing.
  GameObject* inner = GameObject::create("Inner", view);
  auto* innerPanel = inner->addComponent<UIPanel>();
  innerPanel->setClipping(true);
  innerPanel->setClipRect({0.0F, -400.0F}, {400.0F, 200.0F});
  block("Hidden", inner, {0.0F, -400.0F}, 200.0F, 200.0F, Color::white());
  std::vector<UITreeItem> widgets;
  std::vector<UITreeItem> colliders;
  walkUiTree(root->gameObject(), widgets, colliders);
  EXPECT_EQ(widgets.size(), 1U);
  // Turning clipping off draws the whole cell.
  panel->setClipping(false);
  EXPECT_EQ(pixelAt(*root, {0.0F, -150.0F}).r, 255);
}

TEST_F(UiTest, SlicedSpriteKeepsItsBordersWhileTheMiddleStretches) {
  // A 60 x 60 texture: a 20-texel red border around a green middle. One border texel is one
  // canvas unit, so on a 400 x 200 sprite the border stays 20 units wide on every side.
  const Color32 red{255, 0, 0, 255};
  const Color32 green{0, 255, 0, 255};
  TextureRef texture = Texture::create(60, 60);
  std::vector<Color32> pixels(3600, red);
  for (int y = 20; y < 40; ++y) {
    for (int x = 20; x < 40; ++x) pixels[static_cast<std::size_t>(y * 60 + x)] = green;
  }
  texture->setPixels32(pixels);
  texture->setFilterMode(FilterMode::Point);
  texture->apply();
  screen(540, 960);  // scale 0.5
  UIRoot* root = makeRoot();
  UISprite* sprite = block("Frame", &root->gameObject(), {}, 400.0F, 200.0F, Color::white());
  sprite->setTexture(texture);
  sprite->setType(UISprite::Type::Sliced);
  sprite->setBorder({20.0F, 20.0F, 20.0F, 20.0F});
  struct Probe {
    Vec2 at;
    Color32 expected;
  };
  const std::vector<Probe> probes = {
      {{-190.0F, 0.0F}, red},  {{-170.0F, 0.0F}, green}, {{190.0F, 0.0F}, red},  {{170.0F, 0.0F}, green},
      {{0.0F, 90.0F}, red},    {{0.0F, 70.0F}, green},   {{0.0F, -90.0F}, red},  {{190.0F, -90.0F}, red},
  };
  for (const Probe& p : probes) EXPECT_EQ(pixelAt(*root, p.at), p.expected) << p.at.x << ", " << p.at.y;
  // Stretched whole instead, a third of the width is border.
  sprite->setType(UISprite::Type::Simple);
  EXPECT_EQ(pixelAt(*root, {-100.0F, 0.0F}), red);
  EXPECT_EQ(pixelAt(*root, {0.0F, 0.0F}), green);
}

}  // namespace
}  // namespace uitest
