// The player's own stages: read from the list in the data folder, checked like every picture, and
// played as a pack of their own after the catalogue's packs; bad entries are skipped by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/GameData.h"
#include "data/LocalStages.h"
#include "support/RunLength.h"

namespace {

void putInt(std::vector<std::uint8_t>& out, std::int32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
}

// A 2 x 2 picture: an outline entry and two playable colours; `pixel` is its last pixel's byte.
std::vector<std::uint8_t> packedPicture(std::uint8_t pixel = 2) {
  std::vector<std::uint8_t> record;
  putInt(record, 2);
  putInt(record, 2);
  putInt(record, 3);
  for (const std::int32_t flag : {1, 0, 0}) {
    putInt(record, flag);
    record.insert(record.end(), {0x40, 0x80, 0xc0});
  }
  record.insert(record.end(), {0, 1, 1, pixel});
  return testing_support::packRuns(record);
}

bool logged(const std::vector<std::string>& errors, const std::string& part) {
  for (const std::string& line : errors) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(DataTables, PlayerStagesFormTheirOwnPackAndBadOnesAreSkippedByName) {
  putStages(3, {0, 1});
  putPacks({{2, 2}});
  const std::string local = kLocalStageResources;
  putTable(local + "stages", "# my pictures\nwhale\n\n../escape\nmissing\nbroken\n  snail  \n");
  memory_->put(local + "whale.bytes", packedPicture());
  memory_->put(local + "broken.bytes", packedPicture(7));  // names a palette entry the palette lacks
  memory_->put(local + "snail.bytes", packedPicture());

  StageManager& stages = StageManager::getInstance();
  ShopManager& shop = ShopManager::getInstance();
  ASSERT_EQ(stages.getStageAllCount(), 5);
  const StageItem* whale = stages.getStageItemByIndex(3);
  const StageItem* snail = stages.getStageItemByIndex(4);
  ASSERT_NE(whale, nullptr);
  ASSERT_NE(snail, nullptr);
  EXPECT_EQ(whale->mstr_DataName, "Local/whale");
  EXPECT_EQ(whale->mstr_ThumbReady, "Local/whale_ready");
  EXPECT_EQ(whale->mstr_ThumbComplete, "Local/whale_complete");
  EXPECT_EQ(whale->mn_ColorCount, 2);
  EXPECT_EQ(snail->mstr_DataName, "Local/snail");

  ASSERT_EQ(shop.getCount(), 2);
  const ShopItem* pack = shop.getItem(1);
  EXPECT_EQ(pack->mstr_ProductName, kLocalStagePackName);
  EXPECT_EQ(pack->mn_OpenMin, 3);
  EXPECT_EQ(pack->mn_OpenMax, 4);
  EXPECT_EQ(pack->mn_ShopState, SHOPSTATE::CASHBUY);
  EXPECT_EQ(whale->mn_ShopGroup, 1);
  EXPECT_EQ(openList(), "0:0 1:0 2:2 3:2 4:2");

  EXPECT_TRUE(logged(errors_, "'../escape'")) << "a name that could leave the folder";
  EXPECT_TRUE(logged(errors_, "stages/missing.bytes is missing"));
  EXPECT_TRUE(logged(errors_, "stages/broken.bytes is broken"));
}

// The saved game around edits of stages.txt: a fresh game each time the list changes, as a new run.
class OwnStageProgress : public DataTables {
 protected:
  void SetUp() override {
    DataTables::SetUp();
    GameData::resetForTests();
    putStages(3, {0, 1});
    putPacks({{2, 2}});
    for (const char* name : {"whale", "snail", "crab"}) memory_->put(std::string(kLocalStageResources) + name + ".bytes", packedPicture());
  }
  void TearDown() override {
    GameData::resetForTests();
    DataTables::TearDown();
  }
  // A new run with this list, the record applied; which own stages are completed, in list order.
  std::string runWith(const std::string& list, const std::string& record) {
    GameData::resetForTests();
    resetCatalogues();
    putTable(std::string(kLocalStageResources) + "stages", list);
    GameData& game = GameData::getInstance();
    if (!record.empty()) game.load_string(record);
    StageManager& stages = StageManager::getInstance();
    std::string done;
    for (std::int32_t i = 0; i < stages.getLocalCount(); ++i) {
      const StageItem& stage = *stages.getStageItemByIndex(stages.getLocalFirstIndex() + i);
      done += localStageName(stage) + (stage.isComplete() ? "+ " : "- ");
    }
    return done;
  }
};

TEST_F(OwnStageProgress, FollowsTheStageNameWhenTheListIsEdited) {
  EXPECT_EQ(runWith("whale\nsnail\n", ""), "whale- snail- ");
  StageManager::getInstance().getStageItemByIndex(3)->setComplete();  // whale
  const std::string record = GameData::getInstance().save_string();
  EXPECT_NE(record.find(R"("MYSTAGES":"1|whale")"), std::string::npos) << record;

  // Reordered, with a new stage in front: the progress stays with the whale.
  EXPECT_EQ(runWith("crab\nsnail\nwhale\n", record), "crab- snail- whale+ ");
  // Taken out of the list and saved, then back: still completed.
  EXPECT_EQ(runWith("snail\n", record), "snail- ");
  const std::string without = GameData::getInstance().save_string();
  EXPECT_EQ(runWith("whale\n", without), "whale+ ");

  // A record from before names were kept still counts by position.
  std::string old = record;
  old.erase(old.find(R"(,"MYSTAGES")"), std::string(R"(,"MYSTAGES":"1|whale")").size());
  EXPECT_EQ(runWith("whale\nsnail\n", old), "whale+ snail- ");
}

TEST_F(DataTables, NoPlayerStagesAddNoPack) {
  putStages(3, {0, 1});
  putPacks({{2, 2}});
  EXPECT_EQ(StageManager::getInstance().getStageAllCount(), 3);
  EXPECT_EQ(ShopManager::getInstance().getCount(), 1);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
