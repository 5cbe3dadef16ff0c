// The tween kit: eases, delays and actions, complete one or all, killing with the target, shake.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "platform/base/Random.h"
#include "platform/engine/Tween.h"

using namespace platform;
using namespace enginetest;

namespace {

// Drives tweens with fixed 1/60 s frames and checks the values they write, the order and number of
// their callbacks, and the state their handles report. Getters, setters and actions capture test
// locals by reference, so a value can be compared right after a step. Ends are compared exactly,
// while values on the way get a tolerance. The tests also finish tweens early, by handle or
// through complete-all, and end them by a kill or by destroying the target, which must run no
// completion.
class TweenTest : public EngineTest {};

TEST_F(TweenTest, EasesStartAtZeroEndAtOneAndHaveTheirShape) {
  struct Case {
    const char* name;
    float atQuarter;  // value at t = 0.25
    float atHalf;
  };
  // The values follow from the curves: outQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and inOutCubic
  // there is 4 * 0.25^3 = 0.0625.
  const Case cases[] = {
      {"linear", 0.25F, 0.5F},   {"inQuad", 0.0625F, 0.25F},   {"outQuad", 0.4375F, 0.75F},
      {"inOutQuad", 0.125F, 0.5F}, {"inCubic", 0.015625F, 0.125F}, {"outCubic", 0.578125F, 0.875F},
      {"inOutCubic", 0.0625F, 0.5F}, {"inOutSine", 0.1464466F, 0.5F},
  };
  for (const auto& c : cases) {
    const auto ease = easeByName(c.name);
    ASSERT_TRUE(ease.has_value()) << c.name;
    // Exact on purpose: a tween can only land precisely on its ends if the ease adds no rounding
    // at 0 and 1.
    EXPECT_EQ(applyEase(*ease, 0.0F), 0.0F) << c.name;
    EXPECT_EQ(applyEase(*ease, 1.0F), 1.0F) << c.name;
    EXPECT_NEAR(applyEase(*ease, 0.25F), c.atQuarter, 1e-5F) << c.name;
    EXPECT_NEAR(applyEase(*ease, 0.5F), c.atHalf, 1e-5F) << c.name;
  }
  // Names match whatever their case, and an unknown name gives an empty result instead of a
  // fallback ease.
  EXPECT_EQ(easeByName("INQUAD"), Ease::InQuad);
  EXPECT_FALSE(easeByName("bounce").has_value());
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, ValueMovesWithDelayDefaultEaseAndActions) {
  float value = 10.0F;
  std::vector<std::string> events;
  Tween tween = Tweens::to(nullptr, [&] { return value; }, [&](float v) { value = v; }, 20.0F, 1.0F)
                    .setDelay(0.5F)
                    .onStart([&] { events.push_back("start " + std::to_string(static_cast<int>(value))); })
                    .onComplete([&] { events.push_back("complete"); });
  value = 12.0F;  // the start value is read when the delay has passed
  // The 0.5 s delay is 30 frames, so after 29 neither the value nor the event list may have
  // changed.
  steps(29);
  EXPECT_EQ(value, 12.0F);
  EXPECT_TRUE(events.empty());
  steps(1);
  EXPECT_EQ(events, Lines{"start 12"});
  steps(30);  // halfway: out-quad has covered three quarters
  EXPECT_NEAR(value, 12.0F + 8.0F * 0.75F, 1e-3F);
  EXPECT_TRUE(tween.isActive());
  steps(30);
  EXPECT_EQ(value, 20.0F);
  EXPECT_EQ(events, (Lines{"start 12", "complete"}));
  EXPECT_TRUE(tween.isComplete());
  EXPECT_FALSE(tween.isActive());
  // Extra frames after the end would expose a completion that runs twice.
  steps(10);
  EXPECT_EQ(events.size(), 2U);
}

TEST_F(TweenTest, EveryValueKindEndsExactlyOnItsEndValue) {
  GameObject* object = GameObject::create("Obj");
  Color tint = Color::clear();
  float alpha = 1.0F;
  Tweens::moveLocal(*object, {3.3F, -7.1F, 0.2F}, 0.7F).setEase(Ease::InOutCubic);
  Tweens::scaleLocal(*object, {1.15F, 1.15F, 1.15F}, 0.2F).setEase(Ease::OutQuad);
  Tweens::to(object, [&] { return tint; }, [&](Color c) { tint = c; }, Color{0.1F, 0.2F, 0.3F, 0.9F}, 0.33F);
  Tweens::fromTo(nullptr, 0.0F, 0.37F, 0.8F, [&](float v) { alpha = v; }).setEase(Ease::InSine);
  // The longest tween takes 0.8 s, or 48 frames, so 60 frames finish them all. The ends are
  // decimals that floats can't hold exactly, so the equality checks below fail if the last step
  // leaves any interpolation rounding.
  steps(60);
  EXPECT_EQ(object->localPosition(), (Vec3{3.3F, -7.1F, 0.2F}));
  EXPECT_EQ(object->localScale(), (Vec3{1.15F, 1.15F, 1.15F}));
  EXPECT_EQ(tint, (Color{0.1F, 0.2F, 0.3F, 0.9F}));
  EXPECT_EQ(alpha, 0.37F);
  EXPECT_EQ(Tweens::activeCount(), 0U);
}

TEST_F(TweenTest, CompleteAllRunsEachCompletionOnceAndLeavesNewTweensRunning) {
  float a = 0.0F;
  float b = 0.0F;
  float chained = 0.0F;
  int aUpdates = 0;
  int aCompletions = 0;
  int bCompletions = 0;
  int bStarts = 0;
  // Declared outside the action so that the handle outlives it and can be checked after
  // complete-all returns.
  Tween chain;
  Tweens::fromTo(nullptr, 0.0F, 1.0F, 1.0F, [&](float v) { a = v; })
      .onUpdate([&] { ++aUpdates; })
      .onComplete([&] {
        ++aCompletions;
        // A completion that starts a new tween: complete-all must not finish it (or loop).
        chain = Tweens::fromTo(nullptr, 0.0F, 5.0F, 1.0F, [&](float v) { chained = v; });
      });
  Tweens::fromTo(nullptr, 0.0F, 2.0F, 1.0F, [&](float v) { b = v; })
      .setDelay(3.0F)
      .onStart([&] { ++bStarts; })
      .onComplete([&] { ++bCompletions; });
  // Ten frames leave the first tween partway and the second still inside its 3 s delay, so
  // complete-all meets both states.
  steps(10);
  const int updatesBefore = aUpdates;

  Tweens::completeAll();
  EXPECT_EQ(a, 1.0F);
  EXPECT_EQ(b, 2.0F);  // still waiting for its delay: started and finished at once
  EXPECT_EQ(aCompletions, 1);
  EXPECT_EQ(bCompletions, 1);
  EXPECT_EQ(bStarts, 1);
  // Finishing early writes the end value through one more update, so the update action runs once
  // more before the completion.
  EXPECT_EQ(aUpdates, updatesBefore + 1);
  EXPECT_TRUE(chain.isActive());
  EXPECT_EQ(Tweens::activeCount(), 1U);

  // The chained tween is an ordinary one by now, so a second call finishes it.
  Tweens::completeAll();
  EXPECT_EQ(chained, 5.0F);
  steps(120);
  EXPECT_EQ(aCompletions, 1);
  EXPECT_EQ(bCompletions, 1);
  EXPECT_EQ(Tweens::activeCount(), 0U);
}

TEST_F(TweenTest, TwoTweensFinishingTogetherSeeBothEnds) {
  // As the piece's completion effect: each completion checks whether both values reached their ends.
  float spread = 0.0F;
  float alpha = 1.0F;
  int finishedBoth = 0;
  auto check = [&] {
    if (spread == 0.02F && alpha == 0.0F) ++finishedBoth;
  };
  Tweens::fromTo(nullptr, 0.0F, 0.02F, 1.0F, [&](float v) { spread = v; }).onComplete(check);
  Tweens::fromTo(nullptr, 1.0F, 0.0F, 1.0F, [&](float v) { alpha = v; }).onComplete(check);
  steps(20);
  Tweens::completeAll();
  // Tweens finish one after another, value then completion. The first check still sees the other
  // value on its way and fails; the second sees both ends, so exactly one passes whichever tween
  // goes first.
  EXPECT_EQ(finishedBoth, 1);
}

// A component with one float property, as the effects and widgets have them.
class Dial : public Component {
 public:
  float value() const { return value_; }
  void setValue(float value) { value_ = value; }
  float value_ = 2.0F;
};

TEST_F(TweenTest, PropertyOfAReferencedComponentMovesAndLeavesAGoneOneAlone) {
  GameObject* holder = GameObject::create("Holder");
  Dial* dial = holder->addComponent<Dial>();
  const ComponentRef<Dial> ref = holder->getComponentRef<Dial>();
  Tween moving = Tweens::property(nullptr, ref, &Dial::value, &Dial::setValue, 10.0F, 0.5F).setEase(Ease::Linear);
  // Linear from 2 to 10 over 30 frames: after 16 frames the value is 2 + 8 * 16 / 30, about 6.27,
  // which the tolerance allows.
  steps(16);
  EXPECT_NEAR(dial->value_, 6.0F, 0.5F);  // half-way from the value read at the start
  steps(30);
  EXPECT_TRUE(moving.isComplete());
  EXPECT_EQ(dial->value_, 10.0F);

  // Tied to nothing, the tween outlives the component and runs out touching nothing (the sanitizer
  // build would catch a write to the destroyed component).
  Tween orphan = Tweens::property(nullptr, ref, &Dial::value, &Dial::setValue, 4.0F, 0.5F, 7.0F);
  holder->destroy();
  steps(40);
  EXPECT_TRUE(orphan.isComplete());
  // The reference turns false once its component is destroyed, which lets the tween skip the
  // write.
  EXPECT_FALSE(ref);
}

TEST_F(TweenTest, CompleteKillAndTargetDestroy) {
  GameObject* target = GameObject::create("Button");
  int completions = 0;
  Tween one = Tweens::scaleLocal(*target, {2, 2, 2}, 1.0F).onComplete([&] { ++completions; });
  one.complete();
  // Completing a finished tween does nothing, so the count below stays at one.
  one.complete();
  EXPECT_EQ(target->localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(one.isComplete());

  Tween killed = Tweens::moveLocal(*target, {9, 9, 9}, 1.0F).onComplete([&] { ++completions; });
  steps(6);
  const Vec3 where = target->localPosition();
  // Unlike completing, a kill leaves the target where it was, runs no completion and does not
  // count as complete.
  killed.kill();
  steps(60);
  EXPECT_EQ(target->localPosition(), where);
  EXPECT_FALSE(killed.isComplete());

  float value = 0.0F;
  Tweens::to(target, [&] { return value; }, [&](float v) { value = v; }, 1.0F, 1.0F).onComplete([&] { ++completions; });
  Tweens::moveLocal(*target, {1, 1, 1}, 1.0F).onComplete([&] { ++completions; });
  steps(6);
  // Destroying the target ends both tweens tied to it, including the one that only writes a local.
  // Complete-all comes afterwards to prove they are gone: a survivor would jump to its end value
  // and raise the completion count.
  target->destroy();
  const float frozen = value;
  Tweens::completeAll();
  steps(60);
  EXPECT_EQ(value, frozen);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::activeCount(), 0U);

  Tween empty;
  empty.complete();  // an empty handle is harmless
  EXPECT_FALSE(empty.isActive());
}

TEST_F(TweenTest, ActionsThatCompleteAgainDoNotRecurse) {
  // A common button pressed from inside a tween's own update: complete-all reaches that tween.
  float value = 0.0F;
  int updates = 0;
  int completions = 0;
  // On the first frame the update action calls complete-all, which writes the end value and runs
  // the same action again. That nested call must find the tween already finishing and leave it
  // alone, or the two would call each other without end. Hence two updates and one completion.
  Tweens::fromTo(nullptr, 0.0F, 1.0F, 1.0F, [&](float v) { value = v; })
      .onUpdate([&] {
        ++updates;
        Tweens::completeAll();
      })
      .onComplete([&] { ++completions; });
  steps(1);
  EXPECT_EQ(value, 1.0F);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, 2);  // the frame's own step, then the completion's
  steps(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ShakeStaysNearHomeAndReturnsExactlyHome) {
  for (const bool fadeOut : {true, false}) {
    // A fixed seed gives the same shake in each run, so the distance limits below can't fail by
    // chance.
    seedRandom(7);
    GameObject* camera = GameObject::create("Game Camera");
    const Vec3 home{3.0F, -2.0F, -10.0F};
    camera->setLocalPosition(home);
    Tween shake = Tweens::shakePosition(*camera, 0.8F, 1.5F, 10, 90.0F, fadeOut);
    float farthest = 0.0F;
    float lateFarthest = 0.0F;
    // 0.8 s is 48 frames, so the loop ends on the frame where the shake completes.
    for (int frame = 0; frame < 48; ++frame) {
      steps(1);
      const Vec3 offset = camera->localPosition() - home;
      // The shake moves only in x and y; depth must not drift at all.
      EXPECT_EQ(offset.z, 0.0F);
      farthest = std::max(farthest, offset.length());
      // Frames 40 to 47 are the last sixth of the shake, where a fading one must have died down.
      if (frame >= 40) lateFarthest = std::max(lateFarthest, offset.length());
    }
    EXPECT_EQ(camera->localPosition(), home);
    EXPECT_TRUE(shake.isComplete());
    // The small slack covers float rounding in the subtraction and the length.
    EXPECT_LE(farthest, 1.5F + 1e-4F);
    EXPECT_GT(farthest, 0.5F);  // it really moved
    if (fadeOut) {
      EXPECT_LT(lateFarthest, 0.5F);  // the last moves are small
    }

    // Completed early, it is home at once.
    camera->setLocalPosition(home);
    Tween early = Tweens::shakePosition(*camera, 0.8F, 1.5F);
    steps(5);
    early.complete();
    EXPECT_EQ(camera->localPosition(), home);
    camera->destroy();
  }
}

}  // namespace
