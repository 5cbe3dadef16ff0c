// Collection item flags.
#include "data/CollectionItem.h"

#include <utility>

// Builds items from table rows and moves their flags: fromRow must set mbln_OpenDefault before
// reset copies it into open and selected, while setOpen leaves the selection as it was.
CollectionItem CollectionItem::fromRow(std::int32_t index, std::string name, std::string key, std::int32_t starCount) {
  CollectionItem item;
  item.mn_Index = index;
  item.mstr_Name = std::move(name);
  item.mstr_Key = std::move(key);
  item.mn_StarCount = starCount;
  item.mbln_OpenDefault = starCount == 0;
  item.reset();
  return item;
}

void CollectionItem::reset() {
  mbln_New = false;
  mbln_Open = mbln_OpenDefault;
  mbln_Selected = mbln_OpenDefault;
}

void CollectionItem::setOpen() {
  mbln_Open = true;
  mbln_New = true;
}
