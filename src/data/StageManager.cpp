// Stage catalogue: loading the stage table, the open-stage list, the clear count and the saved
// sub-string.
#include "data/StageManager.h"

#include <algorithm>

#include "data/DataLoader.h"
#include "data/LocalStages.h"
#include "platform/base/Log.h"
#include "util/VelSave.h"

namespace {

// Holds the stage catalogue and, apart from it, a list of open stages that refers to the catalogue
// by index. LoadData() reads the table, appends the player's own stages and opens the default
// ones; packs open theirs through applyStageItem(). Progress is saved as two texts: one by stage
// index, the other naming completed own stages, whose indices shift when the catalogue or their
// list changes. Apply setSaveString() before setLocalSaveString(), since the second replaces the
// own stages' completion that the first set by index.
constexpr const char* kStageTable = "Data/orvane_stage";

// Reads one row's ten columns in table order; nothing at the first bad or missing token.
std::optional<StageItem> readStageRow(DataLoader& loader) {
  StageItem item;
  const auto index = loader.getInt();
  if (!index) return std::nullopt;
  item.mn_Index = *index;
  // The order of the pointers in these loops is the column order; swapping two would put values in
  // the wrong fields without any read error.
  for (std::string* text : {&item.mstr_DataName, &item.mstr_ThumbReady, &item.mstr_ThumbComplete}) {
    const auto value = loader.getString();
    if (!value) return std::nullopt;
    *text = *value;
  }
  for (std::int32_t* number : {&item.mn_ColorMin, &item.mn_ColorMax, &item.mn_ColorCount, &item.mn_PlayType}) {
    const auto value = loader.getInt();
    if (!value) return std::nullopt;
    *number = *value;
  }
  const auto open = loader.getBool();
  if (!open) return std::nullopt;
  item.mbln_Open = *open;
  const auto group = loader.getInt();
  if (!group) return std::nullopt;
  item.mn_ShopGroup = *group;
  return item;
}

void reportDamaged(const VelSave& save, const char* what) {
  platform::logError("saved stages: ", what, " at value ", save.position(),
                     " is missing or damaged; the rest of the stage progress is not read");
}

}  // namespace

std::unique_ptr<StageManager> StageManager::pInstance;

StageManager& StageManager::getInstance() {
  if (!pInstance) {
    // The instance is stored before it loads, so a getInstance() call made during loading would
    // get this object, still part-filled, and not start a second load.
    pInstance.reset(new StageManager());
    pInstance->LoadData();
  }
  return *pInstance;
}

// References and stage pointers handed out earlier dangle after this.
void StageManager::resetForTests() { pInstance.reset(); }

void StageManager::LoadData() {
  // Emptied first, so a table that cannot be opened or has a damaged row leaves no stages.
  mlst_Stages.clear();
  mlst_OpenStages.clear();
  mlst_OpenStagesDefaults.clear();
  DataLoader loader;
  if (!loader.open(kStageTable)) return;
  const auto rows = loader.getInt();
  if (!rows) return;

  // The whole table is read before anything is kept, so a broken table never half-builds.
  std::vector<StageItem> stages;
  for (std::int32_t row = 0; row < *rows; ++row) {
    auto item = readStageRow(loader);
    if (!item) {
      platform::logError("stage table '", kStageTable, "': row ", row, " is damaged; no stages are loaded");
      return;
    }
    // The clear count and the lobby's picture take a stage by its index as a row number.
    if (item->mn_Index != row) {
      platform::logError("stage table '", kStageTable, "': row ", row, " has index ", item->mn_Index,
                         "; a stage's index must equal its row; no stages are loaded");
      return;
    }
    stages.push_back(std::move(*item));
  }
  mlst_Stages = std::move(stages);
  // The player's own stages run on after the catalogue; their pack (ShopManager) opens them.
  std::vector<StageItem> local = loadLocalStages(static_cast<std::int32_t>(mlst_Stages.size()), 0);
  mn_LocalFirst = static_cast<std::int32_t>(mlst_Stages.size());
  mn_LocalCount = static_cast<std::int32_t>(local.size());
  for (StageItem& item : local) mlst_Stages.push_back(std::move(item));
  for (const StageItem& item : mlst_Stages) {
    if (!item.mbln_Open) continue;
    mlst_OpenStages.emplace_back(item.mn_Index, SHOPSTATE::NONE);
    // This second list stays as loaded, so setSaveString() can rebuild the open list from it.
    mlst_OpenStagesDefaults.emplace_back(item.mn_Index, SHOPSTATE::NONE);
  }
}

// nSeq is a position in the open-stage list, not a stage index: with stages 0, 1 and 5 open, nSeq
// 2 gives the entry of stage 5. The entry is a copy, so changing it leaves the list alone.
std::optional<StageInfo> StageManager::getStageInfo(std::int32_t nSeq) const {
  if (nSeq < 0 || nSeq >= getStageCount()) return std::nullopt;
  return mlst_OpenStages[static_cast<std::size_t>(nSeq)];
}

// Null when nSeq is outside the open list, and also when the entry's index names no stage.
StageItem* StageManager::getStageItem(std::int32_t nSeq) {
  const auto info = getStageInfo(nSeq);
  return info ? getStageItemByIndex(info->nStageIndex) : nullptr;
}

std::optional<StageInfo> StageManager::getStageInfoByIndex(std::int32_t nIndex) const {
  for (const StageInfo& info : mlst_OpenStages) {
    if (info.nStageIndex == nIndex) return info;
  }
  return std::nullopt;
}

StageItem* StageManager::getStageItemByIndex(std::int32_t nIndex) {
  // A stage's index is its row, so the row is looked at first; only a table that breaks that
  // rule (warned about at load) is searched.
  if (nIndex >= 0 && nIndex < getStageAllCount()) {
    StageItem& row = mlst_Stages[static_cast<std::size_t>(nIndex)];
    if (row.mn_Index == nIndex) return &row;
  }
  for (StageItem& item : mlst_Stages) {
    if (item.mn_Index == nIndex) return &item;
  }
  return nullptr;
}

// Updates an entry in place or appends one, so opening a stage again neither duplicates it nor
// moves it. The index is not checked against the catalogue here; setSaveString() does that before
// calling.
void StageManager::applyStageItem(std::int32_t nIndex, SHOPSTATE state) {
  for (StageInfo& info : mlst_OpenStages) {
    if (info.nStageIndex == nIndex) {
      info.state = state;
      return;
    }
  }
  mlst_OpenStages.emplace_back(nIndex, state);
}

// Walks the open list, so a completed stage that is not open is not counted.
std::int32_t StageManager::getClearStageCount() const {
  std::int32_t count = 0;
  for (const StageInfo& info : mlst_OpenStages) {
    // A pack may open an index the catalogue lacks; such an entry has no stage to count.
    if (info.nStageIndex < 0 || info.nStageIndex >= getStageAllCount()) continue;
    if (mlst_Stages[static_cast<std::size_t>(info.nStageIndex)].isComplete()) ++count;
  }
  return count;
}

// Writes two runs of pairs, each led by its count, which the reader needs to find where the run
// ends. Two open pack stages with only stage 0 completed give 2, 0, true, 1, false, then 2, 0, 2,
// 1, 2.
std::string StageManager::getSaveString() const {
  VelSave save = VelSave::makeInstance();
  save.add(getStageAllCount());
  for (const StageItem& item : mlst_Stages) {
    save.add(item.mn_Index);
    save.add(item.isComplete());
  }
  save.add(getStageCount());
  for (const StageInfo& info : mlst_OpenStages) {
    save.add(info.nStageIndex);
    save.add(toInt(info.state));
  }
  return save.getData();
}

// An empty text changes nothing. Values are applied as they are read, so those before a damaged
// one stay in force.
void StageManager::setSaveString(const std::string& value) {
  if (value.empty()) return;
  VelSave save;
  save.setData(value);

  const auto stageCount = save.getInt();
  if (!stageCount) {
    reportDamaged(save, "the stage count");
    return;
  }
  for (std::int32_t i = 0; i < *stageCount; ++i) {
    const auto index = save.getInt();
    const auto done = index ? save.getBool() : std::nullopt;
    if (!done) {
      reportDamaged(save, "a completion pair");
      return;
    }
    // Stages unknown to this catalogue (a record of a build with more stages) are dropped.
    if (StageItem* item = getStageItemByIndex(*index)) item->setComplete(*done);
  }

  const auto openCount = save.getInt();
  if (!openCount) {
    reportDamaged(save, "the open-stage count");
    return;
  }
  // Cleared only after the count was read, so damage further up leaves the open list alone.
  // Defaults go in first and stay open even if the record omits them. Pack stages it omits are
  // dropped until ShopManager::setSaveString() opens them again, so that call must come later.
  mlst_OpenStages.clear();
  for (const StageInfo& info : mlst_OpenStagesDefaults) mlst_OpenStages.push_back(info.clone());
  for (std::int32_t i = 0; i < *openCount; ++i) {
    const auto index = save.getInt();
    const auto stateValue = index ? save.getInt() : std::nullopt;
    const auto state = stateValue ? shopStateFromInt(*stateValue) : std::nullopt;
    if (!state) {
      reportDamaged(save, "an open-stage pair");
      return;
    }
    if (getStageItemByIndex(*index) != nullptr) applyStageItem(*index, *state);
  }
}

std::string StageManager::getLocalSaveString() const {
  // Starts with completed names that are not in the present list, so a stage taken out of
  // stages.txt and put back later keeps its progress.
  std::vector<std::string> completed = mlst_LocalUnlisted;
  for (std::int32_t i = 0; i < mn_LocalCount; ++i) {
    const StageItem& item = mlst_Stages[static_cast<std::size_t>(mn_LocalFirst + i)];
    if (item.isComplete()) completed.push_back(localStageName(item));
  }
  // With own stages present but none completed, a count of 0 is written instead. The reader treats
  // that as a record and clears their completion, while it ignores an empty text.
  if (mn_LocalCount == 0 && completed.empty()) return "";
  VelSave save = VelSave::makeInstance();
  save.add(static_cast<std::int32_t>(completed.size()));
  for (const std::string& name : completed) save.add(name);
  return save.getData();
}

void StageManager::setLocalSaveString(const std::string& value) {
  if (value.empty()) return;
  VelSave save;
  save.setData(value);
  const auto count = save.getInt();
  if (!count) {
    platform::logError("saved own stages: the count is missing or damaged; their progress is not read");
    return;
  }
  // Names are gathered before anything changes. A damaged name ends the list, but those read
  // before it are still applied.
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < *count; ++i) {
    auto name = save.getString();
    if (!name || name->empty()) {
      platform::logError("saved own stages: value ", save.position(), " is missing; the rest is not read");
      break;
    }
    names.push_back(std::move(*name));
  }
  mlst_LocalUnlisted.clear();
  // Own stages the record does not name must end up not completed, whatever setSaveString() gave
  // them by index.
  for (std::int32_t i = 0; i < mn_LocalCount; ++i) mlst_Stages[static_cast<std::size_t>(mn_LocalFirst + i)].setComplete(false);
  const auto first = mlst_Stages.begin() + mn_LocalFirst;
  const auto last = first + mn_LocalCount;
  for (const std::string& name : names) {
    // Searches the own stages only, by bare name. If "whale" and "fox" were saved and only "whale"
    // is listed now, "whale" is completed and "fox" is kept aside for the next save.
    const auto stage = std::find_if(first, last, [&name](const StageItem& item) { return localStageName(item) == name; });
    if (stage != last) {
      stage->setComplete(true);
    } else if (std::find(mlst_LocalUnlisted.begin(), mlst_LocalUnlisted.end(), name) == mlst_LocalUnlisted.end()) {
      mlst_LocalUnlisted.push_back(name);
    }
  }
}
