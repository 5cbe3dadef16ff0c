// The work the effects do and when: nothing in a still frame, one redraw per change, at most 30
// redraws a second while animated, the plain sprite handed back when every effect is off, a new
// picture taken up, template copies drawing on their own, the outline's border keeping the
// picture in place, the appear tween driving a dissolve, and effects on a UI sprite.
#include <memory>

#include "EffectsTestSupport.h"
#include "platform/app/Backend.h"
#include "platform/base/Resources.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Timers.h"
#include "platform/engine/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawPass.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"

namespace effectstest {
namespace {

using namespace platform;

TEST_F(EffectsTest, AStillSpriteCostsNoRedrawAndNoUpload) {
  auto backend = HeadlessBackend::create(200, 200);
  ASSERT_TRUE(backend);
  GameObject::create("Main Camera")->addComponent<Camera>()->setOrthographicSize(100.0F);
  SpriteRenderer* renderer = picture();
  auto* outline = renderer->gameObject().addComponent<OutlineEffect>();
  auto* dissolve = renderer->gameObject().addComponent<PixelDissolveEffect>();
  outline->setEnable(true);
  outline->setSpread(0.05F);
  dissolve->setEnable(true);
  dissolve->setAmount(0.3F);
  auto frame = [&] {
    Engine::step(Time::kFixedDeltaTime);
    drawFrame(backend->device());
  };
  frame();
  frame();
  const std::uint64_t rebuilds = outline->rebuildCount();
  const std::uint64_t uploads = outline->uploadCount();
  const std::uint64_t deviceUploads = backend->device().uploadCount();
  EXPECT_EQ(rebuilds, 1U);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(outline->rebuildCount(), rebuilds);
  EXPECT_EQ(outline->uploadCount(), uploads);
  EXPECT_EQ(backend->device().uploadCount(), deviceUploads);

  // Setting the values it already has is no change; two changes in one frame are one redraw.
  outline->setSpread(0.05F);
  dissolve->setEnable(true);
  frame();
  EXPECT_EQ(outline->rebuildCount(), rebuilds);
  outline->setSpread(0.06F);
  dissolve->setAmount(0.4F);
  frame();
  frame();
  EXPECT_EQ(outline->rebuildCount(), rebuilds + 1);
  EXPECT_EQ(dissolve->rebuildCount(), rebuilds + 1);
  EXPECT_EQ(backend->device().uploadCount(), deviceUploads + 1);
}

TEST_F(EffectsTest, AnimatedEffectsRedrawAtMostThirtyTimesASecond) {
  struct Animated {
    const char* name;
    void (*add)(GameObject&);
  };
  const Animated cases[] = {
      {"rainbow", [](GameObject& o) { o.addComponent<PlasmaRainbowEffect>()->setEnable(true); }},
      {"reflection", [](GameObject& o) { o.addComponent<ShinyReflectionEffect>()->setEnable(true); }},
      {"teleport-in", [](GameObject& o) { o.addComponent<TeleportInEffect>()->setEnable(true); }},
  };
  for (const Animated& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::reset();
    SpriteRenderer* renderer = picture();
    c.add(renderer->gameObject());
    steps(1);
    const SpriteEffectStack& stack = *renderer->gameObject().getComponent<SpriteEffectStack>();
    const std::uint64_t first = stack.rebuildCount();
    steps(60);  // one second of fixed frames
    const std::uint64_t perSecond = stack.rebuildCount() - first;
    EXPECT_GE(perSecond, 29U);
    EXPECT_LE(perSecond, 30U);
  }
}

TEST_F(EffectsTest, SwitchingEveryEffectOffGivesThePlainSpriteBack) {
  SpriteRenderer* renderer = picture();
  const SpriteRef plainSprite = renderer->sprite();
  auto* rainbow = renderer->gameObject().addComponent<PlasmaRainbowEffect>();
  auto* reflection = renderer->gameObject().addComponent<ShinyReflectionEffect>();
  rainbow->setEnable(true);
  reflection->setEnable(true);
  steps(2);
  EXPECT_NE(renderer->sprite(), plainSprite);
  rainbow->setEnable(false);
  steps(1);
  EXPECT_NE(renderer->sprite(), plainSprite);  // the reflection is still on
  // The component's own switch counts as well as the effect's.
  reflection->setEnabled(false);
  steps(1);
  EXPECT_EQ(renderer->sprite(), plainSprite);
  const std::uint64_t rebuilds = rainbow->rebuildCount();
  steps(20);
  EXPECT_EQ(rainbow->rebuildCount(), rebuilds);
  EXPECT_EQ(renderer->sprite(), plainSprite);
}

TEST_F(EffectsTest, ANewPictureFromTheGameIsTakenUp) {
  SpriteRenderer* renderer = picture();
  auto* rainbow = renderer->gameObject().addComponent<PlasmaRainbowEffect>();
  auto* outline = renderer->gameObject().addComponent<OutlineEffect>();
  rainbow->setEnable(true);
  rainbow->setAlpha(0.0F);
  outline->setEnable(true);
  outline->setSpread(0.05F);
  steps(2);
  const SpriteEffectStack& stack = *renderer->gameObject().getComponent<SpriteEffectStack>();

  // A fresh sprite, as a picture refresh gives: a filled 20 x 10 block.
  std::vector<Color32> block(200, kCap);
  SpriteRef fresh = makeSprite(block, 20, 10);
  renderer->setSprite(fresh);
  steps(1);
  EXPECT_EQ(stack.plainSprite(), fresh);
  Drawn shown = drawn(*renderer, 20, 10);
  EXPECT_EQ(shown.at(10, 5), kCap);
  // The band (5% of 20 pixels = 1 pixel) now follows the block.
  EXPECT_EQ(shown.at(-1, 5).a, 255);
  EXPECT_EQ(shown.at(-3, 5).a, 0);

  // Pixels written into the same texture and applied are a new picture too.
  const std::uint64_t rebuilds = stack.rebuildCount();
  std::vector<Color32> recoloured(200, kEye);
  fresh->texture->setPixels32(recoloured);
  fresh->texture->apply();
  steps(1);
  EXPECT_EQ(stack.rebuildCount(), rebuilds + 1);
  EXPECT_EQ(drawn(*renderer, 20, 10).at(10, 5), kEye);

  // A picture the game destroyed is not kept alive by the effects' copy of it.
  fresh->texture->destroy();
  steps(1);
  EXPECT_EQ(renderer->sprite(), fresh);
}

TEST_F(EffectsTest, EffectsWithoutARendererSayWhatIsMissing) {
  GameObject* object = GameObject::create("Logo");
  object->addComponent<PixelDieEffect>()->setEnable(true);
  steps(2);
  ASSERT_EQ(errors_.size(), 1U);
  EXPECT_NE(errors_[0].find("\"Logo\""), std::string::npos);
  EXPECT_NE(errors_[0].find("SpriteRenderer"), std::string::npos);
}

TEST_F(EffectsTest, TheOutlineBorderKeepsThePictureInPlace) {
  SpriteRenderer* renderer = picture();
  renderer->gameObject().setLocalPosition({100.0F, -40.0F, 0.0F});
  const Rect before = renderer->worldRect();
  auto* outline = renderer->gameObject().addComponent<OutlineEffect>();
  outline->setEnable(true);
  outline->setSpread(0.1F);  // 6 pixels of a 60-pixel-wide picture
  steps(1);
  Drawn shown = drawn(*renderer);
  ASSERT_GE(shown.pad, 7);
  const Rect after = renderer->worldRect();
  const auto pad = static_cast<float>(shown.pad);
  EXPECT_FLOAT_EQ(after.x, before.x - pad);
  EXPECT_FLOAT_EQ(after.y, before.y - pad);
  EXPECT_FLOAT_EQ(after.width, before.width + 2.0F * pad);
  EXPECT_FLOAT_EQ(after.height, before.height + 2.0F * pad);
}

TEST_F(EffectsTest, ATemplateCopyDrawsIntoItsOwnTexture) {
  ComponentRegistry::add<SpriteRenderer>("SpriteRenderer");
  registerEffectComponents();
  SpriteRenderer* renderer = picture();
  auto* outline = renderer->gameObject().addComponent<OutlineEffect>();
  outline->setEnable(true);
  outline->setColor({0.0F, 1.0F, 0.0F, 1.0F});
  outline->setSpread(0.05F);
  steps(1);
  GameObject* copy = GameObject::instantiate(renderer->gameObject());
  auto* copiedOutline = copy->getComponent<OutlineEffect>();
  ASSERT_NE(copiedOutline, nullptr);
  copiedOutline->setColor({1.0F, 0.0F, 1.0F, 1.0F});
  steps(1);
  const auto* copiedRenderer = copy->getComponent<SpriteRenderer>();
  ASSERT_NE(copy->getComponent<SpriteEffectStack>()->texture(), nullptr);
  EXPECT_NE(copy->getComponent<SpriteEffectStack>()->texture(),
            renderer->gameObject().getComponent<SpriteEffectStack>()->texture());
  // Both show the plain picture with their own band colour, not a band drawn over a band.
  EXPECT_EQ(copy->getComponent<SpriteEffectStack>()->plainSprite(),
            renderer->gameObject().getComponent<SpriteEffectStack>()->plainSprite());
  const int row = kH / 2;
  int edge = 0;
  while (edge < kW && !plain()[static_cast<std::size_t>(row * kW + edge)].a) ++edge;
  EXPECT_EQ(drawn(*renderer).at(edge - 1, row), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(drawn(*copiedRenderer).at(edge - 1, row), (Color32{255, 0, 255, 255}));
  EXPECT_EQ(drawn(*copiedRenderer).at(edge, row), plain()[static_cast<std::size_t>(row * kW + edge)]);
}

TEST_F(EffectsTest, ACopyKeepsShowingWhenItsOriginalIsDestroyedTheFrameItIsMade) {
  ComponentRegistry::add<SpriteRenderer>("SpriteRenderer");
  registerEffectComponents();
  SpriteRenderer* renderer = picture();
  renderer->gameObject().addComponent<OutlineEffect>()->setEnable(true);
  steps(1);
  // Copied and destroyed mid-frame: the copy has not drawn its own texture before this frame is drawn.
  GameObject* copy = nullptr;
  Timers::after(nullptr, 0.0F, [&] {
    copy = GameObject::instantiate(renderer->gameObject());
    renderer->gameObject().destroy();
  });
  steps(1);
  ASSERT_NE(copy, nullptr);
  const SpriteRef& shown = copy->getComponent<SpriteRenderer>()->sprite();
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->texture->isDestroyed());
  steps(1);
  EXPECT_FALSE(copy->getComponent<SpriteRenderer>()->sprite()->texture->isDestroyed());
}

}  // namespace
}  // namespace effectstest

namespace effectstest {
namespace {

// The picture's appear effect as the play scene runs it: the dissolve enabled at 1, tweened to 0
// over 2 s and switched off when the tween ends.
TEST_F(EffectsTest, TheAppearTweenBringsThePictureInOverTwoSeconds) {
  SpriteRenderer* renderer = picture();
  const SpriteRef plainSprite = renderer->sprite();
  auto* dissolve = renderer->gameObject().addComponent<PixelDissolveEffect>();
  dissolve->setEnable(true);
  dissolve->setAmount(1.0F);
  bool done = false;
  Tweens::to(&renderer->gameObject(), [dissolve] { return dissolve->amount(); },
             [dissolve](float amount) { dissolve->setAmount(amount); }, 0.0F, 2.0F)
      .onComplete([&] {
        dissolve->setEnable(false);
        done = true;
      });
  std::size_t last = 0;
  for (int quarter = 0; quarter < 4; ++quarter) {
    steps(quarter == 0 ? 1 : 30);
    const std::size_t shown = drawn(*renderer).coveredCount();
    if (quarter == 0) {
      EXPECT_EQ(shown, 0U);
    } else {
      EXPECT_GT(shown, last);
    }
    last = shown;
  }
  steps(95);  // past the 2 s, and one more frame for the switch-off to show
  EXPECT_TRUE(done);
  EXPECT_EQ(renderer->sprite(), plainSprite);
}

}  // namespace
}  // namespace effectstest

namespace effectstest {
namespace {

// A UI sprite has no renderer: the effects draw into a texture of the widget's own size, hand it
// to the widget, and give the widget back its texture (and its resource path) when they end.
TEST_F(EffectsTest, EffectsDrawOnAUiSpriteWithoutAWorldRenderer) {
  auto memory = std::make_unique<MemoryResources>();
  TextureRef logo = Texture::create(kW, kH);
  logo->setPixels32(plain());
  memory->put("UI/logo.png", encodePng(*logo));
  auto previous = setResources(std::move(memory));

  GameObject* object = GameObject::create("Logo");
  auto* widget = object->addComponent<UISprite>();
  ASSERT_TRUE(widget->setTexturePath("UI/logo"));
  const TextureRef plainTexture = widget->texture();
  auto* die = object->addComponent<PixelDieEffect>();
  auto* outline = object->addComponent<OutlineEffect>();
  die->setEnable(true);
  die->setAmount(1.0F);
  outline->setEnable(true);
  outline->setSpread(0.1F);
  steps(1);
  ASSERT_NE(widget->texture(), plainTexture);
  // The widget's picture keeps its size: the outline stays inside it.
  EXPECT_EQ(widget->texture()->width(), kW);
  EXPECT_EQ(widget->texture()->height(), kH);
  std::size_t bandPixels = 0;
  for (const Color32& p : widget->texture()->pixels32()) bandPixels += p.a != 0 ? 1 : 0;
  EXPECT_GT(bandPixels, 0U);  // every picture pixel has fallen; only the band is left

  die->setAmount(0.0F);
  steps(1);
  EXPECT_EQ(widget->texture()->pixels32()[static_cast<std::size_t>(kH / 2 * kW + kW / 2)],
            plainTexture->pixels32()[static_cast<std::size_t>(kH / 2 * kW + kW / 2)]);
  die->setEnable(false);
  outline->setEnable(false);
  steps(1);
  EXPECT_EQ(widget->texture(), plainTexture);
  EXPECT_EQ(widget->texturePath(), "UI/logo");
  EXPECT_TRUE(errors_.empty());
  setResources(std::move(previous));
}

}  // namespace
}  // namespace effectstest
