// Stage-background choice from the selected stage backgrounds.
#include "data/ClearBackgroundManager.h"

#include <vector>

#include "platform/base/Random.h"

CollectionManager* ClearBackgroundManager::pInstance = nullptr;

CollectionManager*& ClearBackgroundManager::instanceSlot() { return pInstance; }

std::string ClearBackgroundManager::apply() const {
  if (mlst_Items.empty()) return "";
  const std::vector<std::int32_t> selected = selectedPositions();
  if (selected.empty()) return mlst_Items.front().mstr_Key;
  const int pick = platform::randomRange(0, static_cast<int>(selected.size()));
  return mlst_Items[static_cast<std::size_t>(selected[static_cast<std::size_t>(pick)])].mstr_Key;
}
