// The list of a collection screen (music, backgrounds, stage backgrounds): one entry per item of
// the collection, built from a template whenever the panel is shown. A closed entry shows how many
// completed stages it needs; an open one has an on/off button and, while new, a "New" mark.
// UI_BGM, UI_Background and UI_ClearBackground differ only in the collection and the button names.
#pragma once

#include <string>

#include "screens/UI_ListScreen.h"

class CollectionManager;

class UI_CollectionList : public UI_ListScreen {
 public:
  // The condition line of a closed entry; "{0}" is the clear count it needs.
  static constexpr const char* kOpenCondition = "오픈 조건 : 스테이지 {0}개 완료";

  // The collection this screen lists; null while its manager does not exist.
  virtual CollectionManager* collection() const = 0;

  // Rebuilds every entry from the template.
  void RefreshList() override;
  // Switches entry nIndex on or off and clears its "New" mark (saved when the screen closes).
  void selectItem(int nIndex) override;

 protected:
  // `selectButton`: the entry's on/off button; `previewButton`: a second button shown with it,
  // bound to the command "previewItem" ("" for none).
  UI_CollectionList(std::string selectButton, std::string previewButton);
  UI_CollectionList(const UI_CollectionList& other) = default;

 private:
  std::string mstr_SelectButton;
  std::string mstr_PreviewButton;
};
