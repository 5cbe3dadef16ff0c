// The one-shot effect remover: when it removes its object, when it tells its receiver, and that
// nothing runs once the object is gone.
#include <gtest/gtest.h>

#include "picture/PictureFixture.h"
#include "platform/engine/GameObject.h"
#include "play/ParticleRemover.h"

namespace {

using platform::GameObject;

// Counts the finish commands it receives.
class FinishCounter : public platform::Component {
 public:
  FinishCounter() { answer("cmd_Effect_Done", &FinishCounter::done); }
  FinishCounter(const FinishCounter& other) = default;
  int count = 0;

 private:
  void done() { ++count; }
};

class Remover : public picture_test::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    receiver_ = GameObject::create("Receiver");
    counter_ = receiver_->addComponent<FinishCounter>();
  }
  // An effect object whose remover is set by `setup` before the remover's first frame.
  template <typename Setup>
  static platform::ObjectRef effect(Setup setup) {
    GameObject* object = GameObject::create("Sparkle");
    setup(*object->addComponent<ParticleRemover>());
    return object->ref();
  }
  // Fixed frames for `seconds` (rounded to the frame).
  static void run(float seconds) { frames(static_cast<int>(seconds * 60.0F + 0.5F)); }

  GameObject* receiver_ = nullptr;
  FinishCounter* counter_ = nullptr;
};

TEST_F(Remover, WithDefaultsTheObjectGoesTwoSecondsAfterItStarts) {
  platform::ObjectRef sparkle = effect([](ParticleRemover& remover) {
    EXPECT_EQ(remover.TimeDelayToReactivate, 2.0F);
    EXPECT_TRUE(remover.objDestroy);
    EXPECT_FALSE(remover.mp_Receiver);
    EXPECT_EQ(remover.mf_Time, 0.0F);
  });
  run(1.95F);
  EXPECT_TRUE(sparkle);
  run(0.1F);
  EXPECT_FALSE(sparkle);
}

TEST_F(Remover, TheFinishEventReachesTheReceiverAfterItsTime) {
  platform::ObjectRef sparkle =
      effect([this](ParticleRemover& remover) { remover.setFinishEvent(receiver_, "cmd_Effect_Done", 1.0F); });
  run(0.95F);
  EXPECT_EQ(counter_->count, 0);
  run(0.1F);
  EXPECT_EQ(counter_->count, 1);
  run(1.0F);
  EXPECT_FALSE(sparkle);
  EXPECT_EQ(counter_->count, 1);
}

TEST_F(Remover, KeptObjectsScheduleNothingUnlessStartedImmediately) {
  // Removal not wanted: neither the finish event nor the removal is scheduled at the start.
  platform::ObjectRef kept = effect([this](ParticleRemover& remover) {
    remover.objDestroy = false;
    remover.setFinishEvent(receiver_, "cmd_Effect_Done", 0.5F);
  });
  run(3.0F);
  EXPECT_TRUE(kept);
  EXPECT_EQ(counter_->count, 0);

  // Started at once, both are scheduled; the removal step still keeps an object not to be removed.
  kept->getComponent<ParticleRemover>()->StartImmidiately();
  run(3.0F);
  EXPECT_EQ(counter_->count, 1);
  EXPECT_TRUE(kept);

  platform::ObjectRef removed = effect([this](ParticleRemover& remover) {
    remover.objDestroy = false;
    remover.setObjectActive(receiver_, 0.5F);
    remover.mstr_Method = "cmd_Effect_Done";
  });
  run(0.1F);
  ParticleRemover* remover = removed->getComponent<ParticleRemover>();
  remover->objDestroy = true;
  remover->StartImmidiately();
  run(2.1F);
  EXPECT_FALSE(removed);
  EXPECT_EQ(counter_->count, 2);
}

TEST_F(Remover, AnObjectRemovedEarlyTakesItsTimedStepsWithIt) {
  platform::ObjectRef sparkle =
      effect([this](ParticleRemover& remover) { remover.setFinishEvent(receiver_, "cmd_Effect_Done", 1.5F); });
  run(0.5F);
  sparkle->destroy();
  run(3.0F);
  EXPECT_EQ(counter_->count, 0);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
