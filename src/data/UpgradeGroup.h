// An upgrade track: its type, its levels in order and the level reached (-1: none yet).
#pragma once

#include <cstdint>
#include <vector>

#include "data/UpgradeItem.h"
#include "util/SecureValue.h"

class UpgradeGroup {
 public:
  UpgradeGroup() { mn_Level.set(-1); }

  void Add(const UpgradeItem& item) { mlst_Items.push_back(item); }
  // The level entry at the reached level, the first entry while none is reached, or null when
  // the track has no entry there.
  const UpgradeItem* getItem() const;
  std::int32_t getLevel() const { return mn_Level.get(); }
  void setLevel(std::int32_t nValue) { mn_Level.set(nValue); }
  void addLevel() { mn_Level.add(1); }
  bool canLevelUp() const { return std::int64_t{mn_Level.get()} + 1 < static_cast<std::int64_t>(mlst_Items.size()); }

  std::int32_t mn_Type = 0;
  std::vector<UpgradeItem> mlst_Items;
  SVInt mn_Level;
};
