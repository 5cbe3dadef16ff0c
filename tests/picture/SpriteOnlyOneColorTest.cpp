// The piece: one colour drawn alone, its outline reset on refresh, and the entrance and completion
// effects with the command that ends the completion, also when every tween is completed at once.
#include <gtest/gtest.h>

#include <string>

#include "picture/PictureFixture.h"
#include "picture/SpriteOnlyOneColor.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using platform::Color;
using platform::Color32;
using platform::GameObject;

// Counts the completion command it receives.
class CompletionCounter : public platform::Component {
 public:
  // The method is registered under the command's name, which must match the string given to
  // setCompleteEffect letter for letter, or the count stays 0.
  CompletionCounter() { answer("cmd_Complete_Effect_Next", &CompletionCounter::onComplete); }
  void onComplete() { ++count; }
  int count = 0;
};

// The piece is an object with a renderer and two effects, plus a child that has its own renderer,
// the outline and the teleport effect. The receiver is a separate object, so a command can only
// reach it by being sent.
class PieceTest : public picture_test::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    // The component type is registered before the first CompletionCounter is added below.
    platform::ComponentRegistry::add<CompletionCounter>("CompletionCounter");
    putPicture("three", 3, 1, {{1, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}, {0, 1, 2});
    GameObject* object = GameObject::create("ImageFore");
    object->addComponent<platform::SpriteRenderer>();
    rainbow_ = object->addComponent<platform::PlasmaRainbowEffect>();
    reflect_ = object->addComponent<platform::ShinyReflectionEffect>();
    GameObject* outline = GameObject::create("OutLineEffect", object);
    outlineRenderer_ = outline->addComponent<platform::SpriteRenderer>();
    outline_ = outline->addComponent<platform::OutlineEffect>();
    in_ = outline->addComponent<platform::TeleportInEffect>();
    // The piece is added after its effects and the outline child, so they are all there when it
    // looks for them.
    piece_ = object->addComponent<SpriteOnlyOneColor>();
    receiver_ = GameObject::create("Main Camera")->addComponent<CompletionCounter>();
    piece_->LoadImage("three");
  }

  SpriteOnlyOneColor* piece_ = nullptr;
  CompletionCounter* receiver_ = nullptr;
  platform::PlasmaRainbowEffect* rainbow_ = nullptr;
  platform::ShinyReflectionEffect* reflect_ = nullptr;
  platform::SpriteRenderer* outlineRenderer_ = nullptr;
  platform::OutlineEffect* outline_ = nullptr;
  platform::TeleportInEffect* in_ = nullptr;
};

TEST_F(PieceTest, DrawsOnlyTheChosenColourInItsPaletteValue) {
  // As in the picture model, a playable index goes in and a palette entry comes out: entry 0 is
  // pre-filled, so playable 1 is entry 2, the green one.
  piece_->setOnlyColor(1);
  EXPECT_EQ(piece_->onlyColor(), 2);
  EXPECT_EQ(piece_->getOnlyColor(1), (Color{0, 1, 0, 1}));
  EXPECT_EQ(piece_->getOnlyColorIndex(0), 1);
  // An index past the last playable colour gives -1 here and the clear colour below, while the
  // setter ignores it and keeps the earlier choice.
  EXPECT_EQ(piece_->getOnlyColorIndex(2), -1);
  EXPECT_EQ(piece_->getOnlyColor(2), Color::clear());
  piece_->setOnlyColor(7);
  EXPECT_EQ(piece_->onlyColor(), 2);
  piece_->refresh();
  ASSERT_TRUE(piece_->texture());
  // The chosen pixel has its palette green although nothing was filled or enabled; the other two,
  // the pre-filled one included, are clear.
  EXPECT_EQ(piece_->texture()->pixels32(), (std::vector<Color32>{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 255, 0, 255}}));
  // The outline renderer shows the same sprite; its outline is reset to the piece's colour.
  EXPECT_EQ(outlineRenderer_->sprite(), piece_->gameObject().getComponent<platform::SpriteRenderer>()->sprite());
  EXPECT_EQ(outline_->color(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(outline_->spread(), 0.0F);
  EXPECT_FALSE(piece_->isOutEffect_Complete());
}

TEST_F(PieceTest, EntranceTeleportsInWithTheRainbowAndEndsWithTheOutlineHidden) {
  piece_->setOnlyColor(0);
  piece_->refresh();
  // Without a receiver and a command the entrance ends silently, which the zero count at the end
  // confirms.
  piece_->setInEffect(nullptr, "");
  EXPECT_TRUE(outlineRenderer_->gameObject().activeSelf());
  EXPECT_TRUE(in_->enable());
  EXPECT_TRUE(rainbow_->enable());
  // The rainbow is switched on at once but invisible, and fades in while the teleport runs.
  EXPECT_EQ(rainbow_->alpha(), 0.0F);
  EXPECT_EQ(outlineRenderer_->sortingOrder(), 2);
  frames(45);  // 0.75 s: halfway
  // Only loose bounds are checked halfway, so the test does not fix the easing curve.
  EXPECT_GT(in_->fade(), 0.2F);
  EXPECT_LT(in_->fade(), 1.0F);
  EXPECT_GT(rainbow_->alpha(), 0.0F);
  // That makes 95 frames, about 1.58 s, just past the 1.5 s the entrance takes. The rainbow stays
  // on at full alpha, while the outline object is switched off.
  frames(50);
  EXPECT_FALSE(outlineRenderer_->gameObject().activeSelf());
  EXPECT_FALSE(in_->enable());
  EXPECT_EQ(rainbow_->alpha(), 1.0F);
  EXPECT_TRUE(rainbow_->enable());
  EXPECT_EQ(receiver_->count, 0);
}

TEST_F(PieceTest, CompletionDeliversItsCommandOnceWhenBothTweensEnd) {
  struct Case {
    const char* how;
    bool completeAll;
  };
  // Both cases use the same piece, so the second round also shows that a finished piece can be
  // drawn, brought in and completed again.
  for (const Case c : {Case{"by time", false}, Case{"all completed at once", true}}) {
    receiver_->count = 0;
    piece_->setOnlyColor(0);
    piece_->refresh();
    piece_->setInEffect(nullptr, "");
    // The entrance is finished first, so that none of its tweens is still running when the
    // completion starts.
    platform::Tweens::completeAll();
    // The receiver and its command are set before setOutEffect starts the tweens.
    piece_->setCompleteEffect(&receiver_->gameObject(), "cmd_Complete_Effect_Next");
    piece_->setOutEffect();
    EXPECT_FALSE(rainbow_->enable()) << c.how;
    EXPECT_TRUE(reflect_->enable()) << c.how;
    EXPECT_TRUE(outline_->enable()) << c.how;
    // The outline was at order 2 during the entrance and moves down to 1 for the completion.
    EXPECT_EQ(outlineRenderer_->sortingOrder(), 1) << c.how;
    if (c.completeAll) {
      // Both tweens end within one call here. The command must still go out once, not once for
      // each tween.
      platform::Tweens::completeAll();
    } else {
      // After 30 frames, 0.5 s, the effect is still running; after 70, about 1.17 s, it has ended.
      frames(30);
      EXPECT_EQ(receiver_->count, 0) << c.how;
      EXPECT_FALSE(piece_->isOutEffect_Complete()) << c.how;
      frames(40);
    }
    EXPECT_EQ(receiver_->count, 1) << c.how;
    EXPECT_TRUE(piece_->isOutEffect_Complete()) << c.how;
    EXPECT_FALSE(reflect_->enable()) << c.how;
    EXPECT_FALSE(outlineRenderer_->gameObject().activeSelf()) << c.how;
    // A few more frames would show a second, late delivery.
    frames(5);
    EXPECT_EQ(receiver_->count, 1) << c.how;
  }
}

}  // namespace
