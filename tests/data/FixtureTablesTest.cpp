// The example tables on disk: each reads completely with its column layout, and the catalogues
// load from them as the game would.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/DataLoader.h"

namespace {

// Reads a whole table with the given column kinds ('i' integer, 'b' flag, 's' text) and checks
// that the row count accounts for every token.
void expectWholeTable(const std::string& path, const std::string& columns, int rows) {
  DataLoader loader;
  ASSERT_TRUE(loader.open(path)) << path;
  ASSERT_EQ(loader.getInt(), rows) << path;
  for (int row = 0; row < rows; ++row) {
    for (char kind : columns) {
      const bool read = kind == 's' ? loader.getString().has_value()
                        : kind == 'b' ? loader.getBool().has_value()
                                      : loader.getInt().has_value();
      ASSERT_TRUE(read) << path << " row " << row << " column kind " << kind;
    }
  }
  EXPECT_EQ(static_cast<std::size_t>(loader.position()), loader.tokenCount()) << path << ": tokens left over";
}

TEST_F(DataTables, ExampleTablesReadWithTheirLayouts) {
  useFixtures();
  expectWholeTable("Data/orvane_stage", "isssiiiibi", 6);
  expectWholeTable("Data/orvane_shop", "isiissss", 2);
  for (const char* path : {"Data/orvane_bgm", "Data/orvane_background", "Data/orvane_backgroundclear"}) {
    DataLoader loader;
    ASSERT_TRUE(loader.open(path));
    const auto rows = loader.getInt();
    ASSERT_TRUE(rows);
    expectWholeTable(path, "issi", *rows);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DataTables, CataloguesLoadFromTheExampleTables) {
  useFixtures();
  ShopManager& shop = ShopManager::getInstance();
  StageManager& stages = StageManager::getInstance();
  ASSERT_EQ(stages.getStageAllCount(), 6);
  ASSERT_EQ(shop.getCount(), 2);
  EXPECT_EQ(openList(), "0:0 1:0 2:2 3:2 4:2 5:2");
  EXPECT_EQ(shop.getItem(0)->mstr_ProductName, "동물\n친구들");
  EXPECT_EQ(shop.getItem(1)->mstr_Thumbnail, "pack_forest");

  const StageItem* last = stages.getStageItemByIndex(5);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->mstr_DataName, "rabbit");
  EXPECT_EQ(last->mstr_ThumbComplete, "rabbit_complete");
  EXPECT_EQ(last->mn_ColorCount, 6);
  EXPECT_TRUE(last->isPlayFree());
  EXPECT_FALSE(last->mbln_Open);
  EXPECT_EQ(last->mn_ShopGroup, 1);
  EXPECT_FALSE(stages.getStageItemByIndex(3)->isPlayFree());
  EXPECT_EQ(stages.getSaveString(), "6|0|0|1|0|2|0|3|0|4|0|5|0|6|0|0|1|0|2|2|3|2|4|2|5|2");
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
