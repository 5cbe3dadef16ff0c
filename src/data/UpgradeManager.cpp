// The upgrade catalogue: empty in this game, looked up by track type.
#include "data/UpgradeManager.h"

// Answers upgrade questions by track type, where the type is the track's position in the list.
// group() makes the bounds check for the three public lookups, so an unknown type gives null,
// false or nothing, never a read past the end.
std::unique_ptr<UpgradeManager> UpgradeManager::pInstance;

UpgradeManager& UpgradeManager::getInstance() {
  if (!pInstance) {
    // std::make_unique could not reach the private constructor, hence the plain new.
    pInstance.reset(new UpgradeManager());
    pInstance->LoadData();
  }
  return *pInstance;
}

const UpgradeGroup* UpgradeManager::group(std::int32_t nType) const {
  if (nType < 0 || nType >= getCount()) return nullptr;
  return &mlst_Groups[static_cast<std::size_t>(nType)];
}

const UpgradeItem* UpgradeManager::getItem(std::int32_t nType) const {
  const UpgradeGroup* track = group(nType);
  return track ? track->getItem() : nullptr;
}

bool UpgradeManager::canLevelUp(std::int32_t nType) const {
  const UpgradeGroup* track = group(nType);
  return track != nullptr && track->canLevelUp();
}

std::optional<std::int32_t> UpgradeManager::getLevel(std::int32_t nType) const {
  const UpgradeGroup* track = group(nType);
  if (track == nullptr) return std::nullopt;
  return track->getLevel();
}
