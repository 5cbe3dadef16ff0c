// Scene objects and their components: hook order, activity, deferred destroy, references, copies,
// placement and finds.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Commands.h"

using namespace platform;
using namespace enginetest;

namespace {

class LifecycleTest : public EngineTest {};

// A component whose references, set in code, copies point at the copies.
class Holder : public Component {
 public:
  // The members themselves are registered, not their present values, so a test may assign them
  // later and a copy still remaps what they hold at that time.
  Holder() {
    remapOnCopy(target_);
    remapOnCopy(probe_);
  }
  ObjectRef target_;
  ComponentRef<Probe> probe_;
  int value_ = 0;
};

// Follows one parent and child through creation, a first frame, a pause and destruction. Taking
// the journal empties it, so every comparison covers just the calls since the one before.
TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
  GameObject* parent = GameObject::create("Parent");
  parent->addComponent<Probe>("p");
  GameObject* kid = GameObject::create("Kid", parent);
  kid->addComponent<Probe>("k");
  // No frame has run yet: awake and enable happen inside addComponent when the object is active.
  EXPECT_EQ(takeJournal(), (Lines{"p.awake", "p.enable", "k.awake", "k.enable"}));

  steps(1);
  // Both starts come before the first update, so an update may rely on the start of the other
  // component.
  EXPECT_EQ(takeJournal(), (Lines{"p.start", "k.start", "p.update", "k.update"}));

  parent->setActive(false);
  EXPECT_FALSE(kid->activeInHierarchy());
  EXPECT_TRUE(kid->activeSelf());
  // This frame runs while the parent is off and must leave no update lines. Switching the parent
  // on again gives enable alone, without a second awake or start.
  steps(1);
  parent->setActive(true);
  EXPECT_EQ(takeJournal(), (Lines{"p.disable", "k.disable", "p.enable", "k.enable"}));

  parent->destroy();
  EXPECT_EQ(takeJournal(), Lines{});  // the hooks wait for the end of the frame
  steps(1);
  // The parent's component finishes both of its teardown hooks before the child's component
  // begins.
  EXPECT_EQ(takeJournal(), (Lines{"p.disable", "p.destroy", "k.disable", "k.destroy"}));
}

TEST_F(LifecycleTest, ObjectActivatedDuringUpdateStartsNextFrame) {
  GameObject* sleeper = GameObject::create("Sleeper");
  // Switched off before the probe is added, which holds back the probe's awake until the waker
  // turns the object on.
  sleeper->setActive(false);
  sleeper->addComponent<Probe>("s");
  GameObject* waker = GameObject::create("Waker");
  auto* probe = waker->addComponent<Probe>("w");
  probe->onUpdate_ = [sleeper](Probe& self) {
    // Probe raises updates_ before it calls onUpdate_, so 1 means the first update.
    if (self.updates_ == 1) sleeper->setActive(true);
  };
  takeJournal();

  steps(1);
  // Awoken and enabled at once, inside the waker's update; no start or update this frame.
  EXPECT_EQ(takeJournal(), (Lines{"w.start", "w.update", "s.awake", "s.enable"}));
  steps(1);
  EXPECT_EQ(takeJournal(), (Lines{"s.start", "s.update", "w.update"}));  // tree order: the sleeper is first
}

TEST_F(LifecycleTest, AwakeThatDeactivatesItsObjectSkipsEnable) {
  // As a debug-only object hides itself when created.
  class Hider : public Component {
   protected:
    void awake() override { gameObject().setActive(false); }
  };
  GameObject* object = GameObject::create("DebugOnly");
  // With the object off, both components can be added before any awake runs. The later
  // setActive(true) then wakes them in the order they were added, with Hider first.
  object->setActive(false);
  object->addComponent<Hider>();
  object->addComponent<Probe>("after");
  object->setActive(true);
  EXPECT_FALSE(object->activeSelf());
  steps(1);
  EXPECT_EQ(takeJournal(), Lines{});  // awake of the later component waits until it is really active
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdate) {
  GameObject* object = GameObject::create("Obj");
  auto* probe = object->addComponent<Probe>("c");
  steps(1);
  probe->setEnabled(false);
  // Two frames pass without a line in the journal. After enabling again the probe goes straight on
  // to update, because start has already run once.
  steps(2);
  probe->setEnabled(true);
  steps(1);
  EXPECT_EQ(takeJournal(), (Lines{"c.awake", "c.enable", "c.start", "c.update", "c.disable", "c.enable", "c.update"}));
}

TEST_F(LifecycleTest, DestroyedObjectIsGoneAtOnceButFreedAtEndOfFrame) {
  GameObject* root = GameObject::create("Root");
  GameObject* kid = GameObject::create("Kid", root);
  // The references are taken while the objects live, so the test can see them turn dead when only
  // the root is destroyed.
  const ObjectRef rootRef = root->ref();
  const ObjectRef kidRef = kid->ref();
  auto* probe = kid->addComponent<Probe>("k");
  const ComponentRef<Probe> probeRef(kidRef, probe);

  root->destroy();
  EXPECT_FALSE(rootRef.alive());
  EXPECT_FALSE(kidRef.alive());
  EXPECT_EQ(probeRef.get(), nullptr);
  EXPECT_EQ(GameObject::find("Root"), nullptr);
  EXPECT_EQ(GameObject::find("Root/Kid"), nullptr);
  EXPECT_EQ(GameObject::rootCount(), 0U);
  EXPECT_TRUE(kid->isGone());  // still readable until the end of the frame
  steps(1);

  // A new object may reuse the slot; the old reference still reads as gone.
  GameObject* fresh = GameObject::create("Fresh");
  EXPECT_FALSE(rootRef.alive());
  EXPECT_FALSE(kidRef.alive());
  // The new object's own reference must work even if it sits in a reused slot, while the two old
  // ones stay dead.
  EXPECT_EQ(fresh->ref().get(), fresh);
}

// Leaves helpers behind on its own object while it is being torn down.
class Leaver : public Probe {
 public:
  using Probe::Probe;

 protected:
  void onDisable() override {
    Probe::onDisable();
    // These additions happen while the engine is tearing the same object down. A loop that held
    // iterators or references into a growing vector would be left with dangling ones here.
    for (int i = 0; i < 40; ++i) gameObject().addComponent<Probe>("late");
  }
};

TEST_F(LifecycleTest, ComponentsAddedByTeardownHooksAreSafe) {
  GameObject* object = GameObject::create("Object");
  object->addComponent<Leaver>("leaver");
  object->addComponent<Probe>("after");
  object->destroy();
  // Clears the awake and enable lines written when the two components were added.
  takeJournal();
  steps(1);
  // Added to an object already gone, the late ones never wake, so they get no hooks.
  EXPECT_EQ(takeJournal(), (Lines{"leaver.disable", "after.disable", "leaver.destroy", "after.destroy"}));
}

// Second's component is added first, so it wakes and starts first, but First comes earlier in the
// tree and updates first. Its update destroys Second, which has therefore started but gets no
// update before its teardown at the end of the same frame.
TEST_F(LifecycleTest, DestroyInsideUpdateSkipsLaterUpdatesThatFrame) {
  GameObject* first = GameObject::create("First");
  GameObject* second = GameObject::create("Second");
  second->addComponent<Probe>("second");
  auto* killer = first->addComponent<Probe>("first");
  killer->onUpdate_ = [second](Probe&) { second->destroy(); };
  steps(1);
  EXPECT_EQ(takeJournal(), (Lines{"second.awake", "second.enable", "first.awake", "first.enable", "second.start",
                                  "first.start", "first.update", "second.disable", "second.destroy"}));
}

TEST_F(LifecycleTest, TemplateCopyIsDeepAndIndependent) {
  GameObject* holderRoot = GameObject::create("Templates");
  GameObject* cell = GameObject::create("Cell", holderRoot);
  // The template is off before any component is added, so the probe on the label stays asleep and
  // a copy begins asleep too.
  cell->setActive(false);
  cell->setLocalPosition({1, 2, 3});
  cell->setLocalScale({2, 2, 1});
  cell->setLayer(5);
  GameObject* label = GameObject::create("Label", cell);
  auto* labelProbe = label->addComponent<Probe>("label");
  auto* holder = cell->addComponent<Holder>();
  ComponentRegistry::add<Holder>("Holder");
  holder->target_ = label->ref();
  // Both references lead to the label inside the template, so in a copy they have to lead to the
  // copied label.
  holder->probe_ = ComponentRef<Probe>(label->ref(), labelProbe);
  holder->value_ = 7;
  GameObject* outside = GameObject::create("Outside");
  GameObject* grid = GameObject::create("Grid");

  GameObject* copy = GameObject::instantiate(*cell, grid);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->path(), "Grid/Cell");
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(copy->localScale(), (Vec3{2, 2, 1}));
  EXPECT_EQ(copy->layer(), 5);
  GameObject* copiedLabel = copy->findChild("Label");
  ASSERT_NE(copiedLabel, nullptr);
  ASSERT_NE(copiedLabel, label);
  auto* copiedHolder = copy->getComponent<Holder>();
  ASSERT_NE(copiedHolder, nullptr);
  EXPECT_EQ(copiedHolder->value_, 7);
  EXPECT_EQ(copiedHolder->target_.get(), copiedLabel);  // points into the copy, not the template
  EXPECT_EQ(copiedHolder->probe_.get(), copiedLabel->getComponent<Probe>());

  // Changes a component value, a probe's tag, a position and a name in the copy, then reads the
  // same four things on the template to show that nothing is shared.
  copiedHolder->value_ = 9;
  copiedLabel->getComponent<Probe>()->tag_ = "changed";
  copy->setLocalPosition({0, 0, 0});
  copiedLabel->setName("Other");
  EXPECT_EQ(holder->value_, 7);
  EXPECT_EQ(labelProbe->tag_, "label");
  EXPECT_EQ(cell->localPosition(), (Vec3{1, 2, 3}));
  EXPECT_NE(cell->findChild("Label"), nullptr);

  // A reference leaving the copied tree keeps pointing where it did.
  holder->target_ = outside->ref();
  // Made after target_ was pointed outside the tree. The second copy is asleep as well, so it adds
  // nothing to the journal below.
  GameObject* second = GameObject::instantiate(*cell, grid);
  EXPECT_EQ(second->getComponent<Holder>()->target_.get(), outside);

  // Activating the copy runs its own fresh lifecycle; the template stays asleep.
  takeJournal();
  copy->setActive(true);
  // The tag is "changed" because it was set on the copied probe above. Lines tagged "label" would
  // mean that the template woke.
  EXPECT_EQ(takeJournal(), (Lines{"changed.awake", "changed.enable"}));
}

TEST_F(LifecycleTest, WorldPositionFollowsParentPositionAndScale) {
  GameObject* root = GameObject::create("Root");
  root->setLocalPosition({10, 20, 0});
  root->setLocalScale({2, 3, 1});
  GameObject* mid = GameObject::create("Mid", root);
  mid->setLocalPosition({1, 1, 5});
  mid->setLocalScale({0.5F, 1, 1});
  GameObject* leaf = GameObject::create("Leaf", mid);
  leaf->setLocalPosition({4, 2, 0});
  // Local values are scaled by the parent and then added to its position: x is 10 + 1 * 2 = 12 and
  // y is 20 + 1 * 3 = 23.
  EXPECT_EQ(mid->position(), (Vec3{12, 23, 5}));
  // Scales multiply down the tree, so under Mid they are 2 * 0.5 = 1 in x and 3 * 1 = 3 in y. The
  // leaf lands at 12 + 4 * 1 = 16 and 23 + 2 * 3 = 29.
  EXPECT_EQ(leaf->position(), (Vec3{16, 29, 5}));
  EXPECT_EQ(leaf->worldScale(), (Vec3{1, 3, 1}));
  // This is Mid's own world position, so working back to local coordinates must give zero.
  leaf->setPosition({12, 23, 5});
  EXPECT_EQ(leaf->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(LifecycleTest, FindsByNamePathAndChildrenIncludingInactive) {
  GameObject* ui = GameObject::create("UI Root");
  GameObject* camera = GameObject::create("Camera", ui);
  GameObject* stages = GameObject::create("UI_STAGES", ui);
  stages->setActive(false);
  GameObject* label = GameObject::create("lblComplete", stages);
  GameObject* main = GameObject::create("Main Camera");
  GameObject* game = GameObject::create("Game Camera", main);

  struct Case {
    std::string query;
    GameObject* expected;
  };
  // A query with slashes is followed from a root downwards, so "Camera/UI Root" finds nothing. A
  // single name is found at any depth, even under the inactive UI_STAGES.
  const Case cases[] = {
      {"UI Root/Camera", camera},          {"Main Camera/Game Camera", game},
      {"UI Root/UI_STAGES/lblComplete", label}, {"lblComplete", label},
      {"Main Camera", main},               {"UI Root/Missing", nullptr},
      {"Camera/UI Root", nullptr},         {"", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(GameObject::find(c.query), c.expected) << c.query;
  EXPECT_EQ(ui->findChild("UI_STAGES/lblComplete"), label);
  EXPECT_EQ(ui->findChild("lblComplete"), nullptr);  // direct children only
  EXPECT_EQ(ui->findInChildren("lblComplete"), label);
  label->addComponent<Probe>("deep");
  EXPECT_EQ(ui->getComponentInChildren<Probe>(), nullptr);  // under an inactive panel
  EXPECT_NE(ui->getComponentInChildren<Probe>(true), nullptr);
  EXPECT_EQ(ui->getComponentsInChildren<Probe>(true).size(), 1U);
  EXPECT_EQ(stages->siblingIndex(), 1U);
  stages->setSiblingIndex(0);
  EXPECT_EQ(ui->child(0), stages);
  EXPECT_EQ(ui->child(1), camera);
  // An index past the end is clamped to the last place, which is 1 with two children.
  stages->setSiblingIndex(99);
  EXPECT_EQ(stages->siblingIndex(), 1U);
}

TEST_F(LifecycleTest, ReparentingRefusesCyclesAndUpdatesActivity) {
  GameObject* a = GameObject::create("A");
  GameObject* b = GameObject::create("B", a);
  GameObject* off = GameObject::create("Off");
  off->setActive(false);
  b->addComponent<Probe>("b");
  takeJournal();

  // A is the parent of B, so this would close a loop. The call is refused with an error and A
  // stays a root.
  a->setParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(loggedErrorWith({"setParent", "A/B"}));

  b->setParent(off);
  EXPECT_EQ(b->path(), "Off/B");
  EXPECT_FALSE(b->activeInHierarchy());
  // Moving under an inactive parent disables the probe at once, with no frame in between.
  EXPECT_EQ(takeJournal(), (Lines{"b.disable"}));
  EXPECT_EQ(a->childCount(), 0U);
}

TEST_F(LifecycleTest, LayersByName) {
  // The engine names Default and UI; a game names the rest at start-up (again and again in tests).
  ASSERT_TRUE(nameLayer(8, "GROUND"));
  ASSERT_TRUE(nameLayer(9, "BALL"));
  EXPECT_TRUE(nameLayer(9, "BALL"));
  EXPECT_FALSE(nameLayer(9, "WALL")) << "a named layer keeps its name";
  EXPECT_FALSE(nameLayer(10, "UI")) << "a name belongs to one layer";
  EXPECT_FALSE(nameLayer(32, "SKY"));
  EXPECT_FALSE(nameLayer(11, ""));
  // One error for each of the four refusals above. Naming layer 9 "BALL" again is accepted and
  // logs nothing.
  EXPECT_EQ(errors_.size(), 4U);
  struct Case {
    const char* name;
    int number;
  };
  // The match is case-sensitive, so "ui" is unknown. "WALL" is unknown too, because its refused
  // naming left nothing behind.
  const Case cases[] = {{"Default", 0}, {"UI", 5}, {"GROUND", 8}, {"BALL", 9}, {"WALL", -1}, {"Nope", -1}, {"ui", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(layerByName(c.name), c.number) << c.name;
  EXPECT_EQ(layerName(5), "UI");
  EXPECT_EQ(layerMask("BALL"), 1U << 9);
  // An unknown name gives an empty mask. Shifting by the -1 from layerByName would be undefined
  // behaviour.
  EXPECT_EQ(layerMask("Nope"), 0U);
  GameObject* wall = GameObject::create("Wall");
  EXPECT_TRUE(wall->setLayer(std::string_view("GROUND")));
  EXPECT_EQ(wall->layer(), 8);
  EXPECT_FALSE(wall->setLayer(std::string_view("Nope")));
  // The failed call leaves the layer as it was, at 8.
  EXPECT_EQ(wall->layer(), 8);
}

TEST_F(LifecycleTest, ResetRunsDestroyHooks) {
  GameObject::create("Obj")->addComponent<Probe>("o");
  steps(1);
  takeJournal();
  Engine::reset();
  // The hooks run inside reset itself, so no further frame is needed to see them.
  EXPECT_EQ(takeJournal(), (Lines{"o.disable", "o.destroy"}));
  EXPECT_EQ(GameObject::rootCount(), 0U);
  EXPECT_EQ(Time::frameCount(), 0U);
}

}  // namespace
