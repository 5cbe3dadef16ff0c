// VelColorChange: the hue cycle over time on a world or a UI sprite, saturation and value taken
// from the change colour, the original colour given back, and a period of 0 refused.
#include "effects/EffectsTestSupport.h"
#include "platform/ui/Widgets.h"
#include "util/VelColorChange.h"
#include "util/VelUtility.h"

namespace effectstest {
namespace {

using namespace platform;

void expectColor(Color got, Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-3F);
  EXPECT_NEAR(got.g, want.g, 1e-3F);
  EXPECT_NEAR(got.b, want.b, 1e-3F);
  EXPECT_NEAR(got.a, want.a, 1e-3F);
}

TEST_F(EffectsTest, ColorChangeRunsOnceAroundTheWheelPerPeriod) {
  SpriteRenderer* renderer = picture();
  renderer->setColor({0.2F, 0.4F, 0.6F, 0.5F});
  auto* change = renderer->gameObject().addComponent<VelColorChange>();
  EXPECT_EQ(change->m_OriginalColor, (Color{0.2F, 0.4F, 0.6F, 0.5F}));
  change->set(1.0F, 1.0F, 2.0F);
  // Hue 90 after a quarter of the 2 s period, and again one period later; 270 at three quarters.
  struct Point {
    int frames;  // of 1/60 s, counted from the start
    double hue;
  };
  int done = 0;
  for (Point point : {Point{30, 90.0}, Point{90, 270.0}, Point{150, 90.0}}) {
    SCOPED_TRACE(point.frames);
    steps(point.frames - done);
    done = point.frames;
    expectColor(renderer->color(), VelUtility::ChangeHSVtoRGB(point.hue, 1.0, 1.0));
  }
  expectColor(renderer->color(), {0.5F, 1.0F, 0.0F, 1.0F});
  EXPECT_NEAR(change->mf_CurrentTime, 0.5F, 1e-3F);

  change->disable();
  EXPECT_FALSE(change->enable);
  EXPECT_EQ(renderer->color(), (Color{0.2F, 0.4F, 0.6F, 0.5F}));
  steps(10);
  EXPECT_EQ(renderer->color(), (Color{0.2F, 0.4F, 0.6F, 0.5F}));
}

TEST_F(EffectsTest, ColorChangeTakesSaturationAndValueOfTheChangeColour) {
  SpriteRenderer* renderer = picture();
  auto* change = renderer->gameObject().addComponent<VelColorChange>();
  change->m_ChangeColor = {0.8F, 0.4F, 0.2F, 1.0F};  // value 0.8, saturation 0.75
  change->set(4.0F);
  EXPECT_TRUE(change->enable);
  EXPECT_NEAR(change->mf_S, 0.75F, 1e-6F);
  EXPECT_NEAR(change->mf_V, 0.8F, 1e-6F);
  EXPECT_FLOAT_EQ(change->mf_Time, 4.0F);
  steps(60);  // a quarter of the period: hue 90
  expectColor(renderer->color(), VelUtility::ChangeHSVtoRGB(90.0, 0.75, 0.8));

  // A period of 0 would divide by zero: refused, and the running cycle goes on as it was.
  change->set(1.0F, 1.0F, 0.0F);
  EXPECT_FLOAT_EQ(change->mf_Time, 4.0F);
  EXPECT_NEAR(change->mf_S, 0.75F, 1e-6F);
  EXPECT_FALSE(errors_.empty());
}

TEST_F(EffectsTest, ColorChangeCyclesAUiSpriteWithoutAWorldSprite) {
  GameObject* object = GameObject::create("Badge");
  auto* image = object->addComponent<UISprite>();
  image->setColor({0.9F, 0.9F, 0.9F, 1.0F});
  auto* change = object->addComponent<VelColorChange>();
  EXPECT_FALSE(change->mp_Sprite);
  EXPECT_EQ(change->mp_UIImage.get(), image);
  change->set(1.0F, 0.5F, 1.0F);
  steps(30);  // half the period: hue 180
  expectColor(image->color(), VelUtility::ChangeHSVtoRGB(180.0, 1.0, 0.5));
  change->disable();
  EXPECT_EQ(image->color(), (Color{0.9F, 0.9F, 0.9F, 1.0F}));
}

}  // namespace
}  // namespace effectstest
