// Building a collection screen's entries, and the three screens' collections.
#include "screens/UI_CollectionList.h"

#include "data/BGMManager.h"
#include "data/BackgroundManager.h"
#include "data/ClearBackgroundManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scroll.h"
#include "platform/ui/Widgets.h"
#include "screens/UI_CollectionScreens.h"
#include "screens/UI_ListEntry.h"
#include "sound/SoundManager.h"
#include "util/VelLocal.h"
#include "util/VelUtility.h"

// Fills a grid with one template copy per collection item and turns clicks back into item indexes.
// The derived screens supply the collection and the button names, and the rest is shared. A click
// on the select button changes flags on the item and rebuilds the list, so the entries keep no
// state of their own and must be refreshed after a change to the collection.
UI_CollectionList::UI_CollectionList(std::string selectButton, std::string previewButton)
    : mstr_SelectButton(std::move(selectButton)), mstr_PreviewButton(std::move(previewButton)) {}

void UI_CollectionList::RefreshList() {
  platform::UIGrid* grid = mp_Grid.get();
  const platform::GameObject* original = mp_ListItemTemplate.get();
  if (grid == nullptr || original == nullptr) return;
  // Old entries go first, or each refresh would add its copies behind them.
  ListEntry::clear(grid->gameObject());
  CollectionManager* items = collection();
  // A missing manager counts as 0 items, which leaves the list empty instead of showing old
  // entries.
  const int count = items != nullptr ? items->getCount() : 0;
  for (int i = 0; i < count; ++i) {
    const CollectionItem& item = *items->getItem(i);
    ListEntry entry(*original, grid->gameObject());
    if (platform::GameObject* images = entry.find("Images")) {
      for (std::size_t c = 0; c < images->childCount(); ++c) {
        // Only a picture named exactly like the item's key stays active; a key without a matching
        // child hides them all.
        images->child(c)->setActive(images->child(c)->name() == item.mstr_Key);
      }
    }
    entry.setText("lblExplain", VelLocal::get(item.mstr_Name));
    const bool open = item.mbln_Open;
    entry.show("imgClose", !open);
    entry.show("background", open);
    entry.show("backgroundClosed", !open);
    entry.show(mstr_SelectButton, open);
    if (!mstr_PreviewButton.empty()) entry.show(mstr_PreviewButton, open);
    if (open) {
      entry.show("lblOpenCondition", false);
      // The path form keeps the search below the select button, where a plain "Label" could match
      // another part of the entry.
      entry.show(mstr_SelectButton + "/check", item.mbln_Selected);
      entry.show(mstr_SelectButton + "/Label", !item.mbln_Selected);
      entry.show("New", item.mbln_New);
    } else {
      entry.show("New", false);
      entry.setText("lblOpenCondition", ListEntry::format(VelLocal::get(kOpenCondition), {std::to_string(item.mn_StarCount)}));
    }
    entry.bindClick(mstr_SelectButton, *this, "selectItem", i);
    // The check is needed because bindClick takes an empty name to mean the entry itself, which
    // would make the whole entry a preview button.
    if (!mstr_PreviewButton.empty()) entry.bindClick(mstr_PreviewButton, *this, "previewItem", i);
  }
  grid->reposition();
}

void UI_CollectionList::selectItem(int nIndex) {
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayButton();
  CollectionManager* items = collection();
  CollectionItem* item = items != nullptr ? items->getItem(nIndex) : nullptr;
  if (item == nullptr) return;
  item->mbln_Selected = !item->mbln_Selected;
  item->mbln_New = false;
  // This destroys the very button whose click is being handled; that works because destroyed
  // entries are freed only at the end of the frame.
  RefreshList();
}

// The base class registers just "selectItem", so the preview command has to be registered here for
// the bound buttons to reach it.
UI_BGM::UI_BGM() : UI_CollectionList("BTN_BGM_SELECT", "BTN_BGM_PREVIEW") { answer("previewItem", &UI_BGM::previewItem); }

CollectionManager* UI_BGM::collection() const { return BGMManager::getInstance(); }

void UI_BGM::previewItem(int nIndex) {
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayButton();
  if (BGMManager* music = BGMManager::getInstance()) music->Play(nIndex);
}

CollectionManager* UI_Background::collection() const { return BackgroundManager::getInstance(); }

CollectionManager* UI_ClearBackground::collection() const { return ClearBackgroundManager::getInstance(); }
