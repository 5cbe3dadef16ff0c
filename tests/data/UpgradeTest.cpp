// Upgrade tracks: levels from -1 up to the last entry; the shipped catalogue is empty.
#include <gtest/gtest.h>

#include "data/UpgradeManager.h"

namespace {

// Walks one upgrade track from its start at -1, where getItem already shows entry 0, up to its
// last entry, and then checks that the manager's own catalogue has nothing to climb.
TEST(Upgrades, TrackClimbsToItsLastLevel) {
  UpgradeGroup track;
  EXPECT_EQ(track.getItem(), nullptr) << "no levels yet";
  EXPECT_FALSE(track.canLevelUp());
  for (int i = 0; i < 3; ++i) track.Add(UpgradeItem{i, "level " + std::to_string(i), 10 * i, 100 * i, i});

  EXPECT_EQ(track.getLevel(), -1);
  EXPECT_TRUE(track.canLevelUp());
  ASSERT_NE(track.getItem(), nullptr);
  EXPECT_EQ(track.getItem()->mn_Index, 0);
  track.addLevel();
  EXPECT_EQ(track.getItem()->mn_Index, 0);
  track.addLevel();
  track.addLevel();
  // Three steps from -1 end at 2, the last of the entries 0..2, so no further step is allowed.
  EXPECT_EQ(track.getLevel(), 2);
  EXPECT_FALSE(track.canLevelUp());
  EXPECT_EQ(track.getItem()->mstr_Explain, "level 2");
  track.setLevel(5);
  EXPECT_EQ(track.getItem(), nullptr) << "a level past the last entry has no entry";
  // Only -1 was seen to stand for the first entry; -7 has none.
  track.setLevel(-7);
  EXPECT_EQ(track.getItem(), nullptr);
}

TEST(Upgrades, ShippedCatalogueIsEmpty) {
  UpgradeManager& upgrades = UpgradeManager::getInstance();
  upgrades.LoadData();
  EXPECT_EQ(upgrades.getCount(), 0);
  EXPECT_EQ(upgrades.getItem(0), nullptr);
  EXPECT_FALSE(upgrades.canLevelUp(0));
  EXPECT_FALSE(upgrades.getLevel(0));
}

}  // namespace
