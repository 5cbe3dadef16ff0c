// One stage cell of the stage grid: the stage it shows and its thumbnail, ready or complete.
#pragma once

#include <optional>

#include "data/StageInfo.h"
#include "platform/engine/Component.h"

class StageItem;

class UI_StageItem : public platform::Component {
 public:
  UI_StageItem() = default;
  UI_StageItem(const UI_StageItem& other) = default;

  // Puts the stage's thumbnail on the sprite of the child "Image": the completed one once the
  // stage is complete, else the ready one.
  void Refresh();

  StageItem* mp_StageItem = nullptr;
  std::optional<StageInfo> mp_StageInfo;
};
