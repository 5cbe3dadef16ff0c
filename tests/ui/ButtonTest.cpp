// Buttons driven by the pointer: state changes (and the hook subclasses override), click lists,
// disabled buttons, touches, and binding a click to a named command with an argument.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/Commands.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scroll.h"
#include "util/VelUtility.h"

namespace uitest {
namespace {

// A button that notes every state it is moved to, as a game button that scales itself would.
class NotingButton : public UIButton {
 public:
  // Grows from the moment the button is made and is not cleared between steps, so a test comparing
  // it must list each change since SetUp.
  std::vector<UIButtonState> seen;
  void SetState(UIButtonState state, bool immediate) override {
    // The base goes first: it does the real state and colour change, and the state is noted only
    // once that is done.
    UIButton::SetState(state, immediate);
    seen.push_back(state);
  }
};

// Receives the commands the buttons deliver.
class Receiver : public Component {
 public:
  std::vector<std::string> got;
  // Ties each command name to its member function. These strings are what the binding test passes
  // as `method`, so the two must match exactly.
  Receiver() {
    answer("cmd_Select", &Receiver::cmd_Select);
    answer("cmd_Name", &Receiver::cmd_Name);
    answer("cmd_Plain", &Receiver::cmd_Plain);
  }
  // The command and its argument go into one text, so a single comparison shows both which command
  // ran and what it was given: 7 becomes "select 7".
  void cmd_Select(int index) { got.push_back("select " + std::to_string(index)); }
  void cmd_Name(const std::string& name) { got.push_back("name " + name); }
  void cmd_Plain() { got.push_back("plain"); }
};

// Fixture with one button at the canvas centre. The pointer helpers take canvas points, turn them
// into screen pixels through the root, and feed one input event in one frame each.
class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root_ = makeRoot();
    // Centred on the origin, so the button covers x -100 to 100 and y -50 to 50.
    UISprite* face = block("Button", &root_->gameObject(), {0.0F, 0.0F}, 200.0F, 100.0F, {0.5F, 0.5F, 0.5F, 1.0F});
    // The pointer finds widgets by their hit box; a sprite without a collider is drawn but not
    // hit.
    face->gameObject().addComponent<UIBoxCollider>();
    button_ = face->gameObject().addComponent<NotingButton>();
    // Each test starts with this one handler, so the size of clicks_ is the number of clicks until
    // a test changes the list.
    button_->addClick(UIEventHandler::call([this] { clicks_.push_back("first"); }));
    face_ = face;
  }
  void moveTo(Vec2 world) {
    frame([&](InputState& in) { in.mouseMove(px(*root_, world)); });
  }
  // The event carries its own position, so a press can land on the button without a moveTo before
  // it.
  void press(Vec2 world) {
    frame([&](InputState& in) { in.mouseDown(0, px(*root_, world)); });
  }
  void release(Vec2 world) {
    frame([&](InputState& in) { in.mouseUp(0, px(*root_, world)); });
  }

  UIRoot* root_ = nullptr;
  NotingButton* button_ = nullptr;
  UISprite* face_ = nullptr;
  std::vector<std::string> clicks_;
};

// Canvas points: (10, 10) lies inside the 200 x 100 button, while 400 is far beyond its half width
// of 100 and half height of 50.
const Vec2 kOver{10.0F, 10.0F};
const Vec2 kAway{400.0F, 400.0F};

// The steps share one button and one pointer, so each begins in the state the one before it left.
// Moving or removing a row changes what the later rows should expect.
TEST_F(ButtonTest, PointerMovesTheButtonThroughItsStatesAndClicksOnReleaseOver) {
  using S = UIButtonState;
  struct Step {
    const char* what;
    std::function<void()> act;
    S state;
    // A running total, not the clicks of this step: it stays at 1 after the one release that
    // counts.
    int clicks;
  };
  const std::vector<Step> steps = {
      {"hover", [&] { moveTo(kOver); }, S::Hover, 0},
      {"press", [&] { press(kOver); }, S::Pressed, 0},
      {"slide off while held", [&] { moveTo(kAway); }, S::Normal, 0},
      {"come back", [&] { moveTo(kOver); }, S::Pressed, 0},
      {"release over", [&] { release(kOver); }, S::Hover, 1},
      {"leave", [&] { moveTo(kAway); }, S::Normal, 1},
      {"press again", [&] { press(kOver); }, S::Pressed, 1},
      {"release away", [&] { release(kAway); }, S::Normal, 1},
      {"press away", [&] { press(kAway); }, S::Normal, 1},
      {"release over after pressing away", [&] { release(kOver); }, S::Hover, 1},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(button_->state(), step.state) << step.what;
    EXPECT_EQ(static_cast<int>(clicks_.size()), step.clicks) << step.what;
  }
  // The hook saw every change, in order.
  // (Pressing again jumps onto the button and presses in one frame: hover, then pressed.)
  const std::vector<S> expected = {S::Hover,  S::Pressed, S::Normal, S::Pressed, S::Hover,
                                   S::Normal, S::Hover,   S::Pressed, S::Normal, S::Hover};
  // Ten entries for ten steps, though not one each: "press again" adds two, and "press away" adds
  // none because the button is already Normal.
  EXPECT_EQ(button_->seen, expected);
}

TEST_F(ButtonTest, StateColoursTweenBrieflyOrJumpWhenImmediate) {
  // Read before any state change, since the tween then overwrites the face's colour.
  const Color normal = face_->color();
  const Color pressed = button_->stateColor(UIButtonState::Pressed);
  EXPECT_LT(pressed.r, normal.r);  // pressed reads darker by default
  button_->SetState(UIButtonState::Pressed, false);
  // Three frames are about 0.05 s, a quarter of the tween, so the colour must lie strictly between
  // both ends.
  frames(3);
  float partway = face_->color().r;
  EXPECT_LT(partway, normal.r);
  EXPECT_GT(partway, pressed.r);
  frames(12);  // 0.25 s in all, past the 0.2 s tween
  EXPECT_FLOAT_EQ(face_->color().r, pressed.r);
  // No frame runs before the check: an immediate change has to write the colour within the call
  // itself.
  button_->SetState(UIButtonState::Normal, true);
  EXPECT_FLOAT_EQ(face_->color().r, normal.r);
  // Completing every running tween completes a state tween too.
  button_->SetState(UIButtonState::Hover, false);
  Tweens::completeAll();
  EXPECT_EQ(face_->color(), button_->stateColor(UIButtonState::Hover));
}

// SetUp's handler is already in the list, which is why "first" comes before "second".
TEST_F(ButtonTest, ClickListRunsInOrderAndCanBeReplacedOrAppended) {
  button_->addClick(UIEventHandler::call([this] { clicks_.push_back("second"); }));
  press(kOver);
  release(kOver);
  EXPECT_EQ(clicks_, (std::vector<std::string>{"first", "second"}));

  // A handler that replaces the list mid-click: this click still runs the old list.
  clicks_.clear();
  // This drops the two earlier handlers, so the list is the replacer followed by "after".
  button_->setClick(UIEventHandler::call([this] {
    clicks_.push_back("replacer");
    button_->setClick(UIEventHandler::call([this] { clicks_.push_back("replacement"); }));
  }));
  button_->addClick(UIEventHandler::call([this] { clicks_.push_back("after"); }));
  // Called directly, without a pointer. The first run gives "replacer" and "after"; the second
  // finds only the new list and gives "replacement".
  button_->runClickHandlers();
  button_->runClickHandlers();
  EXPECT_EQ(clicks_, (std::vector<std::string>{"replacer", "after", "replacement"}));
}

TEST_F(ButtonTest, DisabledButtonShowsDisabledAndIgnoresThePointer) {
  button_->setInteractable(false);
  // Twenty frames, about 0.33 s, outlast the 0.2 s tween, so the disabled colour can be compared
  // exactly.
  frames(20);
  EXPECT_EQ(button_->state(), UIButtonState::Disabled);
  EXPECT_EQ(face_->color(), button_->stateColor(UIButtonState::Disabled));
  moveTo(kOver);
  press(kOver);
  release(kOver);
  EXPECT_EQ(button_->state(), UIButtonState::Disabled);
  EXPECT_TRUE(clicks_.empty());
  // The state is checked with no frame in between, so enabling must itself work out whether the
  // pointer is over the button.
  button_->setInteractable(true);
  EXPECT_EQ(button_->state(), UIButtonState::Hover);  // the mouse is still over it
}

// Down and up must carry the same touch id to belong to one tap. Unlike a mouse release over the
// button, which ends in Hover, a lifted finger leaves it Normal.
TEST_F(ButtonTest, FirstTouchClicksAndLeavesNoHover) {
  frame([&](InputState& in) { in.touchDown(3, px(*root_, kOver)); });
  EXPECT_EQ(button_->state(), UIButtonState::Pressed);
  frame([&](InputState& in) { in.touchUp(3, px(*root_, kOver)); });
  EXPECT_EQ(clicks_.size(), 1U);
  EXPECT_EQ(button_->state(), UIButtonState::Normal);
}

TEST_F(ButtonTest, ATapDownAndUpWithinOneFrameStillClicks) {
  // Both events arrive before the button has had a frame in which to see the finger held; the
  // further frame below gives the tap time to finish.
  frame([&](InputState& in) {
    in.touchDown(4, px(*root_, kOver));
    in.touchUp(4, px(*root_, kOver));
  });
  frames(1);
  EXPECT_EQ(clicks_.size(), 1U);
  EXPECT_EQ(button_->state(), UIButtonState::Normal);
}

TEST_F(ButtonTest, ACancelledTouchDoesNotClick) {
  frame([&](InputState& in) { in.touchDown(5, px(*root_, kOver)); });
  EXPECT_EQ(button_->state(), UIButtonState::Pressed);
  // The cancel has only an id and no position. The finger was last over the button, so an ordinary
  // lift here would have clicked.
  frame([&](InputState& in) { in.touchCancel(5); });
  EXPECT_TRUE(clicks_.empty());
  EXPECT_EQ(button_->state(), UIButtonState::Normal);
}

TEST_F(ButtonTest, TopmostButtonAloneTakesThePress) {
  // Depth 5 puts the cover above the button. It spans x -50 to 50, so kOver lies on both, while x
  // = 80 lies only on the button beneath.
  UISprite* cover = block("Cover", &root_->gameObject(), {0.0F, 0.0F}, 100.0F, 100.0F, Color::white(), 5);
  cover->gameObject().addComponent<UIBoxCollider>();
  auto* coverButton = cover->gameObject().addComponent<UIButton>();
  int coverClicks = 0;
  coverButton->addClick(UIEventHandler::call([&coverClicks] { ++coverClicks; }));
  press(kOver);
  release(kOver);
  EXPECT_EQ(coverClicks, 1);
  EXPECT_TRUE(clicks_.empty());
  // Beside the cover the button below is reached.
  press({80.0F, 0.0F});
  release({80.0F, 0.0F});
  EXPECT_EQ(clicks_.size(), 1U);
}

TEST_F(ButtonTest, AddClickEventReplacesHandlersAndPassesItsArgument) {
  GameObject* camera = GameObject::create("Main Camera");
  auto* receiver = camera->addComponent<Receiver>();
  struct Case {
    std::string method;
    CommandArg value;
    std::string type;
    // Whether AddClickEvent should accept the binding. An empty `type` names no type to check, so
    // both an int and no value at all are accepted with it.
    bool bound;
    std::vector<std::string> got;
  };
  const std::vector<Case> cases = {
      {"cmd_Select", 7, "int", true, {"select 7"}},
      {"cmd_Select", 2, "", true, {"select 2"}},
      {"cmd_Name", std::string("bgm3"), "string", true, {"name bgm3"}},
      {"cmd_Plain", {}, "", true, {"plain"}},
      {"cmd_Select", std::string("7"), "int", false, {}},  // the value is not of the named type
  };
  for (const Case& c : cases) {
    clicks_.clear();
    receiver->got.clear();
    // Starts each case from a single known handler and drops whatever the previous case had bound.
    button_->setClick(UIEventHandler::call([this] { clicks_.push_back("old"); }));
    bool bound = VelUtility::AddClickEvent(receiver, button_, c.method, c.value, c.type);
    EXPECT_EQ(bound, c.bound) << c.method;
    // Binding does not send the command; it takes a real click. In the refused case that click
    // runs "old" once and the receiver gets nothing.
    press(kOver);
    release(kOver);
    EXPECT_EQ(receiver->got, c.got) << c.method;
    // Bound: the old handler is gone; refused: it stays.
    EXPECT_EQ(clicks_.size(), c.bound ? 0U : 1U) << c.method;
  }
}


// Runs on the plain UiTest fixture because it builds its own tree and needs no ready-made button.
TEST_F(UiTest, TemplateCopiesDriveTheirOwnParts) {
  // A template whose button colours a child, whose bar fills a child and whose view scrolls a
  // child: each copy must point at its own children, not at the template's.
  UIRoot* root = makeRoot();
  GameObject* original = GameObject::create("Template", &root->gameObject());
  // The template stays inactive, so its copy has to be switched on after it is made.
  original->setActive(false);
  UISprite* face = block("Face", original, {}, 100.0F, 100.0F, {0.4F, 0.4F, 0.4F, 1.0F});
  UISprite* fill = block("Fill", original, {}, 300.0F, 20.0F, Color::white());
  GameObject* content = GameObject::create("Content", original);
  block("Body", content, {}, 100.0F, 100.0F, Color::white());
  auto* button = original->addComponent<UIButton>();
  // The three components are pointed at children by reference. Those references are what
  // instantiate must redirect to the copy's own children.
  button->setTweenTarget(&face->gameObject());
  auto* bar = original->addComponent<UIProgressBar>();
  bar->setForeground(&fill->gameObject());
  auto* scroll = original->addComponent<UIScrollView>();
  scroll->setContent(content);

  GameObject* copy = GameObject::instantiate(*original, &root->gameObject());
  copy->setActive(true);
  // Addresses are compared because the names are the same in the template and the copy and could
  // not tell them apart.
  EXPECT_EQ(&copy->getComponent<UIButton>()->target()->gameObject(), copy->findChild("Face"));
  EXPECT_EQ(&copy->getComponent<UIProgressBar>()->foreground()->gameObject(), copy->findChild("Fill"));
  EXPECT_EQ(copy->getComponent<UIScrollView>()->content(), copy->findChild("Content"));
  copy->getComponent<UIProgressBar>()->setValue(0.5F);
  // Half of the fill's full width of 300 is 150.
  EXPECT_FLOAT_EQ(copy->findChild("Fill")->getComponent<UISprite>()->width(), 150.0F);
  EXPECT_FLOAT_EQ(fill->width(), 0.0F);  // the template's bar shows its own value, 0
  // Immediate, so the colour is written at once. Had the copy still pointed at the template's
  // face, that face would have darkened from 0.4.
  copy->getComponent<UIButton>()->SetState(UIButtonState::Pressed, true);
  EXPECT_EQ(face->color(), (Color{0.4F, 0.4F, 0.4F, 1.0F}));
}

}  // namespace
}  // namespace uitest
