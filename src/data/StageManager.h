// The stage catalogue (from the stage table) and the player's progress on it: the open-stage list
// in on-screen order, completion, the clear count and the "STAGES" part of the saved record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ShopState.h"
#include "data/StageInfo.h"
#include "data/StageItem.h"

class StageManager {
 public:
  // Made on first use, loading "Data/orvane_stage" at once; never reloaded.
  static StageManager& getInstance();
  // Drops the instance so the next getInstance() loads again from the current resources.
  // For tests only; the game never calls it.
  static void resetForTests();

  std::int32_t getStageAllCount() const { return static_cast<std::int32_t>(mlst_Stages.size()); }
  std::int32_t getStageCount() const { return static_cast<std::int32_t>(mlst_OpenStages.size()); }
  // The open-stage entry at position nSeq of the open-stage list, or nothing.
  std::optional<StageInfo> getStageInfo(std::int32_t nSeq) const;
  // The stage of the open-stage entry at position nSeq, or null. Stage pointers stay valid for
  // the whole run: the catalogue is loaded once and never changes size.
  StageItem* getStageItem(std::int32_t nSeq);
  std::optional<StageInfo> getStageInfoByIndex(std::int32_t nIndex) const;
  // The catalogue stage whose mn_Index is nIndex, or null.
  StageItem* getStageItemByIndex(std::int32_t nIndex);

  // Opens a stage at the end of the open-stage list, or changes the state of an open one in place.
  void applyStageItem(std::int32_t nIndex, SHOPSTATE state);
  // Completed stages among the open stages.
  std::int32_t getClearStageCount() const;

  // "S|index|done|...|M|index|state|...": completion of every stage, then the open-stage list.
  std::string getSaveString() const;
  // Applies a saved sub-string; empty changes nothing. A damaged value stops the reading with a
  // logged error and keeps what was applied before it.
  void setSaveString(const std::string& value);

  // "N|name|...": the player's own stages that are completed, by picture name, so that editing the
  // list in stages.txt never moves progress to another picture. Completed names the list no
  // longer has are kept for when they come back. "" when there is nothing to keep.
  std::string getLocalSaveString() const;
  // Applies it: each own stage is completed exactly when its name is listed. Empty (a record made
  // before progress was kept by name) changes nothing, so its positions in "STAGES" still count.
  void setLocalSaveString(const std::string& value);

  const std::vector<StageInfo>& openStages() const { return mlst_OpenStages; }
  // The player's own stages from the data folder: indices mn_LocalFirst onwards, after the table's.
  std::int32_t getLocalFirstIndex() const { return mn_LocalFirst; }
  std::int32_t getLocalCount() const { return mn_LocalCount; }

 private:
  StageManager() = default;
  void LoadData();

  static std::unique_ptr<StageManager> pInstance;

  std::vector<StageItem> mlst_Stages;
  std::vector<StageInfo> mlst_OpenStages;
  std::vector<StageInfo> mlst_OpenStagesDefaults;
  std::int32_t mn_LocalFirst = 0;
  std::int32_t mn_LocalCount = 0;
  std::vector<std::string> mlst_LocalUnlisted;  // completed own stages the list does not have now
};
