// The stage-background collection: the picture behind a stage in the stage-select panel, picked at
// random among the selected ones.
#pragma once

#include <string>

#include "data/CollectionManager.h"

class ClearBackgroundManager : public CollectionManager {
 public:
  ClearBackgroundManager() : CollectionManager("Data/orvane_backgroundclear") {}
  ClearBackgroundManager(const ClearBackgroundManager& other) = default;

  static ClearBackgroundManager* getInstance() { return static_cast<ClearBackgroundManager*>(pInstance); }

  // The key of a randomly chosen selected item ("Data/Background/<key>"); the first item's key when
  // none is selected; "" for an empty collection.
  std::string apply() const;

 protected:
  CollectionManager*& instanceSlot() override;

 private:
  static CollectionManager* pInstance;
};
