// What the three collection managers share: a keep-alive scene component holding the items of one
// table, opening them by the clear count and writing their flags into the saved record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/CollectionItem.h"
#include "platform/engine/Component.h"

class CollectionManager : public platform::Component {
 public:
  std::int32_t getCount() const { return static_cast<std::int32_t>(mlst_Items.size()); }
  // The item at list position nIndex, or null.
  CollectionItem* getItem(std::int32_t nIndex);

  // (Re)reads the table. A missing or damaged table leaves the collection empty (logged).
  void LoadData();
  // Opens every closed item the clear count has earned (marking it new); true while any item is new.
  bool check();
  // "count|open|selected|new|...": three flags per item, in list order.
  std::string getSaveString() const;
  // Puts open and selected back to the defaults, then applies the saved flags as far as both the
  // list and the value go. Empty leaves the defaults; new flags are kept unless the value sets them.
  void setSaveString(const std::string& value);
  // Every item back to its first-start state.
  void resetItems();

  const std::vector<CollectionItem>& items() const { return mlst_Items; }

 protected:
  explicit CollectionManager(std::string table) : mstr_Table(std::move(table)) {}
  CollectionManager(const CollectionManager& other) = default;

  // The concrete manager's class-wide instance.
  virtual CollectionManager*& instanceSlot() = 0;
  // Runs once, when this object has become the live instance and its table is read.
  virtual void onBecameInstance() {}

  // The first manager of its kind stays for the whole run; a later copy removes its object.
  void awake() override;
  void onDestroy() override;

  // The list position of one selected item, picked at random (one draw of the engine's random
  // numbers), or -1 when none is selected.
  std::int32_t randomSelectedPosition() const;

  std::vector<CollectionItem> mlst_Items;

 private:
  std::string mstr_Table;
};
