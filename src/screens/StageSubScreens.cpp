// The sub-screens' open and close steps, in the order each screen needs them.
#include "screens/StageSubScreens.h"

#include <array>
#include <string>

#include "data/BGMManager.h"
#include "data/BackgroundManager.h"
#include "data/ClearBackgroundManager.h"
#include "data/GameData.h"
#include "platform/engine/GameObject.h"
#include "screens/PopupManager.h"
#include "screens/SceneStage.h"
#include "screens/UIManager.h"
#include "screens/UI_CollectionList.h"
#include "screens/UI_Tutorial.h"
#include "util/VelLocal.h"

namespace StageSubScreens {

namespace {

// Runs the stage screen's sub-screens by combining managers that live elsewhere: UIManager shows
// and hides the panel, SceneStage fades the stage panel, and GameData records tutorial flags and
// saves. The collection screens share one open and one close routine, driven by a table row from
// screenOf and a manager from collectionOf. Closing settles the selection before it is applied and
// saved, so the order of those steps matters. The store and upgrade screens skip the table and use
// plain show and hide calls.
constexpr const char* kStorePanel = "UI_STORE";
constexpr const char* kStoreBuyPanel = "UI_STOREBUY";
constexpr const char* kUpgradePanel = "UI_UPGRADE";
// The Korean texts are also the lookup keys passed to VelLocal::get, so editing one changes which
// translation is asked for.
constexpr const char* kTutorialHeader = "튜토리얼";
constexpr const char* kNoneOnHeader = "배경화면 설정";
constexpr const char* kNoneOnContent = "선택된 배경화면이 한장도 없습니다. 첫번째 배경화면을 기본으로 사용합니다.";

// One row per collection screen. The flag is a pointer to a GameData member, which lets
// openCollection test and set a different flag for each screen with the same code.
struct Screen {
  const char* panel;
  bool GameData::*tutorialFlag;
  std::array<const char*, 2> tutorial;
  // Background screens keep at least one entry on; the music may be left silent.
  bool oneStaysOn;
};

// The rows are static locals, built on first use, so the returned reference stays valid for the
// rest of the run.
const Screen& screenOf(COLLECTIONSCREEN which) {
  static const Screen kBgm{"UI_BGM", &GameData::mbln_TutorialBGM,
                           {"배경음악을 설정 할 수 있습니다.",
                            "플레이 진행도에 따라서 다양한 배경음악이 추가됩니다. 새로운 배경음악이 사용가능 할 경우, 추가 "
                            "선택하면 여러곡을 연속으로 들을 수 있습니다."},
                           false};
  static const Screen kBackground{"UI_BACKGROUND", &GameData::mbln_TutorialBackground,
                                  {"게임 전반적으로 바탕에 깔리는 배경 이미지를 바꿀 수 있습니다.",
                                   "플레이 진행도에 따라서 다양한 배경이 추가됩니다. 여러개의 배경이 선택 되어 있을 경우 게임을 "
                                   "실행 할 때 마다 다른 배경화면을 볼 수 있습니다."},
                                  true};
  static const Screen kBackgroundClear{"UI_BACKGROUNDCLEAR", &GameData::mbln_TutorialBackgroundClear,
                                       {"스테이지를 선택하면 나오는 이미지의 배경을 교체 합니다.",
                                        "플레이 진행도에 따라서 다양한 스테이지 배경이 추가됩니다. 여러개 선택되어 있을 경우 "
                                        "스테이지 진입시마다 화면을 볼 수 있습니다."},
                                       true};
  switch (which) {
    case COLLECTIONSCREEN::BGM:
      return kBgm;
    case COLLECTIONSCREEN::BACKGROUND:
      return kBackground;
    case COLLECTIONSCREEN::BACKGROUNDCLEAR:
      return kBackgroundClear;
  }
  // Each enumerator returns above, so only a value outside the enum gets here; the reference
  // result still needs a row, whereas collectionOf can answer null.
  return kBgm;
}

void showUI(const char* name) {
  if (UIManager* ui = UIManager::getInstance()) ui->showUI(name);
}

void hideUI(const char* name) {
  if (UIManager* ui = UIManager::getInstance()) ui->hideUI(name);
}

// With every entry off, says so and switches the first one on.
void keepOneOn(CollectionManager& items) {
  // One selected entry is enough to leave the collection untouched. An empty collection skips the
  // loop and still shows the popup, which is why the first entry is checked for null below.
  for (int i = 0; i < items.getCount(); ++i) {
    if (items.getItem(i)->mbln_Selected) return;
  }
  if (PopupManager* popup = PopupManager::getInstance()) {
    popup->show(POPUPTYPE::OK, VelLocal::get(kNoneOnHeader), VelLocal::get(kNoneOnContent), nullptr, "", "");
  }
  if (CollectionItem* first = items.getItem(0)) first->mbln_Selected = true;
}

// The music keeps playing unless its track was switched off (or nothing plays yet).
void applyMusic() {
  BGMManager* music = BGMManager::getInstance();
  if (music == nullptr) return;
  const BGMItem* playing = music->getPlayingItem();
  if (playing == nullptr || !playing->mbln_Selected) music->playNext();
}

// The stage screen fades out while a sub-screen covers it, and back in after.
void fadeStages(float alpha) {
  if (SceneStage* stage = SceneStage::getInstance()) stage->fadeStages(alpha);
}

void rebuildMusicList() {
  UIManager* ui = UIManager::getInstance();
  // The panel comes from the scene's registered objects, so it is found even while hidden; a
  // missing manager, panel or list component ends the rebuild without effect.
  platform::GameObject* panel = ui != nullptr ? ui->getUI(screenOf(COLLECTIONSCREEN::BGM).panel) : nullptr;
  if (auto* list = panel != nullptr ? panel->getComponent<UI_CollectionList>() : nullptr) list->RefreshList();
}

}  // namespace

CollectionManager* collectionOf(COLLECTIONSCREEN which) {
  switch (which) {
    case COLLECTIONSCREEN::BGM:
      return BGMManager::getInstance();
    case COLLECTIONSCREEN::BACKGROUND:
      return BackgroundManager::getInstance();
    case COLLECTIONSCREEN::BACKGROUNDCLEAR:
      return ClearBackgroundManager::getInstance();
  }
  return nullptr;
}

void openCollection(COLLECTIONSCREEN which, platform::GameObject* newMark) {
  const Screen& screen = screenOf(which);
  showUI(screen.panel);
  fadeStages(0.0F);
  if (newMark != nullptr) newMark->setActive(false);
  GameData& data = GameData::getInstance();
  // From the second opening on, the screen is shown and the mark hidden, but nothing is queued or
  // saved.
  if (data.*screen.tutorialFlag) return;
  for (const char* text : screen.tutorial) UI_Tutorial::addTutorialMessage(VelLocal::get(kTutorialHeader), VelLocal::get(text));
  UI_Tutorial::showAll();
  // The flag is set and saved as soon as the messages are queued, without waiting for the player
  // to read them.
  data.*screen.tutorialFlag = true;
  data.save();
}

void closeCollection(COLLECTIONSCREEN which, platform::GameObject* newMark) {
  const Screen& screen = screenOf(which);
  CollectionManager* items = collectionOf(which);
  // This has to come before apply and save: with every background off, entry 0 is switched on
  // here, and both later steps then work with that choice.
  if (screen.oneStaysOn && items != nullptr) keepOneOn(*items);
  if (which == COLLECTIONSCREEN::BACKGROUND) {
    if (BackgroundManager* backgrounds = BackgroundManager::getInstance()) backgrounds->apply();
  }
  // A panel with a UIEffect stays active until its fade-out ends, so the stage panel's fade back
  // in starts while this one is still fading.
  hideUI(screen.panel);
  fadeStages(1.0F);
  if (which == COLLECTIONSCREEN::BGM) applyMusic();
  GameData::getInstance().save();
  // Opening hid the mark, so it is decided afresh from the collection's check; without a manager
  // it stays hidden.
  if (newMark != nullptr) newMark->setActive(items != nullptr && items->check());
}

void openStore() {
  showUI(kStorePanel);
  fadeStages(0.0F);
  GameData& data = GameData::getInstance();
  if (data.mbln_TutorialShop) return;
  // No tutorial message is queued here; the flag only makes the first opening the one that saves.
  data.mbln_TutorialShop = true;
  data.save();
}

void closeStore() {
  hideUI(kStorePanel);
  fadeStages(1.0F);
}

// Leaves the store panel and the stage fade alone, since the buy panel closes back onto the store.
void closeStoreBuy() { hideUI(kStoreBuyPanel); }

// Unlike the store and the collections, the upgrade screen does not fade the stage panel, so
// closing it has nothing to fade back.
void openUpgrade() { showUI(kUpgradePanel); }

void closeUpgrade() { hideUI(kUpgradePanel); }

void debugOpenAllMusic() {
  BGMManager* music = BGMManager::getInstance();
  if (music == nullptr) return;
  // Only the open flag changes; which tracks are selected stays as it was.
  for (int i = 0; i < music->getCount(); ++i) music->getItem(i)->mbln_Open = true;
  rebuildMusicList();
}

void debugResetMusic() {
  BGMManager* music = BGMManager::getInstance();
  if (music == nullptr) return;
  music->resetItems();
  rebuildMusicList();
}

}  // namespace StageSubScreens
