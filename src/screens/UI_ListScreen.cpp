// The list screens' shared fields.
#include "screens/UI_ListScreen.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Scroll.h"

// Registers the virtual selectItem, so a click command reaches the derived screen's override, and
// reads the object paths the list screens share.
UI_ListScreen::UI_ListScreen() { answer("selectItem", &UI_ListScreen::selectItem); }

void UI_ListScreen::readFields(platform::FieldReader& fields) {
  fields.readRef("mp_ListItemTemplate", mp_ListItemTemplate);
  fields.readRef("mp_Scroll", mp_Scroll);
  fields.readRef("mp_Grid", mp_Grid);
}

