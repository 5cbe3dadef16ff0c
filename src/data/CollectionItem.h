// One item of an unlockable collection (a music track, a backdrop, a stage background): what it
// stands for, how many completed stages open it, and the player's open / selected / new flags.
#pragma once

#include <cstdint>
#include <string>

class CollectionItem {
 public:
  std::int32_t mn_Index = 0;
  std::string mstr_Name;      // display name, localised when shown
  std::string mstr_Key;       // track name, backdrop key or stage-background key
  std::int32_t mn_StarCount = 0;  // completed stages needed to open it
  bool mbln_OpenDefault = false;  // open from the first start (star count 0)
  bool mbln_Open = false;
  bool mbln_Selected = false;
  bool mbln_New = false;

  // A fresh item from a table row: open and selected exactly when it needs no completed stage.
  static CollectionItem fromRow(std::int32_t index, std::string name, std::string key, std::int32_t starCount);

  // Back to the first-start state.
  void reset();
  // Opened by progress; stays marked new until the player touches it.
  void setOpen();
};

// The three collections' items have the same fields.
using BGMItem = CollectionItem;
using BackgroundItem = CollectionItem;
using ClearBackgroundItem = CollectionItem;
