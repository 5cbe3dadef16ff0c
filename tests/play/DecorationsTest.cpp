// The play scene's self-running parts: the clear background's rainbow fade, the hint's blink that
// ends with TimeUP, and the clear caption's fade-in, each restarted whenever its object is shown.
#include <gtest/gtest.h>

#include "picture/PictureFixture.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UITweener.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "play/ClearBackground.h"
#include "play/ImageHint.h"
#include "play/UI_GameClear.h"

namespace {

using platform::GameObject;

class Decorations : public picture_test::PictureTest {};

TEST_F(Decorations, ClearBackgroundFadesItsRainbowInEachTimeItIsShown) {
  GameObject* object = GameObject::create("ClearBackground");
  object->setActive(false);
  object->addComponent<platform::SpriteRenderer>();
  auto* rainbow = object->addComponent<platform::PlasmaRainbowEffect>();
  rainbow->setEnable(true);
  object->addComponent<ClearBackground>();
  for (int shown = 0; shown < 2; ++shown) {
    object->setActive(true);
    EXPECT_EQ(rainbow->alpha(), 0.0F);
    frames(60);
    EXPECT_GT(rainbow->alpha(), 0.3F);
    EXPECT_LT(rainbow->alpha(), 1.0F);
    frames(61);
    EXPECT_EQ(rainbow->alpha(), 1.0F);
    object->setActive(false);
  }
  // It fills the screen behind any picture with a sheet of its own.
  ASSERT_TRUE(object->getComponent<platform::SpriteRenderer>()->sprite());
  EXPECT_GE(object->getComponent<platform::SpriteRenderer>()->sprite()->size().y, 1920.0F);
}

TEST_F(Decorations, HintBlinksForThreeSecondsThenHides) {
  GameObject* object = GameObject::create("ImageHint");
  object->setActive(false);
  auto* renderer = object->addComponent<platform::SpriteRenderer>();
  object->addComponent<ImageHint>();
  object->setActive(true);
  int hiddenFrames = 0;
  for (int i = 0; i < 170; ++i) {
    frames(1);
    if (renderer->color().a == 0.0F) ++hiddenFrames;
  }
  EXPECT_GT(hiddenFrames, 40);  // about half of the time
  EXPECT_TRUE(object->activeSelf());
  frames(12);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(renderer->color().a, 1.0F);

  // Hidden early, its pending calls go with it: shown again it lasts a full three seconds.
  object->setActive(true);
  frames(60);
  object->setActive(false);
  object->setActive(true);
  frames(150);
  EXPECT_TRUE(object->activeSelf());
  frames(40);
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(Decorations, ClearCaptionFadesInWheneverThePanelOpens) {
  GameObject* panel = GameObject::create("UI_GAMECLEAR");
  panel->setActive(false);
  panel->addComponent<UI_GameClear>();
  GameObject* caption = GameObject::create("lblClear", GameObject::create("Banner", panel));
  auto* label = caption->addComponent<platform::UILabel>();
  auto* fade = caption->addComponent<platform::UITweenAlpha>();
  fade->duration = 1.0F;
  for (int opened = 0; opened < 2; ++opened) {
    panel->setActive(true);
    EXPECT_EQ(label->alpha(), 0.0F);
    frames(30);
    EXPECT_GT(label->alpha(), 0.0F);
    EXPECT_LT(label->alpha(), 1.0F);
    frames(35);
    EXPECT_EQ(label->alpha(), 1.0F);
    panel->setActive(false);
  }
}

}  // namespace
