// Timed calls, repeats and per-frame steps: when they fire and when they are cancelled.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Timers.h"

using namespace platform;
using namespace enginetest;

namespace {

// Steps the engine in fixed 1/60 s frames and checks on which frame numbers the timer callbacks
// land, so a delay in seconds reads as a frame count. Callbacks write to locals captured by
// reference, and the tests compare those records after stepping past the last due frame. The rest
// is about what ends a call early: its owner going away or inactive, a cancel by id or owner, or a
// cancel made inside another callback.
class TimersTest : public EngineTest {};

TEST_F(TimersTest, AfterFiresOnceWhenItsTimeHasPassed) {
  struct Case {
    float seconds;
    int frameFired;  // fixed 1/60 s frames
  };
  // Delays round up to a whole frame: 0.51 s is 30.6 frames, so it fires on frame 31, and a zero
  // delay still waits for frame 1.
  const Case cases[] = {{0.0F, 1}, {1.0F / 60.0F, 1}, {0.5F, 30}, {2.0F, 120}, {0.51F, 31}};
  for (const auto& c : cases) {
    // The expected frames are absolute, so the frame count must start over for each case.
    Engine::reset();
    std::vector<std::uint64_t> firedAt;
    const TimerId id = Timers::after(nullptr, c.seconds, [&] { firedAt.push_back(Time::frameCount()); });
    EXPECT_TRUE(Timers::isPending(id));
    steps(c.frameFired + 5);
    EXPECT_EQ(firedAt, (std::vector<std::uint64_t>{static_cast<std::uint64_t>(c.frameFired)})) << c.seconds;
    EXPECT_FALSE(Timers::isPending(id));
  }
}

TEST_F(TimersTest, CallMadeDuringUpdateCountsFromThatFrame) {
  GameObject* object = GameObject::create("Obj");
  std::uint64_t firedAt = 0;
  auto* probe = object->addComponent<Probe>("p");
  // The third update runs on frame 3 and 0.5 s is 30 frames, hence 33.
  probe->onUpdate_ = [&](Probe& self) {
    if (self.updates_ == 3) Timers::after(&self.gameObject(), 0.5F, [&] { firedAt = Time::frameCount(); });
  };
  steps(40);
  EXPECT_EQ(firedAt, 33U);
}

TEST_F(TimersTest, CancelledByDestroyDeactivationOrHand) {
  GameObject* owner = GameObject::create("Owner");
  int plain = 0;
  int onDeactivate = 0;
  int keptWhileInactive = 0;
  int byHand = 0;
  Timers::after(owner, 0.1F, [&] { ++plain; });
  Timers::after(owner, 0.1F, [&] { ++onDeactivate; }, TimerOptions{true});
  Timers::after(owner, 0.1F, [&] { ++keptWhileInactive; });
  const TimerId manual = Timers::after(nullptr, 0.1F, [&] { ++byHand; });
  owner->setActive(false);
  Timers::cancel(manual);
  steps(10);
  EXPECT_EQ(onDeactivate, 0);
  EXPECT_EQ(keptWhileInactive, 1);  // plain calls keep running on an inactive owner
  EXPECT_EQ(byHand, 0);

  GameObject* doomed = GameObject::create("Doomed");
  const TimerId gone = Timers::after(doomed, 0.1F, [&] { ++plain; });
  const TimerId repeat = Timers::every(doomed, 0.05F, [&] { ++plain; });
  // The first owner's plain call has already fired (0.1 s is six frames), so clear its count
  // before reusing it for the doomed object.
  plain = 0;
  doomed->destroy();
  EXPECT_FALSE(Timers::isPending(gone));
  EXPECT_FALSE(Timers::isPending(repeat));
  steps(20);
  EXPECT_EQ(plain, 0);

  GameObject* many = GameObject::create("Many");
  int count = 0;
  Timers::after(many, 0.1F, [&] { ++count; });
  Timers::every(many, 0.1F, [&] { ++count; });
  Timers::cancelAll(many);
  steps(20);
  EXPECT_EQ(count, 0);
}

TEST_F(TimersTest, RepeatsAndPerFrameSteps) {
  std::vector<std::uint64_t> repeats;
  const TimerId repeat = Timers::every(nullptr, 0.25F, [&] { repeats.push_back(Time::frameCount()); });
  int frames = 0;
  Timers::eachFrame(nullptr, [&] { return ++frames < 3; });  // a step that ends itself on its third run
  bool ready = false;
  std::uint64_t thenAt = 0;
  Timers::waitUntil(nullptr, [&] { return ready; }, [&] { thenAt = Time::frameCount(); });
  steps(10);
  // Set after frame 10, so the condition is first seen true on frame 11.
  ready = true;
  steps(51);
  EXPECT_EQ(repeats, (std::vector<std::uint64_t>{15, 30, 45, 60}));
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(thenAt, 11U);
  Timers::cancel(repeat);
  steps(30);
  EXPECT_EQ(repeats.size(), 4U);
}

TEST_F(TimersTest, ActionsMayAddAndCancelCalls) {
  std::vector<std::string> order;
  // Declared first and captured by reference, so the first action cancels the id assigned further
  // down.
  TimerId second = 0;
  Timers::after(nullptr, 0.0F, [&] {
    order.push_back("first");
    Timers::cancel(second);
    Timers::after(nullptr, 0.0F, [&] { order.push_back("added"); });  // waits for the next pass
  });
  second = Timers::after(nullptr, 0.0F, [&] { order.push_back("second"); });
  steps(1);
  EXPECT_EQ(order, Lines{"first"});
  steps(1);
  EXPECT_EQ(order, (Lines{"first", "added"}));
}

}  // namespace
