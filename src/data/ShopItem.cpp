// Owning a stage pack opens its stages.
#include "data/ShopItem.h"

#include "data/StageManager.h"

void ShopItem::setState(SHOPSTATE state) {
  if (state != SHOPSTATE::CASHBUY) return;
  mn_ShopState = state;
  StageManager& stages = StageManager::getInstance();
  // Counted in 64 bits so a range ending at the largest index still ends.
  for (std::int64_t s = mn_OpenMin; s <= mn_OpenMax; ++s) stages.applyStageItem(static_cast<std::int32_t>(s), SHOPSTATE::CASHBUY);
}
