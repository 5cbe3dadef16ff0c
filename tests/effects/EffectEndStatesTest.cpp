// The end states of every effect: the parameter values at which the picture must be exactly the
// plain one, those at which nothing at all may be drawn, and parameters landing on their ends.
#include <functional>

#include "EffectsTestSupport.h"
#include "platform/engine/Tween.h"

namespace effectstest {
namespace {

using namespace platform;

// Puts effect components on a test picture, lets some steps pass and compares what is drawn with
// the plain pixels. Each EndCase joins a function that adds and sets the effects with one of the
// two outcomes, and one loop runs them all, each on a newly reset engine. The other two tests look
// at the parameters instead of the pixels: that setters hold values in range, and that tweens
// driving those setters finish exactly on their targets.
enum class Expect { Unchanged, NothingDrawn };

// The function gets the picture's own object after the engine reset of its case, so it looks up
// nothing and keeps no pointer between cases. The name goes into the trace of a failure.
struct EndCase {
  const char* name;
  std::function<void(GameObject&)> setUp;
  Expect expect;
};

// Also checks the margin of shown.pad pixels around the picture, where a default Color32 is
// wanted, so an effect that draws past the edge is found. Differences are counted and reported
// once rather than pixel by pixel.
void expectUnchanged(const Drawn& shown, const std::vector<Color32>& original, int w, int h) {
  ASSERT_FALSE(shown.pixels.empty());
  int differing = 0;
  for (int y = -shown.pad; y < h + shown.pad; ++y) {
    for (int x = -shown.pad; x < w + shown.pad; ++x) {
      bool inside = x >= 0 && y >= 0 && x < w && y < h;
      // The row-by-row index is only valid inside the picture, so the margin must not reach it.
      Color32 want = inside ? original[static_cast<std::size_t>(y * w + x)] : Color32{};
      differing += shown.at(x, y) == want ? 0 : 1;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(EffectsTest, EachEffectLeavesThePictureAloneOrHidesItAtItsEnds) {
  const std::vector<EndCase> cases = {
      {"dissolve amount 0", [](GameObject& o) {
         auto* e = o.addComponent<PixelDissolveEffect>();
         e->setEnable(true);
         e->setAmount(0.0F);
       }, Expect::Unchanged},
      {"dissolve amount 1", [](GameObject& o) {
         auto* e = o.addComponent<PixelDissolveEffect>();
         e->setEnable(true);
         e->setAmount(1.0F);
       }, Expect::NothingDrawn},
      {"dissolve amount 1 but switched off", [](GameObject& o) {
         auto* e = o.addComponent<PixelDissolveEffect>();
         // The amount is set without setEnable(true): a newly added effect is off, and its stored
         // amount must not show.
         e->setAmount(1.0F);
       }, Expect::Unchanged},
      {"teleport-in fade 0, alpha 1", [](GameObject& o) {
         auto* e = o.addComponent<TeleportInEffect>();
         e->setEnable(true);
         e->setFade(0.0F);
         e->setAlpha(1.0F);
       }, Expect::Unchanged},
      {"teleport-in alpha 0", [](GameObject& o) {
         auto* e = o.addComponent<TeleportInEffect>();
         e->setEnable(true);
         // The fade is between its ends here, so the alpha alone has to hide the picture.
         e->setFade(0.6F);
         e->setAlpha(0.0F);
       }, Expect::NothingDrawn},
      {"rainbow alpha 0", [](GameObject& o) {
         auto* e = o.addComponent<PlasmaRainbowEffect>();
         e->setEnable(true);
         e->setAlpha(0.0F);
       }, Expect::Unchanged},
      {"outline spread 0", [](GameObject& o) {
         auto* e = o.addComponent<OutlineEffect>();
         e->setEnable(true);
         e->setColor({1.0F, 1.0F, 0.0F, 1.0F});
         e->setSpread(0.0F);
       }, Expect::Unchanged},
      {"outline in a transparent colour", [](GameObject& o) {
         auto* e = o.addComponent<OutlineEffect>();
         e->setEnable(true);
         // The spread is above 0 this time, so the colour's alpha is what must stop the outline;
         // the case before has it the other way round.
         e->setColor({1.0F, 1.0F, 0.0F, 0.0F});
         e->setSpread(0.1F);
       }, Expect::Unchanged},
      {"pixel-die amount 0", [](GameObject& o) {
         auto* e = o.addComponent<PixelDieEffect>();
         e->setEnable(true);
         e->setAmount(0.0F);
       }, Expect::Unchanged},
      {"pixel-die amount 1", [](GameObject& o) {
         auto* e = o.addComponent<PixelDieEffect>();
         e->setEnable(true);
         e->setAmount(1.0F);
       }, Expect::NothingDrawn},
      {"rainbow and reflection over a full dissolve", [](GameObject& o) {
         // One effect is added before the dissolve and one after it, and neither may bring back
         // pixels that the dissolve took away.
         o.addComponent<PlasmaRainbowEffect>()->setEnable(true);
         auto* dissolve = o.addComponent<PixelDissolveEffect>();
         dissolve->setEnable(true);
         dissolve->setAmount(1.0F);
         o.addComponent<ShinyReflectionEffect>()->setEnable(true);
       }, Expect::NothingDrawn},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::reset();
    SpriteRenderer* renderer = picture();
    c.setUp(renderer->gameObject());
    steps(3);
    Drawn shown = drawn(*renderer);
    if (c.expect == Expect::Unchanged) {
      expectUnchanged(shown, plain(), kW, kH);
    } else {
      // Makes sure there is a drawing to look at, since a count of 0 means nothing without one.
      ASSERT_FALSE(shown.pixels.empty());
      EXPECT_EQ(shown.coveredCount(), 0U);
    }
  }
}

// Values out of range are held at the nearest end, so a tween that overshoots cannot break a look.
TEST_F(EffectsTest, ParametersAreHeldToTheirRanges) {
  GameObject* object = GameObject::create("Effects");
  auto* dissolve = object->addComponent<PixelDissolveEffect>();
  auto* teleport = object->addComponent<TeleportInEffect>();
  auto* outline = object->addComponent<OutlineEffect>();
  dissolve->setAmount(1.5F);
  teleport->setFade(-0.2F);
  teleport->setAlpha(2.0F);
  outline->setSpread(-1.0F);
  // Each channel is held by itself: 1.2 becomes 1 and -0.1 becomes 0, while 0.5 and 0.25 pass
  // unchanged.
  outline->setColor({1.2F, 0.5F, -0.1F, 0.25F});
  EXPECT_FLOAT_EQ(dissolve->amount(), 1.0F);
  EXPECT_FLOAT_EQ(teleport->fade(), 0.0F);
  EXPECT_FLOAT_EQ(teleport->alpha(), 1.0F);
  EXPECT_FLOAT_EQ(outline->spread(), 0.0F);
  EXPECT_EQ(outline->color(), (Color{1.0F, 0.5F, 0.0F, 0.25F}));
}

// The piece's completion checks its outline for exactly spread 0.02 and colour alpha 0, so tweens
// of the parameters must land on their end values exactly, also when completed early.
TEST_F(EffectsTest, TweenedParametersLandExactlyOnTheirEnds) {
  SpriteRenderer* renderer = picture();
  auto* outline = renderer->gameObject().addComponent<OutlineEffect>();
  outline->setEnable(true);
  outline->setColor({0.3F, 0.6F, 0.9F, 1.0F});
  GameObject* object = &renderer->gameObject();
  for (bool early : {false, true}) {
    SCOPED_TRACE(early ? "completed early" : "run to the end");
    // The tweens read their start through the getters, so the second round must put both values
    // back; otherwise it would begin at the targets and prove nothing.
    outline->setSpread(0.0F);
    outline->setColor({0.3F, 0.6F, 0.9F, 1.0F});
    Tweens::to(object, [outline] { return outline->spread(); }, [outline](float v) { outline->setSpread(v); }, 0.02F,
               1.0F);
    Tweens::to(object, [outline] { return outline->color(); }, [outline](Color c) { outline->setColor(c); },
               Color{0.3F, 0.6F, 0.9F, 0.0F}, 1.0F);
    // After 70 steps the one-second tweens have to be finished by themselves; after 20,
    // completeAll has to bring them to their ends.
    steps(early ? 20 : 70);
    if (early) Tweens::completeAll();
    // EXPECT_EQ asks for the identical float, whereas EXPECT_FLOAT_EQ would let a tiny difference
    // pass.
    EXPECT_EQ(outline->spread(), 0.02F);
    EXPECT_EQ(outline->color().a, 0.0F);
  }
}

}  // namespace
}  // namespace effectstest
