// Upgrade tracks: the level entry at the reached level.
#include "data/UpgradeGroup.h"

const UpgradeItem* UpgradeGroup::getItem() const {
  const std::int32_t level = mn_Level.get() == -1 ? 0 : mn_Level.get();
  if (level < 0 || static_cast<std::size_t>(level) >= mlst_Items.size()) return nullptr;
  return &mlst_Items[static_cast<std::size_t>(level)];
}

