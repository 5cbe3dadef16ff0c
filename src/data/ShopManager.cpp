// Stage packs: loading the pack table and the saved sub-string.
#include "data/ShopManager.h"

#include <optional>

#include "data/DataLoader.h"
#include "data/LocalStages.h"
#include "data/StageManager.h"
#include "platform/base/Log.h"
#include "util/VelSave.h"

namespace {

constexpr const char* kShopTable = "Data/orvane_shop";

// One row's eight columns; three text columns are read past and not kept.
std::optional<ShopItem> readShopRow(DataLoader& loader) {
  ShopItem item;
  const auto index = loader.getInt();
  const auto name = index ? loader.getString() : std::nullopt;
  const auto openMin = name ? loader.getInt() : std::nullopt;
  const auto openMax = openMin ? loader.getInt() : std::nullopt;
  const auto skipped = openMax ? loader.getString() : std::nullopt;
  const auto thumbnail = skipped ? loader.getString() : std::nullopt;
  const auto skipped2 = thumbnail ? loader.getString() : std::nullopt;
  const auto skipped3 = skipped2 ? loader.getString() : std::nullopt;
  if (!skipped3) return std::nullopt;
  item.mn_Index = *index;
  item.mstr_ProductName = *name;
  item.mn_OpenMin = *openMin;
  item.mn_OpenMax = *openMax;
  item.mstr_Thumbnail = *thumbnail;
  return item;
}

}  // namespace

std::unique_ptr<ShopManager> ShopManager::pInstance;

ShopManager& ShopManager::getInstance() {
  if (!pInstance) {
    pInstance.reset(new ShopManager());
    pInstance->LoadData();
  }
  return *pInstance;
}

void ShopManager::resetForTests() { pInstance.reset(); }

void ShopManager::LoadData() {
  mlst_ShopItems.clear();
  DataLoader loader;
  if (!loader.open(kShopTable)) return;
  const auto rows = loader.getInt();
  if (!rows) return;
  std::vector<ShopItem> items;
  for (std::int32_t row = 0; row < *rows; ++row) {
    auto item = readShopRow(loader);
    if (!item) {
      platform::logError("pack table '", kShopTable, "': row ", row, " is damaged; no packs are loaded");
      return;
    }
    // A range must name stages the catalogue has: a stray one would open entries for stages
    // that do not exist (and a huge one stall start-up opening them). An empty range opens nothing.
    const std::int32_t stages = StageManager::getInstance().getStageAllCount();
    if (item->mn_OpenMin <= item->mn_OpenMax && (item->mn_OpenMin < 0 || item->mn_OpenMax >= stages)) {
      platform::logError("pack table '", kShopTable, "': row ", row, " opens stages ", item->mn_OpenMin, "..",
                         item->mn_OpenMax, ", but the stage table has stages 0..", stages - 1, "; no packs are loaded");
      return;
    }
    items.push_back(std::move(*item));
  }
  mlst_ShopItems = std::move(items);
  addLocalPack();
  for (ShopItem& item : mlst_ShopItems) item.setState(SHOPSTATE::CASHBUY);
}

void ShopManager::addLocalPack() {
  StageManager& stages = StageManager::getInstance();
  if (stages.getLocalCount() == 0) return;
  ShopItem pack;
  pack.mn_Index = getCount();
  pack.mstr_ProductName = kLocalStagePackName;
  pack.mn_OpenMin = stages.getLocalFirstIndex();
  pack.mn_OpenMax = stages.getLocalFirstIndex() + stages.getLocalCount() - 1;
  for (std::int32_t index = pack.mn_OpenMin; index <= pack.mn_OpenMax; ++index) {
    if (StageItem* stage = stages.getStageItemByIndex(index)) stage->mn_ShopGroup = pack.mn_Index;
  }
  mlst_ShopItems.push_back(std::move(pack));
}

ShopItem* ShopManager::getItem(std::int32_t nIndex) {
  if (nIndex < 0 || nIndex >= getCount()) return nullptr;
  return &mlst_ShopItems[static_cast<std::size_t>(nIndex)];
}

ShopItem* ShopManager::getItemByStageIndex(std::int32_t nIndex) {
  for (ShopItem& item : mlst_ShopItems) {
    if (item.mn_OpenMin <= nIndex && nIndex <= item.mn_OpenMax) return &item;
  }
  return nullptr;
}

bool ShopManager::isRefreshStore() {
  if (!mbln_IsRefresh) return false;
  mbln_IsRefresh = false;
  return true;
}

std::string ShopManager::getSaveString() const {
  VelSave save = VelSave::makeInstance();
  save.add(getCount());
  for (const ShopItem& item : mlst_ShopItems) save.add(toInt(item.mn_ShopState));
  return save.getData();
}

void ShopManager::readSavedStates(const std::string& value) {
  VelSave save;
  save.setData(value);
  const auto count = save.getInt();
  if (!count) {
    platform::logError("saved packs: the pack count is missing or damaged");
    return;
  }
  for (std::int32_t i = 0; i < *count; ++i) {
    const auto stateValue = save.getInt();
    const auto state = stateValue ? shopStateFromInt(*stateValue) : std::nullopt;
    if (!state) {
      platform::logError("saved packs: value ", save.position(), " is missing or damaged; the rest is not read");
      return;
    }
    // Values for positions beyond the last pack are read and ignored.
    if (i < getCount()) mlst_ShopItems[static_cast<std::size_t>(i)].mn_ShopState = *state;
  }
}

void ShopManager::setSaveString(const std::string& value) {
  for (ShopItem& item : mlst_ShopItems) item.mn_ShopState = SHOPSTATE::NONE;
  if (!value.empty()) readSavedStates(value);
  // Every pack is owned whatever was saved; this also opens the stages of packs the record
  // does not list (a pack added to the table later).
  for (ShopItem& item : mlst_ShopItems) item.setState(SHOPSTATE::CASHBUY);
}
