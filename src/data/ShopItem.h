// One stage pack: a named, pictured range of stage indices and whether the player owns it.
#pragma once

#include <cstdint>
#include <string>

#include "data/ShopState.h"

class ShopItem {
 public:
  // CASHBUY owns the pack and opens each stage of its range (ascending) in the open-stage list;
  // any other state changes nothing.
  void setState(SHOPSTATE state);

  std::int32_t mn_Index = 0;
  std::string mstr_ProductName;  // shown through the localisation lookup
  std::int32_t mn_OpenMin = 0;   // first stage index of the pack
  std::int32_t mn_OpenMax = 0;   // last stage index of the pack, inclusive
  std::string mstr_Thumbnail;    // the pack's picture; empty for none
  SHOPSTATE mn_ShopState = SHOPSTATE::NONE;
};
