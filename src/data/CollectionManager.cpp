// Collection tables, the opening rule and the collections' part of the saved record.
#include "data/CollectionManager.h"

#include <optional>
#include <vector>

#include "data/DataLoader.h"
#include "data/StageManager.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/KeptInstance.h"
#include "util/VelSave.h"

// Fills an item list from a caret-separated table, opens items as stages are cleared, and carries
// their flags to and from the saved record. awake claims the class-wide slot, then loads the
// table, and only then calls onBecameInstance, so that hook can rely on the list. Saved flags are
// matched to items by list position alone, so reordering table rows would hand one item's flags to
// another.
CollectionItem* CollectionManager::getItem(std::int32_t nIndex) {
  if (nIndex < 0 || nIndex >= getCount()) return nullptr;
  return &mlst_Items[static_cast<std::size_t>(nIndex)];
}

void CollectionManager::awake() {
  // A copy that loses the slot returns here, before it reads the table or runs the hook.
  if (!platform::keepFirstInstance(instanceSlot(), *this)) return;
  LoadData();
  onBecameInstance();
}

void CollectionManager::onDestroy() {
  platform::releaseInstance(instanceSlot(), *this);
}

void CollectionManager::LoadData() {
  mlst_Items.clear();
  DataLoader table;
  if (!table.open(mstr_Table)) {
    platform::logWarning("collection table ", mstr_Table, " not found; the collection is empty");
    return;
  }
  // Read every row before keeping any, so a damaged table never leaves half a collection.
  std::vector<CollectionItem> rows;
  const std::optional<std::int32_t> count = table.getInt();
  // A count of 0 is a valid empty table; a negative or unreadable one counts as damage.
  bool complete = count.has_value() && *count >= 0;
  for (std::int32_t row = 0; complete && row < *count; ++row) {
    const auto index = table.getInt();
    const auto name = table.getString();
    const auto key = table.getString();
    const auto stars = table.getInt();
    // All four fields are tested before any is dereferenced, and one failure ends the loop.
    complete = index && name && key && stars;
    if (complete) rows.push_back(CollectionItem::fromRow(*index, *name, *key, *stars));
  }
  if (!complete) {
    platform::logError("collection table ", mstr_Table, " is damaged; the collection is empty");
    return;
  }
  mlst_Items = std::move(rows);
}

bool CollectionManager::check() {
  if (mlst_Items.empty()) return false;
  const std::int32_t clears = StageManager::getInstance().getClearStageCount();
  bool anyNew = false;
  for (CollectionItem& item : mlst_Items) {
    if (!item.mbln_Open && clears >= item.mn_StarCount) item.setOpen();
    // Items marked new by an earlier call count too, not just those opened in this pass.
    anyNew = anyNew || item.mbln_New;
  }
  return anyNew;
}

std::string CollectionManager::getSaveString() const {
  VelSave save = VelSave::makeInstance();
  save.add(getCount());
  for (const CollectionItem& item : mlst_Items) {
    save.add(item.mbln_Open);
    save.add(item.mbln_Selected);
    save.add(item.mbln_New);
  }
  return save.getData();
}

void CollectionManager::setSaveString(const std::string& value) {
  for (CollectionItem& item : mlst_Items) {
    item.mbln_Open = item.mbln_OpenDefault;
    item.mbln_Selected = item.mbln_OpenDefault;
  }
  if (value.empty()) return;
  VelSave save = VelSave::makeInstance();
  save.setData(value);
  const std::optional<std::int32_t> count = save.getInt();
  if (!count) {
    platform::logError("saved collection '", mstr_Table, "' has no item count: ", value);
    return;
  }
  // With 5 items and a saved count of 3, positions 3 and 4 keep the defaults set above.
  for (std::int32_t i = 0; i < *count; ++i) {
    const auto open = save.getBool();
    const auto selected = save.getBool();
    const auto fresh = save.getBool();
    if (!open || !selected || !fresh) {
      platform::logError("saved collection '", mstr_Table, "' is damaged at item ", i, ": ", value);
      // Items before the damaged one keep the flags already applied.
      return;
    }
    // A record from a build with more items: the extra flags are read and dropped.
    if (i >= getCount()) continue;
    CollectionItem& item = mlst_Items[static_cast<std::size_t>(i)];
    item.mbln_Open = *open;
    item.mbln_Selected = *selected;
    item.mbln_New = *fresh;
  }
}

void CollectionManager::resetItems() {
  for (CollectionItem& item : mlst_Items) item.reset();
}

std::int32_t CollectionManager::randomSelectedPosition() const {
  std::vector<std::int32_t> positions;
  for (std::int32_t i = 0; i < getCount(); ++i) {
    if (mlst_Items[static_cast<std::size_t>(i)].mbln_Selected) positions.push_back(i);
  }
  if (positions.empty()) return -1;
  // The draw indexes the positions list, not the items: with items 1 and 4 selected the list is
  // {1, 4}, so the result is 1 or 4.
  return positions[static_cast<std::size_t>(platform::randomRange(0, static_cast<int>(positions.size())))];
}
