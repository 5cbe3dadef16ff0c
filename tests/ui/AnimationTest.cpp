// Progress bars and the UI tweens: values shown by width or fill, tweens reset and replayed,
// repeating styles, completion handlers, and completing every running tween at once.
#include <vector>

#include "UiFixture.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITweener.h"

namespace uitest {
namespace {

// Sets values on a progress bar and runs alpha and colour tweens, then reads back what the target
// widgets show. TweenTest prepares a one-second linear alpha tween on a panel and counts its
// completions in finished_; its tests usually call resetToBeginning before playForward and then
// move time on with frames(), at about 60 frames to the second.
TEST_F(UiTest, ProgressBarShowsItsValueByWidthOrByFill) {
  UIRoot* root = makeRoot();
  GameObject* holder = GameObject::create("Bar", &root->gameObject());
  auto* bar = holder->addComponent<UIProgressBar>();
  UISprite* plain = block("Fill", holder, {}, 800.0F, 40.0F, Color::white());
  UISprite* filled = block("Filled", holder, {}, 800.0F, 40.0F, Color::white());
  filled->setType(UISprite::Type::Filled);

  struct Case {
    float value;
    float shown;
  };
  // The order matters: 0.25 follows a width of 0, and a bar that scaled its current width would
  // stay at 0 instead of growing to 200. Values outside 0 to 1 are clamped.
  const std::vector<Case> cases = {{0.0F, 0.0F}, {0.25F, 0.25F}, {1.0F, 1.0F}, {1.7F, 1.0F}, {-0.3F, 0.0F}, {0.5F, 0.5F}};
  bar->setForeground(&plain->gameObject());
  for (const Case& c : cases) {
    bar->setValue(c.value);
    EXPECT_FLOAT_EQ(bar->value(), c.shown) << c.value;
    EXPECT_FLOAT_EQ(plain->width(), 800.0F * c.shown) << c.value;  // always a share of the first width
  }
  bar->setForeground(&filled->gameObject());
  for (const Case& c : cases) {
    bar->setValue(c.value);
    EXPECT_FLOAT_EQ(filled->fillAmount(), c.shown) << c.value;
    EXPECT_FLOAT_EQ(filled->width(), 800.0F) << c.value;
  }
}

class TweenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    UIRoot* root = makeRoot();
    GameObject* popup = GameObject::create("Popup", &root->gameObject());
    panel_ = popup->addComponent<UIPanel>();
    tween_ = popup->addComponent<UITweenAlpha>();
    tween_->from = 0.0F;
    tween_->to = 1.0F;
    tween_->duration = 1.0F;
    tween_->ease = Ease::Linear;
    tween_->onFinished().push_back(UIEventHandler::call([this] { ++finished_; }));
  }
  UIPanel* panel_ = nullptr;
  UITweenAlpha* tween_ = nullptr;
  int finished_ = 0;
};

TEST_F(TweenTest, ResetGoesBackToTheStartAndPlayForwardRunsItAgain) {
  for (int round = 1; round <= 2; ++round) {
    tween_->resetToBeginning();
    EXPECT_FLOAT_EQ(panel_->alpha(), 0.0F) << round;
    tween_->playForward();
    frames(30);
    EXPECT_NEAR(panel_->alpha(), 0.5F, 0.02F) << round;
    // With the 30 frames before, this makes 61, one more than the second the tween needs, so its
    // end has surely been reached.
    frames(31);
    EXPECT_FLOAT_EQ(panel_->alpha(), 1.0F) << round;
    EXPECT_EQ(finished_, round);
    EXPECT_FALSE(tween_->isPlaying());
  }
  // Playing forward from the end is an end reached at once.
  tween_->playForward();
  EXPECT_EQ(finished_, 3);
}

TEST_F(TweenTest, DelayHoldsTheStartAndCompleteAllFinishesAtOnce) {
  tween_->delay = 0.5F;
  tween_->resetToBeginning();
  tween_->playForward();
  // The delay lasts 30 frames, so at 20 the tween has not begun to move; completeAll then skips
  // the rest of the wait as well as the run.
  frames(20);
  EXPECT_FLOAT_EQ(panel_->alpha(), 0.0F);  // still waiting
  Tweens::completeAll();
  EXPECT_FLOAT_EQ(panel_->alpha(), 1.0F);
  EXPECT_EQ(finished_, 1);
}

TEST_F(TweenTest, RepeatingStylesTurnAroundOrStartOver) {
  struct Case {
    UITweener::Style style;
    float afterOneAndAHalf;  // alpha 1.5 s in
  };
  // At 1.5 s a loop is halfway up its second pass and a ping-pong halfway down, so both show 0.5.
  // Only the later direction check tells them apart.
  const std::vector<Case> cases = {
      {UITweener::Style::Once, 1.0F},
      {UITweener::Style::Loop, 0.5F},
      {UITweener::Style::PingPong, 0.5F},
  };
  for (const Case& c : cases) {
    finished_ = 0;
    tween_->style = c.style;
    tween_->resetToBeginning();
    tween_->playForward();
    frames(90);
    EXPECT_NEAR(panel_->alpha(), c.afterOneAndAHalf, 0.03F) << static_cast<int>(c.style);
    // The repeating styles also report a completion at the end of a pass, and by now just one pass
    // has ended.
    EXPECT_EQ(finished_, 1) << static_cast<int>(c.style);
    frames(15);  // 1.75 s: loops rise again, ping-pong falls
    if (c.style == UITweener::Style::Loop) {
      EXPECT_GT(panel_->alpha(), c.afterOneAndAHalf);
    } else if (c.style == UITweener::Style::PingPong) {
      EXPECT_LT(panel_->alpha(), c.afterOneAndAHalf);
    }
    // A repeating tween would otherwise still be running when the next case sets its style.
    tween_->stop();
  }
}

TEST_F(TweenTest, ColourTweenAndPlayOnEnable) {
  GameObject* badge = GameObject::create("Badge", &panel_->gameObject());
  // The badge is inactive while it is put together, so playOnEnable takes effect only once the
  // colours and duration are set.
  badge->setActive(false);
  auto* sprite = badge->addComponent<UISprite>();
  auto* colour = badge->addComponent<UITweenColor>();
  colour->from = {1.0F, 0.0F, 0.0F, 1.0F};
  colour->to = {0.0F, 0.0F, 1.0F, 1.0F};
  colour->duration = 0.5F;
  colour->playOnEnable = true;
  // White is neither end of the tween, so seeing the start colour right after enabling proves that
  // the reset wrote it.
  sprite->setColor(Color::white());
  badge->setActive(true);  // enabling resets and plays
  EXPECT_EQ(sprite->color(), colour->from);
  // Half a second is 30 frames; the extra one makes sure the end colour is reached.
  frames(31);
  EXPECT_EQ(sprite->color(), colour->to);
  // Disabling stops it where it is.
  badge->setActive(false);
  sprite->setColor(Color::white());
  frames(10);
  EXPECT_EQ(sprite->color(), Color::white());
}

}  // namespace
}  // namespace uitest
