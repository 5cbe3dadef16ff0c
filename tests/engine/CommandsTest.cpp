// Named commands: arguments of each kind, missing commands loud and quiet, and handlers that
// destroy or deactivate objects while delivery runs.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Commands.h"

using namespace platform;
using namespace enginetest;

namespace {

// Records what was delivered as text in got_, so a test can check both which handler ran and the
// value it was given.
class Receiver : public Component {
 public:
  Receiver() {
    answer("cmd_None", &Receiver::cmd_None);
    answer("cmd_Int", &Receiver::cmd_Int);
    answer("cmd_Text", &Receiver::cmd_Text);
    answer("cmd_Long", &Receiver::cmd_Long);
    answer("cmd_Any", &Receiver::cmd_Any);
    answer("cmd_Shared", &Receiver::cmd_Shared);
  }
  std::vector<std::string> got_;
  // Extra work for cmd_Shared, set by a test. It may stay empty, and cmd_Shared checks for that
  // because calling an empty std::function throws.
  std::function<void()> sharedAction_;

  void cmd_None() { got_.push_back("none"); }
  void cmd_Int(int value) { got_.push_back("int " + std::to_string(value)); }
  void cmd_Text(const std::string& value) { got_.push_back("text " + value); }
  void cmd_Long(std::int64_t value) { got_.push_back("long " + std::to_string(value)); }
  void cmd_Any(const CommandArg& value) { got_.push_back(std::string("any ") + std::string(commandArgKind(value))); }
  void cmd_Shared() {
    got_.push_back("shared");
    if (sharedAction_) sharedAction_();
  }
};

class CommandsTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up resets the engine, so it has to come before the object is created.
    EngineTest::SetUp();
    object_ = GameObject::create("Main Camera");
    receiver_ = object_->addComponent<Receiver>();
  }
  GameObject* object_ = nullptr;
  Receiver* receiver_ = nullptr;
};

TEST_F(CommandsTest, ArgumentsReachHandlersOfTheirKind) {
  struct Case {
    const char* command;
    CommandArg arg;
    bool ran;
    std::string got;  // what the handler recorded; empty when it did not run
  };
  // 1 << 40 is 1099511627776, too wide for 32 bits, so a path that narrowed the value would record
  // another number. Widening goes one way: the int 7 reaches cmd_Long, but a 64-bit 5 is refused
  // by cmd_Int although the value would fit.
  const Case cases[] = {
      {"cmd_None", {}, true, "none"},
      {"cmd_Int", 42, true, "int 42"},
      {"cmd_Text", std::string("false"), true, "text false"},
      {"cmd_Long", std::int64_t{1} << 40, true, "long 1099511627776"},
      {"cmd_Long", 7, true, "long 7"},  // an int widens for a 64-bit handler
      {"cmd_Any", std::string("x"), true, "any string"},
      {"cmd_Int", std::string("42"), false, ""},
      {"cmd_Int", std::int64_t{5}, false, ""},
      {"cmd_None", 1, false, ""},
      {"cmd_Text", {}, false, ""},
  };
  for (const auto& c : cases) {
    // Both lists outlive a case. A line left from the case before could make this one pass or fail
    // wrongly.
    receiver_->got_.clear();
    errors_.clear();
    EXPECT_EQ(deliver(object_, c.command, c.arg), c.ran) << c.command;
    // An empty got means no line was recorded, so it is compared with an empty list and not with a
    // list of one empty string.
    EXPECT_EQ(receiver_->got_, c.got.empty() ? Lines{} : Lines{c.got}) << c.command;
    // A mismatch names the command, the receiver and both kinds.
    if (!c.ran) {
      EXPECT_TRUE(loggedErrorWith({c.command, "Main Camera", "was given"})) << c.command;
    }
  }
}

TEST_F(CommandsTest, MissingCommandIsLoggedUnlessQuiet) {
  GameObject* child = GameObject::create("BTN_SETTING_Close", object_);
  child->addComponent<Receiver>();
  EXPECT_FALSE(deliver(child, "BTN_Nothing"));
  EXPECT_TRUE(loggedErrorWith({"BTN_Nothing", "Main Camera/BTN_SETTING_Close"}));

  errors_.clear();
  EXPECT_FALSE(deliverQuiet(child, "BTN_Nothing"));
  EXPECT_FALSE(deliverQuiet(ObjectRef(), "cmd_None"));
  EXPECT_TRUE(errors_.empty());

  EXPECT_FALSE(deliver(ObjectRef(), "cmd_None"));
  EXPECT_TRUE(loggedErrorWith({"cmd_None", "missing or destroyed"}));
  // The object is still alive here, so activity alone causes this refusal, and the message differs
  // from the one for a missing object.
  object_->setActive(false);
  EXPECT_FALSE(deliver(object_, "cmd_None"));
  EXPECT_TRUE(loggedErrorWith({"cmd_None", "inactive"}));
}

TEST_F(CommandsTest, EveryAnsweringComponentRunsInOrder) {
  auto* second = object_->addComponent<Receiver>();
  std::vector<std::string> order;
  receiver_->sharedAction_ = [&] { order.push_back("first"); };
  second->sharedAction_ = [&] { order.push_back("second"); };
  EXPECT_TRUE(deliver(object_->ref(), "cmd_Shared"));
  EXPECT_EQ(order, (Lines{"first", "second"}));
}

TEST_F(CommandsTest, HandlerThatDestroysOrHidesItsReceiverStopsLaterHandlers) {
  for (const bool destroyIt : {true, false}) {
    GameObject* target = GameObject::create("Popup");
    auto* first = target->addComponent<Receiver>();
    auto* second = target->addComponent<Receiver>();
    // Taken before delivery because target is freed by the step below when destroyIt is true. The
    // reference can still be asked afterwards, the raw pointer cannot.
    const ObjectRef ref = target->ref();
    first->sharedAction_ = [target, destroyIt] {
      if (destroyIt) target->destroy();
      else target->setActive(false);
    };
    // Delivery counts as done because the first handler ran, even though the second was cut off.
    EXPECT_TRUE(deliver(ref, "cmd_Shared"));
    EXPECT_EQ(first->got_, Lines{"shared"});
    EXPECT_TRUE(second->got_.empty()) << (destroyIt ? "destroyed" : "deactivated");
    EXPECT_EQ(ref.alive(), !destroyIt);
    steps(1);  // the destroyed receiver is freed here without trouble
    EXPECT_FALSE(deliverQuiet(ref, "cmd_Shared"));
  }
}

TEST_F(CommandsTest, HandlerMayDestroyOtherObjectsAndAddComponents) {
  GameObject* other = GameObject::create("Other");
  other->addComponent<Probe>("other");
  receiver_->sharedAction_ = [this, other] {
    other->destroy();
    object_->addComponent<Receiver>();  // not asked during this delivery
  };
  EXPECT_TRUE(deliver(object_, "cmd_Shared"));
  EXPECT_EQ(object_->componentCount(), 2U);
  // The late component does answer the command, so its empty got_ below shows that it was passed
  // over and not that it lacked a handler.
  EXPECT_TRUE(object_->component(1)->answers("cmd_Shared"));
  EXPECT_TRUE(dynamic_cast<Receiver*>(object_->component(1))->got_.empty());
  // Drops the awake and enable lines of the probe on Other, leaving just its teardown to compare.
  takeJournal();
  steps(1);
  EXPECT_EQ(takeJournal(), (Lines{"other.disable", "other.destroy"}));
}

}  // namespace
