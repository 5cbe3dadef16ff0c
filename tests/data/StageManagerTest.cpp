// Stage catalogue: the open-stage list, play types, the clear count, the "STAGES" sub-string and
// the colour table text.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/StageManager.h"

namespace {

// Loads small stage tables and follows the two things StageManager keeps apart: the catalogue of
// rows, and the list of open stages with their states. A place in the open list and a stage index
// are different keys, so look-ups by both are checked. A saved string is applied over the loaded
// state, completion flags first and the open list second, which is why a damaged one can leave
// part of its values behind. StageItem is also tested alone, for its play type and colour table.
TEST_F(DataTables, DefaultStagesOpenFirstAndApplyKeepsPlaces) {
  putStages(5, {0, 1});
  StageManager& stages = StageManager::getInstance();
  EXPECT_EQ(stages.getStageAllCount(), 5);
  EXPECT_EQ(openList(), "0:0 1:0");

  stages.applyStageItem(1, SHOPSTATE::CASHBUY);
  EXPECT_EQ(openList(), "0:0 1:2");
  stages.applyStageItem(7, SHOPSTATE::CASHBUY);
  EXPECT_EQ(openList(), "0:0 1:2 7:2");

  // The argument is a place in the open list, not a stage index: place 2 holds stage 7. With three
  // entries, 3 and -1 are outside and give no value.
  EXPECT_EQ(stages.getStageInfo(2), StageInfo(7, SHOPSTATE::CASHBUY));
  EXPECT_FALSE(stages.getStageInfo(3));
  EXPECT_FALSE(stages.getStageInfo(-1));
  EXPECT_EQ(stages.getStageItem(1)->mstr_DataName, "s1");
  EXPECT_EQ(stages.getStageItem(2), nullptr) << "stage 7 is open but not in the catalogue";
  EXPECT_EQ(stages.getStageInfoByIndex(1), StageInfo(1, SHOPSTATE::CASHBUY));
  // Stage 4 is in the catalogue but not open, so it has an item and no open-list entry.
  EXPECT_FALSE(stages.getStageInfoByIndex(4));
  EXPECT_EQ(stages.getStageItemByIndex(4)->mn_Index, 4);
  EXPECT_EQ(stages.getStageItemByIndex(5), nullptr);
}

TEST_F(DataTables, MissingOrBrokenStageTableGivesAnEmptyCatalogue) {
  EXPECT_EQ(StageManager::getInstance().getStageAllCount(), 0);
  EXPECT_TRUE(errors_.empty()) << "a missing table is silent";

  struct Case { const char* what; std::string table; };
  // Ten columns follow for each row. A count of 2 with one row behind it runs out of tokens, and
  // in the last case the second row carries index 5 where 1 is due.
  const Case cases[] = {
      {"row count past the rows", "2^0^a^b^c^1^1^1^1^1^0"},
      {"text in a number column", "1^0^a^b^c^1^x^1^1^1^0"},
      {"row count not a number", "two^0^a^b^c^1^1^1^1^1^0"},
      {"index not its row", "2^0^a^b^c^1^1^1^1^1^0^5^a^b^c^1^1^1^1^1^0"},
  };
  for (const Case& c : cases) {
    errors_.clear();
    StageManager::resetForTests();
    putTable("Data/orvane_stage", c.table);
    EXPECT_EQ(StageManager::getInstance().getStageAllCount(), 0) << c.what;
    EXPECT_EQ(StageManager::getInstance().getStageCount(), 0) << c.what;
    ASSERT_FALSE(errors_.empty()) << c.what;
    EXPECT_NE(errors_.front().find("Data/orvane_stage"), std::string::npos) << errors_.front();
  }
  errors_.clear();
  StageManager::resetForTests();
  // A count of 0 is a valid table: the catalogue is empty as in the cases above, but nothing is
  // logged.
  putTable("Data/orvane_stage", "0");
  EXPECT_EQ(StageManager::getInstance().getStageAllCount(), 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DataTables, PlayTypeOnesDigitIsTheFreeFlag) {
  struct Case { int playType; bool free; };
  // 21 ends in 1 and is free, 10 and 100 end in 0. In C++ the remainder of -11 by 10 is -1, not 1,
  // so the negative values are not free.
  for (const Case& c : {Case{111, true}, Case{1, true}, Case{10, false}, Case{100, false}, Case{21, true},
                        Case{0, false}, Case{-1, false}, Case{-11, false}}) {
    StageItem item;
    item.mn_PlayType = c.playType;
    EXPECT_EQ(item.isPlayFree(), c.free) << c.playType;
  }
}

TEST_F(DataTables, ClearCountCountsOpenStagesOnly) {
  putStages(5, {0, 1, 2});
  StageManager& stages = StageManager::getInstance();
  stages.getStageItemByIndex(0)->setComplete();
  stages.getStageItemByIndex(2)->setComplete(true);
  stages.getStageItemByIndex(4)->setComplete();
  // Three stages are completed, but 4 is not open yet, so only 0 and 2 count. Opening it below
  // raises the count without touching its flag.
  EXPECT_EQ(stages.getClearStageCount(), 2);
  stages.applyStageItem(4, SHOPSTATE::CASHBUY);
  stages.applyStageItem(99, SHOPSTATE::CASHBUY);  // no such stage: nothing to count, no crash
  EXPECT_EQ(stages.getClearStageCount(), 3);
  stages.getStageItemByIndex(0)->setComplete(false);
  EXPECT_EQ(stages.getClearStageCount(), 2);
}

TEST_F(DataTables, StageSubStringWritesAndReadsBack) {
  putStages(3, {0, 1});
  StageManager& stages = StageManager::getInstance();
  stages.getStageItemByIndex(1)->setComplete();
  stages.applyStageItem(2, SHOPSTATE::CASHBUY);
  const std::string saved = stages.getSaveString();
  // First 3 completion pairs, 0:0, 1:1 and 2:0, then 3 open pairs, 0:0, 1:0 and 2:2.
  EXPECT_EQ(saved, "3|0|0|1|1|2|0|3|0|0|1|0|2|2");

  stages.setSaveString("");
  EXPECT_EQ(stages.getSaveString(), saved) << "an empty value changes nothing";

  // A different progress, then the saved one again: everything comes back, order included.
  stages.setSaveString("3|0|1|1|0|2|1|4|2|1|1|2|0|0|0|1");
  // The string lists the open stages as 2:1, 1:2, 0:0, 0:1. The defaults 0 and 1 still come first,
  // and of the two states for stage 0 the later one holds.
  EXPECT_EQ(openList(), "0:1 1:2 2:1");
  EXPECT_TRUE(stages.getStageItemByIndex(0)->isComplete());
  stages.setSaveString(saved);
  EXPECT_EQ(stages.getSaveString(), saved);
  EXPECT_EQ(openList(), "0:0 1:0 2:2");
}

TEST_F(DataTables, SavedOpenStagesFollowTheDefaultsInSavedOrder) {
  putStages(6, {1, 3});
  StageManager& stages = StageManager::getInstance();
  // Saved: stage 5 first, then default 3 with a state, then 2, an unknown 9, then default 1.
  stages.setSaveString("2|5|1|9|1|5|5|2|3|2|2|2|9|2|1|0");
  // The defaults keep their table order and take their saved states; 5 and 2 follow as saved.
  // Stage 9 is dropped without an error, although applyStageItem would list an unknown index.
  EXPECT_EQ(openList(), "1:0 3:2 5:2 2:2");
  EXPECT_TRUE(stages.getStageItemByIndex(5)->isComplete());
  EXPECT_FALSE(stages.getStageItemByIndex(0)->isComplete()) << "stages the string does not name keep their flag";
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DataTables, DamagedStageSubStringKeepsWhatWasApplied) {
  struct Case { const char* saved; const char* open; bool stage0Done; bool stage1Done; };
  const Case cases[] = {
      {"x|0|1", "0:0 1:0 3:2", false, false},            // count unreadable: nothing applied
      {"3|0|1|1|x|2|1", "0:0 1:0 3:2", true, false},     // stops at the second pair
      {"3|0|1|1|1", "0:0 1:0 3:2", true, true},          // ends early, inside the completion part
      {"2|0|1|1|1|3|0|2|3", "0:2 1:0", true, true},      // open part rebuilt, stops at a missing state
      {"2|0|1|1|1|2|3|2|1|7", "0:0 1:0 3:2", true, true}, // state 7 names no state
      {"2|0|1|1|1|2|0|1|3|", "0:1 1:0", true, true},     // empty value where a number belongs
  };
  for (const Case& c : cases) {
    resetCatalogues();
    putStages(4, {0, 1});
    StageManager& stages = StageManager::getInstance();
    // Stage 3 is no default, so it shows whether the open list was rebuilt: it remains when damage
    // stops the string in the completion part, and is gone when the open part begins but does not
    // get as far as adding it.
    stages.applyStageItem(3, SHOPSTATE::CASHBUY);
    errors_.clear();
    stages.setSaveString(c.saved);
    EXPECT_EQ(openList(), c.open) << c.saved;
    EXPECT_EQ(stages.getStageItemByIndex(0)->isComplete(), c.stage0Done) << c.saved;
    EXPECT_EQ(stages.getStageItemByIndex(1)->isComplete(), c.stage1Done) << c.saved;
    // Reading stops at the first bad value, so one string gives one line.
    EXPECT_EQ(errors_.size(), 1U) << c.saved;
  }
}

TEST_F(DataTables, ColourTableText) {
  StageItem item;
  EXPECT_EQ(item.getColorTableString(), "0_");
  // The text is the count, an underscore, and eight hex digits for each colour in the order red,
  // green, blue, alpha.
  item.setColorTable({{1.0F, 0.0F, 0.0F, 1.0F}, platform::Color::white()});
  EXPECT_EQ(item.getColorTableString(), "2_FF0000FFFFFFFFFF");
  item.setColorTable({{0.5F, 2.0F, -1.0F, 0.0F}});
  // 0.5 of 255 is 127.5, which is written as 80, that is 128.
  EXPECT_EQ(item.getColorTableString(), "1_80FF0000") << "channels clamp to 0..1";

  struct Case { const char* text; std::vector<platform::Color> table; };
  const platform::Color red{1.0F, 0.0F, 0.0F, 1.0F};
  // The count alone sets the size: groups beyond it are ignored, and missing or unreadable ones
  // leave a default colour. In the "3_" case the last group has only seven digits, so it stays
  // default too.
  const Case cases[] = {
      {"2_FF0000FFFFFFFFFF", {red, platform::Color::white()}},
      {"", {}},
      {"0_", {}},
      {"0_FF0000FF", {}},
      {"2_FF0000FF", {red, {}}},                       // second group missing
      {"2_FF0000FFZZ0000FF", {red, {}}},               // second group does not parse
      {"3_ff0000ff-1000000FFFFFFF", {red, {}, {}}},    // lower case accepted; a sign is not a digit
      {"x_FF0000FF", {}},
      {"-2_FF0000FF", {}},
      {"100000000_", {}},                              // no allocation of a damaged count
  };
  for (const Case& c : cases) {
    // A colour is put in first, so the cases that expect an empty table prove that the old one was
    // replaced.
    item.setColorTable({platform::Color::black()});
    item.setColorTableString(c.text);
    EXPECT_EQ(item.getColorTable(), c.table) << c.text;
  }
}

}  // namespace
