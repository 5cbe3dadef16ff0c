// The stage screen's sub-screens, opened and closed with their buttons: collection entries through
// a clear count change, closing with every entry off, closing saves and later picks follow the
// choice, each screen's tutorial once, the store's owned packs and the upgrade list.
#include <nlohmann/json.hpp>

#include "GameScenesFixture.h"
#include "platform/render/SceneBackdrop.h"
#include "screens/UI_ListScreen.h"
#include "data/BGMManager.h"
#include "data/BackgroundManager.h"
#include "data/ClearBackgroundManager.h"
#include "data/UpgradeManager.h"
#include "screens/StageSubScreens.h"
#include "screens/UIManager.h"
#include "util/VelLocal.h"

namespace scenes_test {
namespace {

struct ScreenCase {
  COLLECTIONSCREEN which;
  const char* open;  // the stage screen's button; its child "New" is the collection's mark
  const char* close;
  const char* panel;
  const char* select;  // the entry's on/off button
  const char* recordKey;
  const char* tutorialFlag;
  const char* firstTutorial;
};

const ScreenCase kScreens[] = {
    {COLLECTIONSCREEN::BGM, "BTN_STAGE_Bgm", "BTN_BGM_Close", "UI_BGM", "BTN_BGM_SELECT", "BGMMANAGER", "TUTORIALBGM", "배경음악을 설정 할 수 있습니다."},
    {COLLECTIONSCREEN::BACKGROUND, "BTN_STAGE_Background", "BTN_BACKGROUND_Close", "UI_BACKGROUND", "BTN_SELECT", "BACKGROUNDMANAGER", "TUTORIALBACKGROUND",
     "게임 전반적으로 바탕에 깔리는 배경 이미지를 바꿀 수 있습니다."},
    {COLLECTIONSCREEN::BACKGROUNDCLEAR, "BTN_STAGE_ClearBackground", "BTN_BACKGROUNDCLEAR_Close", "UI_BACKGROUNDCLEAR", "BTN_SELECT", "CLEARBACKGROUND",
     "TUTORIALBACKGROUNDCLEAR", "스테이지를 선택하면 나오는 이미지의 배경을 교체 합니다."},
};

using StageSubScreens::collectionOf;

class SubScreens : public GameScenes {
 protected:
  void SetUp() override {
    GameScenes::SetUp();
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneStage")) << (errors_.empty() ? "" : errors_.front());
    GameData::getInstance();
    frames(1);
  }
  static const ScreenCase& screenOf(COLLECTIONSCREEN which) {
    for (const ScreenCase& screen : kScreens) {
      if (screen.which == which) return screen;
    }
    return kScreens[0];
  }
  static void openScreen(COLLECTIONSCREEN which) { click(std::string("UI Root/UI_STAGES/Buttons/") + screenOf(which).open); }
  static void closeScreen(COLLECTIONSCREEN which) {
    const ScreenCase& screen = screenOf(which);
    click(std::string("UI Root/") + screen.panel + "/Window/" + screen.close);
  }
  static bool markShown(COLLECTIONSCREEN which) {
    return active(std::string("UI Root/UI_STAGES/Buttons/") + screenOf(which).open + "/New");
  }
  static GameObject* grid(const std::string& panel) { return find("UI Root/" + panel + "/Window/Scroll View/Grid"); }
  static GameObject* entry(const std::string& panel, std::size_t i) { return grid(panel)->child(i); }
  static bool shows(GameObject* entry, const char* part) {
    GameObject* found = std::string(part).find('/') != std::string::npos ? entry->findChild(part) : entry->findInChildren(part);
    return found != nullptr && found->activeSelf();
  }
  static void completeStages(int count) {
    for (int i = 0; i < count; ++i) StageManager::getInstance().getStageItem(i)->setComplete();
  }
  // Entries share their names, so their parts are reached from the entry, never by path.
  static void press(GameObject* object) {
    auto* button = object != nullptr ? object->getComponent<platform::UIButton>() : nullptr;
    ASSERT_NE(button, nullptr);
    button->runClickHandlers();
  }
  static std::string labelOf(GameObject* entry, const char* part) {
    GameObject* found = entry->findChild(part);
    auto* label = found != nullptr ? found->getComponent<platform::UILabel>() : nullptr;
    return label != nullptr ? label->text() : "<no label>";
  }
  // Runs an entry's on/off button as a click does.
  static void toggle(const std::string& panel, std::size_t i, const std::string& select) {
    press(entry(panel, i)->findChild(select));
  }
  static nlohmann::json record() { return nlohmann::json::parse(storedRecord()); }
  // Every message the tutorial panel would show from now: the one on it (when the panel just
  // opened) and those queued behind it.
  static std::size_t tutorialMessages() {
    return UI_Tutorial::strTutorialContents.size() + (active("UI Root/UI_TUTORIAL") ? 1U : 0U);
  }
  static void dismissTutorial() {
    UI_Tutorial::strTutorialHeaders.clear();
    UI_Tutorial::strTutorialContents.clear();
    UIManager::getInstance()->hideUI("UI_TUTORIAL");
    seconds(1.0F);
  }
};

TEST_F(SubScreens, EntriesShowClosedOpenAndNewAsTheClearCountRises) {
  // Stage backgrounds need 0, 0, 3, 6, 10, 15 and 20 completed stages.
  const std::string panel = "UI_BACKGROUNDCLEAR";
  openScreen(COLLECTIONSCREEN::BACKGROUNDCLEAR);
  dismissTutorial();
  ASSERT_EQ(grid(panel)->childCount(), 7U);
  GameObject* closed = entry(panel, 2);
  EXPECT_TRUE(shows(closed, "imgClose") && shows(closed, "backgroundClosed") && shows(closed, "lblOpenCondition"));
  EXPECT_FALSE(shows(closed, "BTN_SELECT") || shows(closed, "background") || shows(closed, "New"));
  EXPECT_EQ(labelOf(closed, "lblOpenCondition"), "오픈 조건 : 스테이지 3개 완료");
  GameObject* open = entry(panel, 0);
  EXPECT_TRUE(shows(open, "BTN_SELECT") && shows(open, "BTN_SELECT/check") && shows(open, "background"));
  EXPECT_FALSE(shows(open, "BTN_SELECT/Label") || shows(open, "imgClose") || shows(open, "New"));
  EXPECT_TRUE(shows(open, "Images/bgclear01"));
  EXPECT_FALSE(shows(open, "Images/bgclear02"));

  // Six completed stages open two entries, new and off; the screen's close marks the collection.
  closeScreen(COLLECTIONSCREEN::BACKGROUNDCLEAR);
  EXPECT_FALSE(markShown(COLLECTIONSCREEN::BACKGROUNDCLEAR));
  seconds(1.0F);
  completeStages(6);
  openScreen(COLLECTIONSCREEN::BACKGROUNDCLEAR);
  ClearBackgroundManager::getInstance()->check();
  find("UI Root/" + panel)->getComponent<UI_ListScreen>()->RefreshList();
  for (std::size_t i : {2U, 3U}) {
    EXPECT_TRUE(shows(entry(panel, i), "New") && shows(entry(panel, i), "BTN_SELECT/Label")) << i;
    EXPECT_FALSE(shows(entry(panel, i), "BTN_SELECT/check")) << i;
  }
  EXPECT_FALSE(shows(entry(panel, 4), "BTN_SELECT"));

  // Touching one clears its mark only; the stage screen's mark stays while the other is new.
  toggle(panel, 2, "BTN_SELECT");
  EXPECT_FALSE(shows(entry(panel, 2), "New"));
  EXPECT_TRUE(shows(entry(panel, 2), "BTN_SELECT/check"));
  EXPECT_TRUE(shows(entry(panel, 3), "New"));
  seconds(1.0F);
  draw("ui-backgroundclear");
  closeScreen(COLLECTIONSCREEN::BACKGROUNDCLEAR);
  EXPECT_TRUE(markShown(COLLECTIONSCREEN::BACKGROUNDCLEAR));
  seconds(1.0F);
  openScreen(COLLECTIONSCREEN::BACKGROUNDCLEAR);
  EXPECT_FALSE(markShown(COLLECTIONSCREEN::BACKGROUNDCLEAR));
  toggle(panel, 3, "BTN_SELECT");
  toggle(panel, 3, "BTN_SELECT");
  closeScreen(COLLECTIONSCREEN::BACKGROUNDCLEAR);
  EXPECT_FALSE(markShown(COLLECTIONSCREEN::BACKGROUNDCLEAR));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(SubScreens, ClosingWithEveryEntryOffPutsTheFirstBackOnExceptForMusic) {
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.panel);
    CollectionManager* items = collectionOf(screen.which);
    openScreen(screen.which);
    dismissTutorial();
    for (int i = 0; i < items->getCount(); ++i) {
      if (items->getItem(i)->mbln_Selected) toggle(screen.panel, static_cast<std::size_t>(i), screen.select);
    }
    closeScreen(screen.which);
    const bool music = screen.which == COLLECTIONSCREEN::BGM;
    EXPECT_EQ(popupUp("UI_PopupOK"), !music);
    EXPECT_EQ(items->getItem(0)->mbln_Selected, !music);
    for (int i = 1; i < items->getCount(); ++i) EXPECT_FALSE(items->getItem(i)->mbln_Selected) << i;
    // What was saved is what the screen left.
    EXPECT_EQ(record()[screen.recordKey], items->getSaveString());
    if (!music) {
      EXPECT_EQ(text("UI Root/Popups/UI_PopupOK/Window/lblTitle"), "배경화면 설정");
      EXPECT_EQ(popupText("UI_PopupOK"), "선택된 배경화면이 한장도 없습니다. 첫번째 배경화면을 기본으로 사용합니다.");
      click("UI Root/Popups/UI_PopupOK/Window/btnOK");
    }
    seconds(1.0F);
    EXPECT_FALSE(active("UI Root/" + std::string(screen.panel)));
  }
}

TEST_F(SubScreens, ClosingSavesTheChoiceAndLaterPicksComeFromIt) {
  completeStages(3);
  ClearBackgroundManager* clears = ClearBackgroundManager::getInstance();
  clears->check();
  openScreen(COLLECTIONSCREEN::BACKGROUNDCLEAR);
  dismissTutorial();
  toggle("UI_BACKGROUNDCLEAR", 0, "BTN_SELECT");  // off
  toggle("UI_BACKGROUNDCLEAR", 1, "BTN_SELECT");  // off
  toggle("UI_BACKGROUNDCLEAR", 2, "BTN_SELECT");  // on: the only one
  closeScreen(COLLECTIONSCREEN::BACKGROUNDCLEAR);
  EXPECT_FALSE(popupUp("UI_PopupOK"));

  // The next run reads the choice back: every stage popup draws the chosen background.
  clears->setSaveString("");
  EXPECT_TRUE(clears->getItem(0)->mbln_Selected);
  ASSERT_TRUE(GameData::getInstance().load());
  for (int draw = 0; draw < 20; ++draw) EXPECT_EQ(clears->apply(), "bgclear03");

  // The background screen applies at once: the scene's backdrop is the one chosen. Five completed
  // stages opened the second and third backgrounds (needing 2 and 5).
  completeStages(5);
  BackgroundManager::getInstance()->check();
  openScreen(COLLECTIONSCREEN::BACKGROUND);
  dismissTutorial();
  toggle("UI_BACKGROUND", 1, "BTN_SELECT");
  toggle("UI_BACKGROUND", 0, "BTN_SELECT");
  draw("ui-background");
  closeScreen(COLLECTIONSCREEN::BACKGROUND);
  ASSERT_NE(platform::sceneBackdrop(), nullptr);
  EXPECT_EQ(platform::sceneBackdrop()->name(), "backdrop02");
}

TEST_F(SubScreens, EachScreenShowsItsTutorialOnceAndRemembersIt) {
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.panel);
    openScreen(screen.which);
    EXPECT_EQ(tutorialMessages(), 2U);
    EXPECT_EQ(text("UI Root/UI_TUTORIAL/Window/lblContent"), screen.firstTutorial);
    EXPECT_EQ(record()[screen.tutorialFlag], 1);
    dismissTutorial();
    closeScreen(screen.which);
    seconds(1.0F);
  }
  // A later run that reads the record shows none of them again.
  GameData::resetForTests();
  ASSERT_TRUE(GameData::getInstance().load());
  for (const ScreenCase& screen : kScreens) {
    openScreen(screen.which);
    EXPECT_EQ(tutorialMessages(), 0U) << screen.panel;
    closeScreen(screen.which);
    seconds(1.0F);
  }
}

TEST_F(SubScreens, TheStoreListsEveryPackAsOwnedAndRemembersItWasOpened) {
  EXPECT_FALSE(GameData::getInstance().mbln_TutorialShop);
  click("UI Root/UI_STAGES/Buttons/BTN_STAGE_Store");
  ShopManager& shop = ShopManager::getInstance();
  ASSERT_EQ(grid("UI_STORE")->childCount(), static_cast<std::size_t>(shop.getCount()));
  for (int i = 0; i < shop.getCount(); ++i) {
    const ShopItem& pack = *shop.getItem(i);
    GameObject* item = entry("UI_STORE", static_cast<std::size_t>(i));
    SCOPED_TRACE(pack.mstr_ProductName);
    EXPECT_EQ(labelOf(item, "lblExplain"), VelLocal::get(pack.mstr_ProductName));
    EXPECT_TRUE(shows(item, "lblState"));
    EXPECT_EQ(labelOf(item, "lblState"), "보유 중");
    EXPECT_TRUE(shows(item, pack.mstr_Thumbnail.c_str()));
    EXPECT_FALSE(shows(item, "background"));
  }
  EXPECT_EQ(record()["TUTORIALSHOP"], 1);
  seconds(1.0F);
  draw("ui-store");
  // Tapping an owned pack opens nothing.
  press(entry("UI_STORE", 0));
  EXPECT_FALSE(active("UI Root/UI_STOREBUY"));
  click("UI Root/UI_STORE/Window/BTN_STORE_Close");
  seconds(1.0F);
  EXPECT_FALSE(active("UI Root/UI_STORE"));
}

TEST_F(SubScreens, TheUpgradeScreenSaysThereIsNothingYet) {
  click("UI Root/UI_STAGES/Buttons/BTN_STAGE_Upgrade");
  EXPECT_EQ(grid("UI_UPGRADE")->childCount(), 0U);
  EXPECT_TRUE(active("UI Root/UI_UPGRADE/Window/lblEmpty"));
  seconds(1.0F);
  draw("ui-upgrade");
  click("UI Root/UI_UPGRADE/Window/BTN_UPGRADE_Close");
  seconds(1.0F);
  EXPECT_FALSE(active("UI Root/UI_UPGRADE"));
}

TEST_F(SubScreens, UpgradeEntriesShowTheirLevelAndWhetherItCanRise) {
  struct Case {
    int level;  // of three levels
    const char* text;
    const char* caption;
  };
  const Case cases[] = {{-1, "Speed", "레벨업"}, {0, "Speed LV.1", "레벨업"}, {2, "Speed LV.3", "최대레벨"}};
  for (const Case& c : cases) {
    UpgradeGroup track;
    for (int i = 0; i < 3; ++i) {
      UpgradeItem level;
      level.mn_Index = i;
      level.mstr_Explain = "Speed";
      track.Add(level);
    }
    track.setLevel(c.level);
    UpgradeManager::getInstance().addGroupForTests(track);
  }
  click("UI Root/UI_STAGES/Buttons/BTN_STAGE_Upgrade");
  UpgradeManager::getInstance().clearGroupsForTests();
  ASSERT_EQ(grid("UI_UPGRADE")->childCount(), 3U);
  EXPECT_FALSE(active("UI Root/UI_UPGRADE/Window/lblEmpty"));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(labelOf(entry("UI_UPGRADE", i), "lblExplain"), cases[i].text) << i;
    EXPECT_EQ(labelOf(entry("UI_UPGRADE", i), "btnUpgrade/Label"), cases[i].caption) << i;
  }
}

TEST_F(SubScreens, ClosingTheMusicScreenMovesOnOnlyFromATrackSwitchedOff) {
  BGMManager* music = BGMManager::getInstance();
  completeStages(4);  // opens the third track, new
  music->check();
  music->Play(0);
  openScreen(COLLECTIONSCREEN::BGM);
  dismissTutorial();
  // A preview plays a track that is off; closing then goes on to a track that is on.
  toggle("UI_BGM", 1, "BTN_BGM_SELECT");
  press(entry("UI_BGM", 1)->findChild("BTN_BGM_PREVIEW"));
  EXPECT_EQ(music->getPlayingItem()->mstr_Key, "bgm02");
  draw("ui-bgm");
  closeScreen(COLLECTIONSCREEN::BGM);
  ASSERT_NE(music->getPlayingItem(), nullptr);
  EXPECT_EQ(music->getPlayingItem()->mstr_Key, "bgm01");
  // While the playing track stays on, closing leaves it playing.
  seconds(1.0F);
  openScreen(COLLECTIONSCREEN::BGM);
  closeScreen(COLLECTIONSCREEN::BGM);
  EXPECT_EQ(music->getPlayingItem()->mstr_Key, "bgm01");
}

}  // namespace
}  // namespace scenes_test
