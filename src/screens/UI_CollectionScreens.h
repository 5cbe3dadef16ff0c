// The three collection screens' list components: the music screen (with a preview button per
// track), the background screen and the stage-background screen.
#pragma once

#include "screens/UI_CollectionList.h"

class UI_BGM : public UI_CollectionList {
 public:
  UI_BGM();
  UI_BGM(const UI_BGM& other) = default;
  CollectionManager* collection() const override;
  // Plays track nIndex now, whether it is on or off.
  void previewItem(int nIndex);
};

class UI_Background : public UI_CollectionList {
 public:
  UI_Background() : UI_CollectionList("BTN_SELECT", "") {}
  UI_Background(const UI_Background& other) = default;
  CollectionManager* collection() const override;
};

class UI_ClearBackground : public UI_CollectionList {
 public:
  UI_ClearBackground() : UI_CollectionList("BTN_SELECT", "") {}
  UI_ClearBackground(const UI_ClearBackground& other) = default;
  CollectionManager* collection() const override;
};
