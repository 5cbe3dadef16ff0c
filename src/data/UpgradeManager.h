// The upgrade catalogue. This game ships with no upgrade tracks: the list stays empty and the
// upgrade screen shows no entries, but the screen is built against these operations.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/UpgradeGroup.h"

class UpgradeManager {
 public:
  static UpgradeManager& getInstance();
  // There is no upgrade table; nothing is read.
  void LoadData() {}

  std::int32_t getCount() const { return static_cast<std::int32_t>(mlst_Groups.size()); }
  // getItem() of track nType, or null for an unknown track.
  const UpgradeItem* getItem(std::int32_t nType) const;
  bool canLevelUp(std::int32_t nType) const;
  // The track's level, or nothing for an unknown track.
  std::optional<std::int32_t> getLevel(std::int32_t nType) const;

  // The game ships with no tracks; tests give the upgrade screen some to show, and take them away.
  void addGroupForTests(UpgradeGroup group) { mlst_Groups.push_back(std::move(group)); }
  void clearGroupsForTests() { mlst_Groups.clear(); }

 private:
  UpgradeManager() = default;
  const UpgradeGroup* group(std::int32_t nType) const;

  static std::unique_ptr<UpgradeManager> pInstance;

  std::vector<UpgradeGroup> mlst_Groups;  // a track's type number is its position
};
