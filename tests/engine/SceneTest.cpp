// Scenes from JSON: building with references and includes, faults that name file, object and
// field without touching the running scene, keep-alive objects, asynchronous loads, the changed
// event and the first-load hook.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/KeptInstance.h"
#include "platform/engine/SceneManager.h"

using namespace platform;
using namespace enginetest;

namespace {

// Reads one field of every kind, references included.
class Linker : public Component {
 public:
  int mn_Count = 0;
  float mf_Speed = 0.0F;
  std::string mstr_Name;
  bool mbln_On = false;
  Vec3 m_Home;
  Color m_Tint;
  std::vector<std::string> mlst_Names;
  std::vector<int> mlst_Counts;
  ObjectRef mp_Target;
  ComponentRef<Probe> mp_Probe;
  std::vector<ObjectRef> mlst_Targets;

  // The test scenes use these exact key names, and a key in the file that is not read here is
  // reported as an unknown field. A key that is absent keeps the member's initial value, so
  // mn_Count stays 0 and passes the check at the end.
  void readFields(FieldReader& fields) override {
    fields.read("mn_Count", mn_Count);
    fields.read("mf_Speed", mf_Speed);
    fields.read("mstr_Name", mstr_Name);
    fields.read("mbln_On", mbln_On);
    fields.read("m_Home", m_Home);
    fields.read("m_Tint", m_Tint);
    fields.read("mlst_Names", mlst_Names);
    fields.read("mlst_Counts", mlst_Counts);
    fields.readRef("mp_Target", mp_Target);
    fields.readRef("mp_Probe", mp_Probe);
    fields.readRefs("mlst_Targets", mlst_Targets);
    // A component can refuse a value that has the right type. The error is reported with object
    // and field like the reader's own faults, and the load fails.
    if (mn_Count < 0) fields.error("mn_Count", "must not be negative");
  }

 protected:
  // Keeps what the reference gave at this moment. Looking at mp_Target after the load could not
  // tell whether it was ready in time.
  void awake() override { seenAtAwake_ = mp_Target.get(); }

 public:
  GameObject* seenAtAwake_ = nullptr;
};

// The keep-alive rule as game managers follow it (keepFirstInstance): the first instance keeps
// itself, later copies destroy their own object when created.
class Keeper : public Component {
 public:
  // One pointer for the whole program, shared by the Keepers of every scene, which is how a later
  // copy can tell that it is not the first.
  static inline Keeper* pInstance = nullptr;

 protected:
  void awake() override { keepFirstInstance(pInstance, *this); }
  // Gives the place up when the instance goes, so a Keeper made afterwards can take it.
  void onDestroy() override { releaseInstance(pInstance, *this); }
};

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The static outlives a test. A pointer left over here would make the next test's first Keeper
    // take itself for a later copy.
    Keeper::pInstance = nullptr;
    ComponentRegistry::add<Linker>("Linker");
    ComponentRegistry::add<Keeper>("Keeper");
    // A small valid scene for the tests that need something already running. Its probe on the root
    // lets them hook into update.
    scene("Plain", R"({"objects": [{"name": "Plain Root", "components": [{"type": "Probe", "tag": "plain"}]}]})");
  }
  // Scenes and templates are loaded by bare name, and the folder and the .json ending are added by
  // the engine. Both helpers must build the same paths or the load reports a missing file.
  void scene(const std::string& name, const std::string& text) { files_->put("Scenes/" + name + ".json", text); }
  void templ(const std::string& name, const std::string& text) { files_->put("Templates/" + name + ".json", text); }
  // Counts by walking the roots, since find returns one object and would hide a duplicate.
  // Destroyed objects leave the roots at once, so they are not counted.
  static int rootsNamed(std::string_view name) {
    int count = 0;
    for (std::size_t i = 0; i < GameObject::rootCount(); ++i) count += GameObject::root(i)->name() == name ? 1 : 0;
    return count;
  }
};

TEST_F(SceneTest, BuildsTreeFieldsAndReferences) {
  templ("Shared", R"({"objects": [{"name": "Shared Root", "children": [{"name": "Inner"}]}]})");
  // The camera comes first but refers to objects further down and inside the included template, so
  // paths can be resolved only after the whole tree is built.
  scene("Full", R"({
    // comments are allowed in scene files
    "objects": [
      {"name": "Main Camera", "position": [1, 2, -10], "scale": [2, 2], "layer": "UI",
       "components": [{"type": "Linker", "mn_Count": 3, "mf_Speed": 1.5, "mstr_Name": "abc", "mbln_On": true,
                       "m_Home": [4, 5], "m_Tint": "#FF000080", "mlst_Names": ["a", "b"],
                       "mp_Target": "UI Root/Panel/Label", "mp_Probe": "UI Root/Panel/Label",
                       "mlst_Targets": ["Shared Root/Inner", "Template"]}]},
      {"name": "UI Root", "children": [
        {"name": "Panel", "active": false, "layer": 9, "children": [
          {"name": "Label", "components": [{"type": "Probe", "tag": "label"}]}]}]},
      {"name": "Template", "active": false},
      {"include": "Shared"}
    ]})");
  // front() on an empty vector is undefined, so the message checks for an error line first.
  ASSERT_TRUE(SceneManager::loadScene("Full")) << (errors_.empty() ? "" : errors_.front());
  EXPECT_EQ(SceneManager::activeSceneName(), "Full");

  GameObject* camera = GameObject::find("Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->localPosition(), (Vec3{1, 2, -10}));
  // The file gives two numbers, and the missing z becomes 0, not 1. The same holds for m_Home
  // below.
  EXPECT_EQ(camera->localScale(), (Vec3{2, 2, 0}));
  EXPECT_EQ(camera->layer(), 5);
  auto* linker = camera->getComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  EXPECT_EQ(linker->mn_Count, 3);
  EXPECT_FLOAT_EQ(linker->mf_Speed, 1.5F);
  EXPECT_EQ(linker->mstr_Name, "abc");
  EXPECT_TRUE(linker->mbln_On);
  EXPECT_EQ(linker->m_Home, (Vec3{4, 5, 0}));
  // The last two hex digits are the alpha: 0x80 is 128.
  EXPECT_EQ(linker->m_Tint, Color::fromBytes(255, 0, 0, 128));
  EXPECT_EQ(linker->mlst_Names, (Lines{"a", "b"}));

  GameObject* label = GameObject::find("UI Root/Panel/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(linker->mp_Target.get(), label);
  EXPECT_EQ(linker->seenAtAwake_, label);  // references are ready before any awake
  EXPECT_EQ(linker->mp_Probe.get(), label->getComponent<Probe>());
  ASSERT_EQ(linker->mlst_Targets.size(), 2U);
  // An included root is addressed like any other root, without the template's name in the path.
  EXPECT_EQ(linker->mlst_Targets[0].get(), GameObject::find("Shared Root/Inner"));
  EXPECT_EQ(linker->mlst_Targets[1].get(), GameObject::find("Template"));
  // A layer may be given by number as well as by name, even when that number has no name in this
  // test.
  EXPECT_EQ(GameObject::find("UI Root/Panel")->layer(), 9);
  EXPECT_FALSE(label->activeInHierarchy());
  EXPECT_EQ(takeJournal(), Lines{});  // the label sits under an inactive panel: not awoken yet
}

TEST_F(SceneTest, FaultsNameFileObjectAndFieldAndLeaveTheSceneAlone) {
  // The template includes itself, so without a check the include would go on for ever.
  templ("Loop", R"({"objects": [{"include": "Loop"}]})");
  struct Case {
    const char* label;
    std::string text;            // the broken scene's file
    std::vector<std::string> parts;  // what one error line must contain
  };
  // Puts the component under test on Root/Child, which makes the expected object path the same in
  // the cases that use it. Other has no components and serves the case that asks for a Probe where
  // there is none.
  const auto withRoot = [](const std::string& component) {
    return R"({"objects": [{"name": "Root", "children": [{"name": "Child", "components": [)" + component +
           R"(]}]}, {"name": "Other"}]})";
  };
  // All the parts of a case must appear in one and the same error line, because loggedErrorWith
  // does not combine lines. The wide list number, 5000000000, is above the 32-bit limit of
  // 2147483647.
  const Case cases[] = {
      {"unknown type", withRoot(R"({"type": "Nope"})"), {"Scenes/Bad.json", "Root/Child", "unknown component type \"Nope\""}},
      {"unknown field", withRoot(R"({"type": "Linker", "mn_Bogus": 1})"), {"Scenes/Bad.json", "Root/Child", "Linker.mn_Bogus", "unknown field"}},
      {"wrong type", withRoot(R"({"type": "Linker", "mn_Count": "three"})"), {"Scenes/Bad.json", "Root/Child", "Linker.mn_Count", "whole number"}},
      {"list number too wide", withRoot(R"({"type": "Linker", "mlst_Counts": [1, 5000000000]})"), {"Root/Child", "Linker.mlst_Counts", "32-bit"}},
      {"own check", withRoot(R"({"type": "Linker", "mn_Count": -1})"), {"Root/Child", "Linker.mn_Count", "negative"}},
      {"bad colour", withRoot(R"({"type": "Linker", "m_Tint": "#GG0000"})"), {"Root/Child", "Linker.m_Tint"}},
      {"dangling path", withRoot(R"({"type": "Linker", "mp_Target": "Root/Nobody"})"), {"Root/Child", "Linker.mp_Target", "no object at \"Root/Nobody\""}},
      {"wrong component", withRoot(R"({"type": "Linker", "mp_Probe": "Other"})"), {"Root/Child", "Linker.mp_Probe", "no component"}},
      {"bad layer", R"({"objects": [{"name": "Root", "layer": "Water"}]})", {"Scenes/Bad.json", "Root", "layer", "Water"}},
      {"unknown key", R"({"objects": [{"name": "Root", "rotation": [0, 0, 1]}]})", {"Scenes/Bad.json", "Root", "rotation", "unknown key"}},
      {"no name", R"({"objects": [{"active": true}]})", {"Scenes/Bad.json", "needs a \"name\""}},
      {"not json", R"({"objects": [)", {"Scenes/Bad.json", "not valid JSON"}},
      // Once ended the program instead of refusing the file.
      {"number beyond a double", withRoot(R"({"type": "Linker", "mn_Count": 99e99999})"), {"Scenes/Bad.json", "not valid JSON", "overflow"}},
      {"no objects", R"({"things": []})", {"Scenes/Bad.json", "\"objects\""}},
      {"missing template", R"({"objects": [{"include": "Missing"}]})", {"Templates/Missing.json", "no such file"}},
      {"include loop", R"({"objects": [{"include": "Loop"}]})", {"Templates/Loop.json", "included from itself"}},
      // 10,000 levels once overflowed the builder's stack.
      {"nested too deep", [] {
         std::string text = R"({"objects": [)";
         // Every round opens one object and leaves its children list open. The second loop closes
         // them from the inside out and the last "]}" closes the file, so the text is valid JSON
         // and the depth is its one fault.
         for (int i = 0; i < 10000; ++i) text += R"({"name": "n", "children": [)";
         for (int i = 0; i < 10000; ++i) text += "]}";
         return text + "]}";
       }(), {"Scenes/Bad.json", "nested deeper than 100 levels", "n/n/n"}},
  };
  ASSERT_TRUE(SceneManager::loadScene("Plain"));
  // The name alone would not show a reload of Plain. A reference to the original root does,
  // because it dies with that object.
  const ObjectRef plainRoot = GameObject::find("Plain Root")->ref();
  for (const auto& c : cases) {
    errors_.clear();
    // Every case overwrites the same file, so the load has to read it afresh and not reuse an
    // earlier result.
    scene("Bad", c.text);
    EXPECT_FALSE(SceneManager::loadScene("Bad")) << c.label;
    EXPECT_TRUE(loggedErrorWith(c.parts)) << c.label << ": " << (errors_.empty() ? "no error" : errors_.front());
    EXPECT_EQ(SceneManager::activeSceneName(), "Plain") << c.label;
    EXPECT_TRUE(plainRoot.alive()) << c.label;
    // Counts the roots to catch pieces of the broken scene left behind. Plain has exactly one.
    EXPECT_EQ(GameObject::rootCount(), 1U) << c.label;
  }
  errors_.clear();
  EXPECT_FALSE(SceneManager::loadScene("NoSuchScene"));
  EXPECT_TRUE(loggedErrorWith({"Scenes/NoSuchScene.json", "no such file"}));
}

TEST_F(SceneTest, EveryFaultOfABrokenSceneIsReported) {
  // A and B each have a fault of their own, so both messages appear only if building goes on past
  // the first. The value true is refused because a boolean does not count as a whole number.
  scene("Bad", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "mn_Count": true}]},
                               {"name": "B", "components": [{"type": "Nope"}]}]})");
  EXPECT_FALSE(SceneManager::loadScene("Bad"));
  EXPECT_TRUE(loggedErrorWith({"A", "Linker.mn_Count"}));
  EXPECT_TRUE(loggedErrorWith({"B", "Nope"}));
}

TEST_F(SceneTest, KeepAliveObjectSurvivesLoadsAndLaterCopiesRemoveThemselves) {
  // Both scenes include this template, so every load brings in another DefaultManager that must
  // give way to the one already kept.
  templ("PersistentRoot", R"({"objects": [{"name": "DefaultManager", "components": [{"type": "Keeper"}]}]})");
  scene("SceneA", R"({"objects": [{"include": "PersistentRoot"}, {"name": "A Only", "components": [{"type": "Probe", "tag": "a"}]}]})");
  scene("SceneB", R"({"objects": [{"include": "PersistentRoot"}, {"name": "B Only"}]})");

  ASSERT_TRUE(SceneManager::loadScene("SceneA"));
  const ObjectRef first = GameObject::find("DefaultManager")->ref();
  const ObjectRef aOnly = GameObject::find("A Only")->ref();
  // Lets the probe of SceneA start and update, so that its teardown is all that the next
  // comparison sees.
  steps(1);
  takeJournal();

  ASSERT_TRUE(SceneManager::loadScene("SceneB"));
  EXPECT_FALSE(aOnly.alive());
  EXPECT_TRUE(first.alive());
  // There is no frame between the load and this check, so the new copy must have removed itself
  // during the load.
  EXPECT_EQ(GameObject::find("DefaultManager"), first.get());  // the copy in SceneB is already gone
  steps(1);
  // Keeper writes nothing to the journal, so these two lines say only that the ordinary object of
  // SceneA was torn down.
  EXPECT_EQ(takeJournal(), (Lines{"a.disable", "a.destroy"}));

  ASSERT_TRUE(SceneManager::loadScene("SceneA"));
  steps(1);
  EXPECT_TRUE(first.alive());
  // Back in SceneA the template has now been loaded three times, and one manager is left.
  EXPECT_EQ(rootsNamed("DefaultManager"), 1);
  EXPECT_EQ(rootsNamed("B Only"), 0);
  EXPECT_EQ(rootsNamed("A Only"), 1);
  EXPECT_EQ(Keeper::pInstance, first->getComponent<Keeper>());

  first->destroy();  // the kept one gone, the next scene's copy becomes the instance
  // onDestroy, which clears pInstance, waits for the end of the frame. Without this step the next
  // copy would still find the old instance.
  steps(1);
  EXPECT_EQ(Keeper::pInstance, nullptr);
  ASSERT_TRUE(SceneManager::loadScene("SceneB"));
  EXPECT_EQ(rootsNamed("DefaultManager"), 1);
  EXPECT_NE(Keeper::pInstance, nullptr);
}

TEST_F(SceneTest, KeepAliveChildMovesToTheRoots) {
  GameObject* holder = GameObject::create("Holder");
  GameObject* kept = GameObject::create("Kept", holder);
  // Left under Holder, the object would go with it at the next load, so marking it moves it to the
  // roots.
  SceneManager::markKeepAlive(kept);
  EXPECT_EQ(kept->parent(), nullptr);
  ASSERT_TRUE(SceneManager::loadScene("Plain"));
  EXPECT_TRUE(kept->ref().alive());
  // The raw pointer can still be read because no frame has run since the load, and destroyed
  // objects are freed at the end of a frame.
  EXPECT_TRUE(holder->isGone());
}

TEST_F(SceneTest, AsyncLoadIsDoneAfterALaterFrame) {
  ASSERT_TRUE(SceneManager::loadScene("Plain"));
  scene("Next", R"({"objects": [{"name": "Next Root"}]})");

  // Asked for from inside a frame's update, as the stage screen does.
  std::shared_ptr<const SceneLoad> load;
  auto* asker = GameObject::find("Plain Root")->getComponent<Probe>();
  asker->onUpdate_ = [&load](Probe& self) {
    // Asks in the first update alone. Asking in every update would start a new load and replace
    // the handle being watched.
    if (self.updates_ == 1) load = SceneManager::loadSceneAsync("Next");
  };
  steps(1);
  ASSERT_NE(load, nullptr);
  // The frame that asked ends with the old scene still running, so code later in that frame does
  // not lose its objects.
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(SceneManager::activeSceneName(), "Plain");
  steps(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(load->failed());
  EXPECT_EQ(SceneManager::activeSceneName(), "Next");
  EXPECT_NE(GameObject::find("Next Root"), nullptr);
  EXPECT_EQ(GameObject::find("Plain Root"), nullptr);

  // Asked for between frames: done after the next one. A broken scene finishes as failed.
  auto broken = SceneManager::loadSceneAsync("NoSuchScene");
  EXPECT_FALSE(broken->isDone());
  steps(1);
  EXPECT_TRUE(broken->isDone());
  // isDone turns true for a failure too, so a caller that waits for it must also check failed.
  EXPECT_TRUE(broken->failed());
  EXPECT_EQ(SceneManager::activeSceneName(), "Next");
}

TEST_F(SceneTest, ChangedEventAndFirstLoadHook) {
  scene("SceneGame", R"({"objects": [{"name": "Game"}]})");
  scene("SceneLobby", R"({"objects": [{"name": "Lobby", "components": [{"type": "Probe", "tag": "lobby"}]}]})");
  std::vector<std::string> events;
  // Writes both names in one line, so the comparison below checks the order of the events as well
  // as their contents.
  SceneManager::subscribeSceneChanged([&](const Scene& previous, const Scene& next) {
    events.push_back(previous.name + ">" + next.name);
  });
  GameObject* owner = GameObject::create("Owner");
  int ownedCalls = 0;
  // Passing an owner ties the subscription to that object: once it is destroyed, the handler is no
  // longer called.
  SceneManager::subscribeSceneChanged([&](const Scene&, const Scene&) { ++ownedCalls; }, owner);
  int hookRuns = 0;
  SceneManager::setFirstSceneLoadedHook([&] {
    ++hookRuns;
    // rfind with position 0 tests whether the name begins with "Scene". The hook starts a second
    // load while the outer loadScene call has not yet returned.
    if (SceneManager::activeSceneName().rfind("Scene", 0) == 0) SceneManager::loadScene("SceneLobby");
  });

  ASSERT_TRUE(SceneManager::loadScene("SceneGame"));
  EXPECT_EQ(SceneManager::activeSceneName(), "SceneLobby");
  // The first previous name is empty because no scene was active. The event for SceneGame is sent
  // before the hook runs, otherwise the two lines would be the other way round.
  EXPECT_EQ(events, (Lines{">SceneGame", "SceneGame>SceneLobby"}));
  EXPECT_EQ(hookRuns, 1);
  EXPECT_EQ(ownedCalls, 0);  // the owner was a plain object of no scene and went with the first load
  EXPECT_EQ(GameObject::find("Game"), nullptr);
  // Game carries no probe, and the lobby wakes within the nested load, before any frame.
  EXPECT_EQ(takeJournal(), (Lines{"lobby.awake", "lobby.enable"}));

  ASSERT_TRUE(SceneManager::loadScene("SceneGame"));
  // This name begins with "Scene" as well, so a second run of the hook would have led to
  // SceneLobby again.
  EXPECT_EQ(SceneManager::activeSceneName(), "SceneGame");  // the hook ran once per run only
  EXPECT_EQ(hookRuns, 1);
}

TEST_F(SceneTest, TemplateFileMadeIntoTheRunningScene) {
  ASSERT_TRUE(SceneManager::loadScene("Plain"));
  // "Effect/Spark" is written from the template's own root, although the object ends up at "Plain
  // Root/Effect/Spark". "Plain Root" is not in the template at all and must be found in the
  // running scene.
  templ("Effect", R"({"objects": [{"name": "Effect", "position": [0, 1, 0], "children": [{"name": "Spark"}],
                                   "components": [{"type": "Linker", "mp_Target": "Effect/Spark",
                                                   "mp_Probe": "Plain Root"}]}]})");
  GameObject* parent = GameObject::find("Plain Root");
  GameObject* made = SceneManager::instantiateTemplate("Effect", parent);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->path(), "Plain Root/Effect");
  auto* linker = made->getComponent<Linker>();
  // Also shows that a template's references are filled in before its components wake, as in a full
  // scene load.
  EXPECT_EQ(linker->seenAtAwake_, made->findChild("Spark"));
  EXPECT_EQ(linker->mp_Probe.get(), parent->getComponent<Probe>());

  templ("Broken", R"({"objects": [{"name": "Broken", "components": [{"type": "Linker", "mp_Target": "Nowhere"}]}]})");
  EXPECT_EQ(SceneManager::instantiateTemplate("Broken", parent), nullptr);
  EXPECT_TRUE(loggedErrorWith({"Templates/Broken.json", "Broken", "Linker.mp_Target"}));
  // The one child is the Effect made above. A second would mean that the broken template left a
  // half-built object behind.
  EXPECT_EQ(parent->childCount(), 1U);
}

TEST_F(SceneTest, CopiesRepointTheReferencesTheirFieldsRead) {
  // The three list entries cover the three outcomes of a copy: the copied root itself, an object
  // outside the tree, and one that is destroyed before copying.
  scene("Cells", R"({"objects": [
      {"name": "Cell", "active": false,
       "components": [{"type": "Linker", "mp_Target": "Cell/Label", "mp_Probe": "Cell/Label",
                       "mlst_Targets": ["Cell", "Outside", "Doomed"]}],
       "children": [{"name": "Label", "components": [{"type": "Probe", "tag": "label"}]}]},
      {"name": "Outside"}, {"name": "Doomed"}, {"name": "Grid"}]})");
  ASSERT_TRUE(SceneManager::loadScene("Cells")) << (errors_.empty() ? "" : errors_.front());
  GameObject* cell = GameObject::find("Cell");
  GameObject::find("Doomed")->destroy();

  GameObject* copy = GameObject::instantiate(*cell, GameObject::find("Grid"));
  ASSERT_NE(copy, nullptr);
  GameObject* copiedLabel = copy->findChild("Label");
  ASSERT_NE(copiedLabel, nullptr);
  const Linker& copied = *copy->getComponent<Linker>();
  EXPECT_EQ(copied.mp_Target.get(), copiedLabel);  // inside the copied tree: the copy
  EXPECT_EQ(copied.mp_Probe.get(), copiedLabel->getComponent<Probe>());
  // The list keeps its length. The dead entry stays in place as an empty reference, so the other
  // indices do not shift.
  ASSERT_EQ(copied.mlst_Targets.size(), 3U);
  EXPECT_EQ(copied.mlst_Targets[0].get(), copy);
  EXPECT_EQ(copied.mlst_Targets[1].get(), GameObject::find("Outside"));  // outside: unchanged
  EXPECT_EQ(copied.mlst_Targets[2].get(), nullptr);  // destroyed: stays empty

  const Linker& original = *cell->getComponent<Linker>();
  // Copying must not write back into the source, so the original still points at its own label and
  // at itself.
  EXPECT_EQ(original.mp_Target.get(), cell->findChild("Label"));
  EXPECT_EQ(original.mlst_Targets[0].get(), cell);

  // A copy of a copy follows the newest copy; a value that is not the component's own is refused.
  GameObject* second = GameObject::instantiate(*copy);
  // If the second copy were remapped against the first template, it would point at the label of
  // Cell or of the first copy.
  EXPECT_EQ(second->getComponent<Linker>()->mp_Target.get(), second->findChild("Label"));
  ObjectRef elsewhere;
  // The argument is a local variable and lies outside the component, so there is no matching place
  // in a copy to remap.
  copy->getComponent<Linker>()->remapOnCopy(elsewhere);
  EXPECT_TRUE(loggedErrorWith({"remapOnCopy", "Linker", "not a member"}));
}

TEST_F(SceneTest, SampleSceneFileFromTheFixtures) {
  // Replaces the in-memory files with a real folder, so nothing written by scene() or templ() can
  // be loaded from here on.
  setResources(std::make_unique<FolderResources>(TINTARO_SOURCE_DIR "/tests/fixtures"));
  // The file names its components by type, so it depends on SetUp having registered Linker under
  // that name.
  ASSERT_TRUE(SceneManager::loadScene("EngineSample")) << (errors_.empty() ? "" : errors_.front());
  GameObject* camera = GameObject::find("Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->getComponent<Linker>()->mp_Target.get(), GameObject::find("UI Root/UI_STAGES/lblComplete"));
  EXPECT_NE(GameObject::find("EngineKeeper"), nullptr);
  EXPECT_NE(GameObject::find("Main Camera/Game Camera"), nullptr);
  // activeSelf reads the cell's own flag, so this holds whatever the state of its parent.
  EXPECT_FALSE(GameObject::find("Templates/Cell")->activeSelf());
}

}  // namespace
