// Stage-background choice from the selected stage backgrounds.
#include "data/ClearBackgroundManager.h"

#include <algorithm>

// Turns a random draw among the selected items into a key; the empty check comes first because the
// clamp from -1 to 0 needs an item there.
CollectionManager* ClearBackgroundManager::pInstance = nullptr;

CollectionManager*& ClearBackgroundManager::instanceSlot() { return pInstance; }

std::string ClearBackgroundManager::apply() const {
  if (mlst_Items.empty()) return "";
  const std::int32_t position = randomSelectedPosition();
  return mlst_Items[static_cast<std::size_t>(std::max(position, 0))].mstr_Key;
}
