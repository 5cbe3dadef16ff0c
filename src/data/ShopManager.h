// The stage-pack catalogue (from the pack table) and the "SHOP" part of the saved record. Every
// pack is owned from the first start, so its stages are always open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ShopItem.h"

class ShopManager {
 public:
  // Made on first use, loading "Data/orvane_shop" and owning every pack at once.
  static ShopManager& getInstance();
  // Drops the instance so the next getInstance() loads again. For tests only.
  static void resetForTests();

  std::int32_t getCount() const { return static_cast<std::int32_t>(mlst_ShopItems.size()); }
  // The pack at position nIndex (its stages' shop group), or null. Valid for the whole run.
  ShopItem* getItem(std::int32_t nIndex);
  // The first pack, in table order, whose range holds the stage index, or null.
  ShopItem* getItemByStageIndex(std::int32_t nIndex);
  // One-shot: true once after the packs changed, so lists on screen rebuild.
  bool isRefreshStore();

  // "n|state|state|...": one state per pack, in table order.
  std::string getSaveString() const;
  // Reads the saved states, then owns every pack again, so the invariant "every pack owned and
  // its stages open" holds whatever the record says. Apply after the stage sub-string.
  void setSaveString(const std::string& value);

 private:
  ShopManager() = default;
  void LoadData();
  void readSavedStates(const std::string& value);
  // The pack of the player's own stages, after the table's packs, when there are any.
  void addLocalPack();

  static std::unique_ptr<ShopManager> pInstance;

  std::vector<ShopItem> mlst_ShopItems;
  bool mbln_IsRefresh = false;
};
