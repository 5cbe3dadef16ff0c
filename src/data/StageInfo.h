// One entry of the open-stage list: which stage is open, and how it was opened.
#pragma once

#include <cstdint>

#include "data/ShopState.h"

struct StageInfo {
  StageInfo(std::int32_t nIndex, SHOPSTATE stateValue) : nStageIndex(nIndex), state(stateValue) {}
  StageInfo clone() const { return StageInfo(nStageIndex, state); }
  friend bool operator==(const StageInfo&, const StageInfo&) = default;

  std::int32_t nStageIndex;  // the stage's mn_Index
  SHOPSTATE state;
};
