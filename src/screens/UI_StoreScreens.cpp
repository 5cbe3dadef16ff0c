// Building the store and upgrade lists.
#include "screens/UI_StoreScreens.h"

#include "data/ShopManager.h"
#include "data/UpgradeManager.h"
#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Scroll.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "screens/SceneStage.h"
#include "screens/UIManager.h"
#include "screens/UI_ListEntry.h"
#include "sound/SoundManager.h"
#include "util/VelLocal.h"

// Builds the store and upgrade lists with the same loop: clear the grid, copy the template for
// each item, bind the item's index to a click, then let the grid arrange the copies. Since a click
// carries just the index, the store looks the pack up again in its manager when it arrives. It
// then writes the pack's name into the buy panel and shows that panel.
void UI_Store::RefreshList() {
  platform::UIGrid* grid = mp_Grid.get();
  const platform::GameObject* original = mp_ListItemTemplate.get();
  if (grid == nullptr || original == nullptr) return;
  ListEntry::clear(grid->gameObject());
  ShopManager& shop = ShopManager::getInstance();
  for (int i = 0; i < shop.getCount(); ++i) {
    const ShopItem& pack = *shop.getItem(i);
    ListEntry entry(*original, grid->gameObject());
    SceneStage::fillBanner(entry.object(), pack);
    // The empty name binds the entry itself, so a click on the banner as a whole selects the pack.
    entry.bindClick("", *this, "selectItem", i);
  }
  grid->reposition();
}

void UI_Store::selectItem(int nIndex) {
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayButton();
  const ShopItem* pack = ShopManager::getInstance().getItem(nIndex);
  // A pack in state CASHBUY gives the click sound but opens no panel.
  if (pack == nullptr || pack->mn_ShopState == SHOPSTATE::CASHBUY) return;
  UIManager* ui = UIManager::getInstance();
  platform::GameObject* panel = ui != nullptr ? ui->getUI(kBuyPanel) : nullptr;
  if (panel == nullptr) return;
  if (platform::GameObject* name = panel->findInChildren("lblExplain")) {
    if (auto* label = name->getComponent<platform::UILabel>()) label->setText(VelLocal::get(pack->mstr_ProductName));
  }
  // Shown only after the label is set, so the panel does not fade in with the previous pack's
  // name.
  ui->showUI(kBuyPanel);
}

void UI_Upgrade::RefreshList() {
  platform::UIGrid* grid = mp_Grid.get();
  const platform::GameObject* original = mp_ListItemTemplate.get();
  if (grid == nullptr || original == nullptr) return;
  ListEntry::clear(grid->gameObject());
  UpgradeManager& upgrades = UpgradeManager::getInstance();
  for (int t = 0; t < upgrades.getCount(); ++t) {
    const UpgradeItem* item = upgrades.getItem(t);
    // Here -1 stands for an upgrade that has no level, which keeps it apart from level 0, the
    // first real one.
    const int level = upgrades.getLevel(t).value_or(-1);
    const bool can = upgrades.canLevelUp(t);
    ListEntry entry(*original, grid->gameObject());
    const std::string name = item != nullptr ? VelLocal::get(item->mstr_Explain) : std::string();
    // Without a level, the entry shows the bare name and the level-up text, whatever canLevelUp
    // says.
    if (level == -1) {
      entry.setText("lblExplain", ListEntry::format("{0}", {name}));
      entry.setText("btnUpgrade/Label", VelLocal::get(kLevelUp));
    } else {
      // Levels count from 0 but are shown from 1, so a stored level of 2 reads "LV.3".
      entry.setText("lblExplain", ListEntry::format("{0} LV.{1}", {name, std::to_string(level + 1)}));
      entry.setText("btnUpgrade/Label", VelLocal::get(can ? kLevelUp : kMaxLevel));
    }
    entry.bindClick("btnUpgrade", *this, "selectItem", t);
  }
  // Set both ways on each refresh, so the notice also disappears again once there are upgrades to
  // list.
  if (platform::GameObject* notice = mp_EmptyNotice.get()) notice->setActive(upgrades.getCount() == 0);
  grid->reposition();
}

// Only logs the index; no level changes here.
void UI_Upgrade::selectItem(int nIndex) { platform::logDebug("SelectItem ", nIndex); }

void UI_Upgrade::readFields(platform::FieldReader& fields) {
  // The base call reads the template and grid paths; without them RefreshList would return at its
  // first check.
  UI_ListScreen::readFields(fields);
  fields.readRef("mp_EmptyNotice", mp_EmptyNotice);
}

