// Stage packs: every pack owned and its stages opened after the defaults, range look-ups, and the
// "SHOP" sub-string.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/ShopManager.h"

namespace {

// Puts stage and pack tables in memory and reads the result mostly through openList(), since the
// packs open their stages in the list that StageManager holds. Both catalogues keep what they
// loaded, so a test that changes a table resets them before asking for an instance again. For
// saved progress the tests first let StageManager rebuild the list and then ShopManager add the
// pack stages to it.
TEST_F(DataTables, PacksOpenTheirStagesAfterTheDefaults) {
  struct Case { std::vector<int> defaults; std::vector<std::pair<int, int>> packs; const char* open; };
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {{10, 12}, {13, 14}},
       "0:0 1:0 2:0 3:0 4:0 5:0 6:0 7:0 8:0 9:0 10:2 11:2 12:2 13:2 14:2"},
      {{0, 5}, {{5, 7}}, "0:0 5:2 6:2 7:2"},  // a default inside a range keeps its place
      {{0}, {{3, 2}}, "0:0"},                 // an empty range opens nothing
      {{0}, {}, "0:0"},
  };
  for (const Case& c : cases) {
    resetCatalogues();
    // With defaults 0 and 5 and the pack 5..7, stage 5 is already listed, so just its state turns
    // from 0 to 2, while 6 and 7 are appended.
    putStages(15, c.defaults);
    putPacks(c.packs);
    ShopManager& shop = ShopManager::getInstance();
    EXPECT_EQ(shop.getCount(), static_cast<int>(c.packs.size()));
    EXPECT_EQ(openList(), c.open);
    for (int i = 0; i < shop.getCount(); ++i) EXPECT_EQ(shop.getItem(i)->mn_ShopState, SHOPSTATE::CASHBUY);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DataTables, PackColumnsAndRangeLookUp) {
  putStages(10, {0, 1});
  // A row has eight columns. The line feed after a separator ends up in front of the next row's
  // index, where the number reader skips it.
  putTable("Data/orvane_shop", "3^0^First\\nPack^2^5^a^th0^b^c^\n1^Second^4^7^a^^b^c^\n2^Third^8^9^a^th2^b^c");
  ShopManager& shop = ShopManager::getInstance();
  ASSERT_EQ(shop.getCount(), 3);
  EXPECT_EQ(shop.getItem(0)->mstr_ProductName, "First\nPack");
  EXPECT_EQ(shop.getItem(0)->mstr_Thumbnail, "th0");
  EXPECT_EQ(shop.getItem(1)->mstr_Thumbnail, "");
  EXPECT_EQ(shop.getItem(2)->mn_OpenMin, 8);
  EXPECT_EQ(shop.getItem(2)->mn_OpenMax, 9);
  EXPECT_EQ(shop.getItem(3), nullptr);
  EXPECT_EQ(shop.getItem(-1), nullptr);

  struct Case { int stage; int pack; };
  // The ranges 2..5 and 4..7 overlap, and stages 4 and 5 go to pack 0, the earlier row. Both ends
  // of a range belong to it; -1 stands for no pack found.
  for (const Case& c : {Case{4, 0}, Case{5, 0}, Case{6, 1}, Case{2, 0}, Case{9, 2}, Case{0, -1}, Case{10, -1}}) {
    const ShopItem* item = shop.getItemByStageIndex(c.stage);
    EXPECT_EQ(item == nullptr ? -1 : item->mn_Index, c.pack) << "stage " << c.stage;
  }
  EXPECT_FALSE(shop.isRefreshStore());
}

TEST_F(DataTables, MissingOrBrokenPackTableLeavesOnlyDefaults) {
  putStages(5, {0, 1});
  EXPECT_EQ(ShopManager::getInstance().getCount(), 0);
  EXPECT_EQ(openList(), "0:0 1:0");

  resetCatalogues();
  // Row 0 is whole and would open 2..3; row 1 has text where its first stage belongs.
  putTable("Data/orvane_shop", "2^0^A^2^3^a^t^b^c^1^B^x^4^a^t^b^c");
  EXPECT_EQ(ShopManager::getInstance().getCount(), 0);
  EXPECT_EQ(openList(), "0:0 1:0") << "a broken table opens nothing, not even its good rows";
  ASSERT_FALSE(errors_.empty());
  EXPECT_NE(errors_.front().find("Data/orvane_shop"), std::string::npos) << errors_.front();

  // Ranges must name stages of the catalogue: 16..300000 once made start-up open 300000 entries.
  for (const auto& range : {std::pair{16, 300000}, std::pair{-1, 2}, std::pair{2, 5}}) {
    resetCatalogues();
    errors_.clear();
    putStages(5, {0, 1});
    // The bad range comes second, so the log must say row 1, counting from 0. Five stages mean
    // indices 0..4, which 2..5 passes by one.
    putPacks({{2, 3}, range});
    EXPECT_EQ(ShopManager::getInstance().getCount(), 0) << range.first << ".." << range.second;
    EXPECT_EQ(openList(), "0:0 1:0");
    ASSERT_FALSE(errors_.empty());
    EXPECT_NE(errors_.front().find("row 1 opens stages " + std::to_string(range.first)), std::string::npos) << errors_.front();
  }
}

TEST_F(DataTables, ShopSubStringAlwaysLeavesEveryPackOwned) {
  putStages(12, {0, 1});
  putPacks({{2, 4}, {5, 7}, {8, 9}});
  ShopManager& shop = ShopManager::getInstance();
  StageManager& stages = StageManager::getInstance();
  // The number of packs comes first, then one state for each; 2 is CASHBUY.
  EXPECT_EQ(shop.getSaveString(), "3|2|2|2");

  const char* open = "0:0 1:0 2:2 3:2 4:2 5:2 6:2 7:2 8:2 9:2";
  for (const char* saved : {"", "3|0|0|0", "3|2|2|2", "5|0|1|2|0|0", "1|1", "x", "3|0|y|0"}) {
    errors_.clear();
    // The record applies the stages first (rebuilding the open list), then the packs.
    stages.setSaveString("0|2|0|0|1|0");
    shop.setSaveString(saved);
    EXPECT_EQ(shop.getSaveString(), "3|2|2|2") << saved;
    EXPECT_EQ(openList(), open) << saved;
  }
  // The errors are cleared in each round, so this line comes from the last value, "3|0|y|0".
  EXPECT_EQ(errors_.size(), 1U) << "a damaged value is logged";
}

TEST_F(DataTables, PackStagesMissingFromTheRecordFollowTheSavedOnes) {
  putStages(8, {0});
  putPacks({{1, 3}, {4, 5}});
  ShopManager& shop = ShopManager::getInstance();
  StageManager& stages = StageManager::getInstance();
  // A record from before the second pack existed, with the first pack's stages saved in reverse.
  stages.setSaveString("8|0|0|1|0|2|0|3|0|4|0|5|0|6|0|7|1|4|0|0|3|2|2|2|1|2");
  // Only one pack state is saved, yet the second pack still opens 4 and 5, behind the saved order
  // 3, 2, 1.
  shop.setSaveString("1|2");
  EXPECT_EQ(openList(), "0:0 3:2 2:2 1:2 4:2 5:2");
  EXPECT_EQ(stages.getClearStageCount(), 0) << "stage 7 is completed but not open";
}

}  // namespace
