// What every list screen of the stage scene holds (collections, store, upgrades): the entry
// template, the scroll view and the grid the entries go under. The list is rebuilt whenever its
// panel is shown.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class UIGrid;
class UIScrollView;
}  // namespace platform

class UI_ListScreen : public platform::Component {
 public:
  platform::ObjectRef mp_ListItemTemplate;
  platform::ComponentRef<platform::UIScrollView> mp_Scroll;
  platform::ComponentRef<platform::UIGrid> mp_Grid;

  virtual void RefreshList() = 0;
  virtual void selectItem(int nIndex) = 0;

  // Scene fields: "mp_ListItemTemplate", "mp_Scroll", "mp_Grid" (object paths).
  void readFields(platform::FieldReader& fields) override;

 protected:
  UI_ListScreen();
  UI_ListScreen(const UI_ListScreen& other) = default;
  void onEnable() override { RefreshList(); }
};

