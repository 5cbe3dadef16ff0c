// One level of an upgrade track.
#pragma once

#include <cstdint>
#include <string>

struct UpgradeItem {
  std::int32_t mn_Index = 0;
  std::string mstr_Explain;  // shown through the localisation lookup
  std::int32_t mn_Value = 0;
  std::int32_t mn_Price = 0;
  std::int32_t mn_Percent = 0;
};
