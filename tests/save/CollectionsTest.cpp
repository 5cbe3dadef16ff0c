// The unlockable collections: items from their tables, opening by clear count, the saved flags,
// keep-alive copies, and the random picks of backgrounds and stage backgrounds.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "platform/render/SceneBackdrop.h"

using save_test::SaveFixture;

namespace {

// Drives the music, background and stage background collections through their life: items are read
// from a table, opened by the clear count, written to and read from a save string, and finally
// picked at random by apply. Tests compare a whole collection at once by turning its flags into
// text such as "OS- --N". The managers come from the save fixture, whose memory files let a test
// replace a table and load it again.
class Collections : public SaveFixture {
 protected:
  // Flags of every item as "OSN" letters (open, selected, new), "-" for a clear flag.
  static std::string flags(const CollectionManager& manager) {
    std::string text;
    for (const CollectionItem& item : manager.items()) {
      if (!text.empty()) text += ' ';
      text += item.mbln_Open ? 'O' : '-';
      text += item.mbln_Selected ? 'S' : '-';
      text += item.mbln_New ? 'N' : '-';
    }
    return text;
  }
};

TEST_F(Collections, ItemsComeFromTheirTablesInOrder) {
  ASSERT_EQ(music().getCount(), 4);
  EXPECT_EQ(music().getItem(2)->mstr_Key, "t2");
  EXPECT_EQ(music().getItem(2)->mstr_Name, "가을");
  EXPECT_EQ(music().getItem(2)->mn_StarCount, 3);
  EXPECT_EQ(music().getItem(4), nullptr);
  EXPECT_EQ(music().getItem(-1), nullptr);
  // Star count 0 opens and selects from the first start; others start closed.
  EXPECT_EQ(flags(music()), "OS- OS- --- ---");
  EXPECT_EQ(flags(backgrounds()), "OS- --- ---");
  EXPECT_EQ(flags(clears()), "OS- ---");
}

TEST_F(Collections, BrokenOrMissingTableGivesAnEmptyCollection) {
  // The first table also proves that a failed load drops the four items read before it. Although
  // its first item is complete, nothing of a damaged table is kept, and the save string is then
  // just the count, "0".
  for (const char* table : {"3^0^a^k^0^1^b", "2^0^a^k^zero^1^b^k^1", "x"}) {
    memory_->put("Data/orvane_bgm.txt", std::string(table));
    music().LoadData();
    EXPECT_EQ(music().getCount(), 0) << table;
    EXPECT_FALSE(music().check()) << table;
    EXPECT_EQ(music().getSaveString(), "0") << table;
  }
}

TEST_F(Collections, CheckOpensEarnedItemsAsNewUntilTouched) {
  EXPECT_FALSE(music().check());  // clear count 0: nothing to open
  // Five clears pass the 3 that "t2" asks for but do not reach the fourth item.
  completeStages(5);
  EXPECT_TRUE(music().check());
  EXPECT_EQ(flags(music()), "OS- OS- O-N ---");  // opened, not selected
  EXPECT_TRUE(backgrounds().check());
  EXPECT_EQ(flags(backgrounds()), "OS- O-N O-N");
  EXPECT_TRUE(clears().check());
  EXPECT_EQ(flags(clears()), "OS- O-N");
  // Still new until the player touches every new item.
  EXPECT_TRUE(music().check());
  music().getItem(2)->mbln_New = false;
  EXPECT_FALSE(music().check());
  EXPECT_EQ(flags(music()), "OS- OS- O-- ---");
}

TEST_F(Collections, SaveStringCarriesThreeFlagsPerItem) {
  CollectionItem& third = *backgrounds().getItem(2);
  // setOpen sets the new flag along with the open flag, which is why the record ends in 1|1|1
  // although only the selection is set by hand.
  third.setOpen();
  third.mbln_Selected = true;
  EXPECT_EQ(backgrounds().getSaveString(), "3|1|1|0|0|0|0|1|1|1");
}

// In a record the item count comes first, then open, selected and new for each item. An item
// counts only when all three of its values are readable: in "3|1|1|1|1|x|0" the second item's
// leading 1 is dropped with the bad x, so that item stays at its default.
TEST_F(Collections, SetSaveStringStartsFromTheDefaults) {
  const struct {
    const char* value;
    const char* flags;
    bool logs;
  } cases[] = {
      {"", "OS- --N --N", false},                       // defaults; new flags stay
      {"3|0|0|0|1|1|0|0|0|0", "--- OS- ---", false},    // a default item can be closed by the record
      {"1|1|0|1", "O-N --N --N", false},                // fewer saved items: the rest at defaults
      {"4|1|1|1|1|1|1|1|1|1|1|1|1", "OSN OSN OSN", false},  // more: the extra is dropped
      {"3|1|1|1|1|x|0", "OSN --N --N", true},           // damaged: stops at the bad value
      {"three", "OS- --N --N", true},
  };
  for (const auto& c : cases) {
    backgrounds().resetItems();
    // Item 1 is made new and item 2 open and new beforehand, so each row shows what the call
    // overwrites: open and selected fall back to the defaults, while new survives unless the
    // record holds that item.
    backgrounds().getItem(1)->mbln_New = true;
    backgrounds().getItem(2)->setOpen();
    log_.clear();
    backgrounds().setSaveString(c.value);
    EXPECT_EQ(flags(backgrounds()), c.flags) << c.value;
    EXPECT_EQ(!log_.empty(), c.logs) << c.value;
  }
}

TEST_F(Collections, ResetReturnsToTheFirstStart) {
  completeStages(10);
  music().check();
  music().getItem(0)->mbln_Selected = false;
  // The clear count is still 10, yet the earned items close: a reset does not open them again by
  // itself, only a later check does.
  music().resetItems();
  EXPECT_EQ(flags(music()), "OS- OS- --- ---");
}

TEST_F(Collections, ALaterCopyRemovesItself) {
  BGMManager* first = BGMManager::getInstance();
  platform::GameObject* copy = platform::GameObject::create("BGMManager");
  copy->addComponent<BGMManager>();
  // The copy is gone as soon as the component is added, before any engine step. The step below
  // then shows that its removal does not clear the instance held by the first manager.
  EXPECT_TRUE(copy->isGone());
  EXPECT_EQ(BGMManager::getInstance(), first);
  platform::Engine::step(platform::Time::kFixedDeltaTime);
  EXPECT_EQ(BGMManager::getInstance(), first);
  first->gameObject().destroy();
  platform::Engine::step(platform::Time::kFixedDeltaTime);
  EXPECT_EQ(BGMManager::getInstance(), nullptr);
}

TEST_F(Collections, StageBackgroundPicksAmongTheSelected) {
  EXPECT_EQ(clears().apply(), "meadow");
  clears().getItem(0)->mbln_Selected = false;
  EXPECT_EQ(clears().apply(), "meadow");  // none selected: the first item
  // This item was never opened; the pick goes by the selected flag alone.
  clears().getItem(1)->mbln_Selected = true;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(clears().apply(), "beach");
  clears().getItem(0)->mbln_Selected = true;
  std::set<std::string> seen;
  // Were both picks equally likely, 50 draws would miss one of the two about once in 2^49 runs.
  for (int i = 0; i < 50; ++i) seen.insert(clears().apply());
  EXPECT_EQ(seen, (std::set<std::string>{"meadow", "beach"}));
  memory_->put("Data/orvane_backgroundclear.txt", std::string("0"));
  clears().LoadData();
  EXPECT_EQ(clears().apply(), "");
}

// Adds three sky materials, each named by a background's key, and a scene default to tell an
// untouched backdrop from a replaced one. The scene backdrop is not created in SetUp because one
// test needs a scene without it.
class Backdrops : public Collections {
 protected:
  void SetUp() override {
    Collections::SetUp();
    sceneDefault_ = std::make_shared<platform::Material>("scene default");
    for (const char* key : {"sky_a", "sky_b", "sky_c"}) skies_.push_back(std::make_shared<platform::Material>(key));
    backgrounds().setSkybox(skies_);
  }
  void addSceneBackdrop() {
    auto backdrop = std::make_unique<platform::SceneBackdrop>();
    backdrop->setMaterial(sceneDefault_);
    platform::GameObject::create("Backdrop")->addComponent(std::move(backdrop));
  }
  static std::string backdropName() {
    const platform::MaterialRef current = platform::sceneBackdrop();
    return current ? current->name() : "<none>";
  }
  platform::MaterialRef sceneDefault_;
  std::vector<platform::MaterialRef> skies_;
};

TEST_F(Backdrops, ApplySetsTheBackdropOfASelectedBackground) {
  addSceneBackdrop();
  backgrounds().apply();
  EXPECT_EQ(backdropName(), "sky_a");
  backgrounds().getItem(0)->mbln_Selected = false;
  backgrounds().getItem(2)->setOpen();
  backgrounds().getItem(2)->mbln_Selected = true;
  backgrounds().apply();
  EXPECT_EQ(backdropName(), "sky_c");
  backgrounds().getItem(2)->mbln_Selected = false;
  backgrounds().apply();
  EXPECT_EQ(backdropName(), "sky_a");  // none selected: the first item
  // Two items are selected now, so the first-item fallback must not take part: "sky_a" may not
  // turn up among the draws.
  backgrounds().getItem(1)->mbln_Selected = true;
  backgrounds().getItem(2)->mbln_Selected = true;
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    backgrounds().apply();
    seen.insert(backdropName());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"sky_b", "sky_c"}));
}

TEST_F(Backdrops, NoMatchOrNoSceneBackdropChangesNothing) {
  backgrounds().apply();
  EXPECT_EQ(backdropName(), "<none>");
  // Having no scene backdrop is an ordinary case for apply, so it must not reach the log as a
  // complaint.
  EXPECT_FALSE(logged("setSceneBackdrop"));
  addSceneBackdrop();
  // Materials are matched by name, not by position: "sky_b" now stands first in the list but must
  // not be used for the first item.
  backgrounds().setSkybox({skies_[1], skies_[2]});  // no material for the selected "sky_a"
  backgrounds().apply();
  EXPECT_EQ(backdropName(), "scene default");
}

}  // namespace
