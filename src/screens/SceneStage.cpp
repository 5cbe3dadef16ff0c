// The stage-select scene: grid build, popup, start chain, completion effect, review and marks.
#include "screens/SceneStage.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/BGMManager.h"
#include "data/BackgroundManager.h"
#include "data/ClearBackgroundManager.h"
#include "data/GameData.h"
#include "data/ShopManager.h"
#include "data/StageManager.h"
#include "picture/SpriteMaker.h"
#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/TextureFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scroll.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "screens/PopupManager.h"
#include "screens/StageSubScreens.h"
#include "screens/UIEffect.h"
#include "screens/UIManager.h"
#include "screens/UI_StageItem.h"
#include "screens/UI_StageSelect.h"
#include "sound/SoundManager.h"
#include "util/VelLocal.h"
#include "util/VelUtility.h"

using platform::GameObject;

// Builds the stage list as one flat grid in which filler cells make room for a banner row ahead of
// each pack's stages. start() finds the grid, fills it through cmd_Refresh() and restores the
// scroll position; update() rebuilds it when the shop asks. Picking a cell stores the stage in
// GameData and opens the popup over the faded list. Starting it runs a chain of named commands:
// hide the popup, play the list's exit effect, save the scroll position, load the play scene. The
// two static flags carry requests into a newly loaded scene, where a fresh component reads them.
SceneStage* SceneStage::pInstance = nullptr;
bool SceneStage::mbln_CheckReviewPage = false;
bool SceneStage::mbln_ClearEffect = false;

namespace {

constexpr const char* kPlaySceneName = "SceneGame";
// The grid lays cells out three to a row; the banner rows rely on it.
constexpr int kCellsPerRow = 3;
// The filler that carries a pack's banner, counted down from the row's filler count.
constexpr int kBannerFiller = 2;
// The preview's depth over the popup's stage background.
constexpr int kPreviewDepth = 3;

void playEffect(const char* name) {
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayEffect(name, 0.0F);
}

void setLabel(const char* path, const std::string& text) {
  GameObject* holder = GameObject::find(path);
  if (auto* label = holder != nullptr ? holder->getComponent<platform::UILabel>() : nullptr) label->setText(text);
}

// Null when there is no UI manager; both callers test the result before using it.
GameObject* stagesPanel() {
  UIManager* manager = UIManager::getInstance();
  return manager != nullptr ? manager->getUI(SceneStage::kStagesPanel) : nullptr;
}

// Removes the template's button behaviour so the cell is an empty, scrolling place holder.
void makeFiller(GameObject& cell) {
  // Only the button is switched off. The cell object itself stays active, so it still takes up its
  // place in the grid.
  if (auto* button = cell.getComponent<platform::UIButton>()) button->setEnabled(false);
  while (cell.childCount() > 0) cell.child(cell.childCount() - 1)->destroy();
}

}  // namespace

SceneStage::SceneStage() {
  // The names serve two purposes: popups, clicks and fades call handlers by them, and
  // refreshScreenButtons() shows a sub-screen button only if a component here answers to its name.
  // Dropping an entry can therefore hide a button as well as disconnect it.
  answer("cmd_Refresh", &SceneStage::cmd_Refresh);
  answer("cmd_StageEffect", &SceneStage::cmd_StageEffect);
  answer("cmd_Stage_Select", &SceneStage::cmd_Stage_Select);
  answer("cmd_StageListPosition_Save", &SceneStage::cmd_StageListPosition_Save);
  answer("UI_STAGESELECT_Start", &SceneStage::UI_STAGESELECT_Start);
  answer("UI_STAGESELECT_Start_Complete_1", &SceneStage::UI_STAGESELECT_Start_Complete_1);
  answer("UI_STAGESELECT_Start_Complete_2", &SceneStage::UI_STAGESELECT_Start_Complete_2);
  answer("UI_STAGESELECT_Close", &SceneStage::UI_STAGESELECT_Close);
  answer("cmd_Review", &SceneStage::cmd_Review);
  answer("BTN_STAGE_Bgm", &SceneStage::BTN_STAGE_Bgm);
  answer("BTN_STAGE_Background", &SceneStage::BTN_STAGE_Background);
  answer("BTN_STAGE_ClearBackground", &SceneStage::BTN_STAGE_ClearBackground);
  answer("BTN_BGM_Close", &SceneStage::BTN_BGM_Close);
  answer("BTN_BACKGROUND_Close", &SceneStage::BTN_BACKGROUND_Close);
  answer("BTN_BACKGROUNDCLEAR_Close", &SceneStage::BTN_BACKGROUNDCLEAR_Close);
  answer("BTN_BGM_Debug_AllOpen", &SceneStage::BTN_BGM_Debug_AllOpen);
  answer("BTN_BGM_Debug_Reset", &SceneStage::BTN_BGM_Debug_Reset);
  answer("BTN_STAGE_Store", &SceneStage::BTN_STAGE_Store);
  answer("BTN_STORE_Close", &SceneStage::BTN_STORE_Close);
  answer("BTN_STOREBUY_Close", &SceneStage::BTN_STOREBUY_Close);
  answer("BTN_STAGE_Upgrade", &SceneStage::BTN_STAGE_Upgrade);
  answer("BTN_UPGRADE_Close", &SceneStage::BTN_UPGRADE_Close);
}

void SceneStage::readFields(platform::FieldReader& fields) {
  fields.readRef("mp_StageItemTemplate", mp_StageItemTemplate);
  fields.readRef("mp_ClearEffectTemplate", mp_ClearEffectTemplate);
  fields.readRef("mp_StoreItemTemplate", mp_StoreItemTemplate);
  fields.readRef("mp_BGMNew", mp_BGMNew);
  fields.readRef("mp_BackgroundNew", mp_BackgroundNew);
  fields.readRef("mp_BackgroundClearNew", mp_BackgroundClearNew);
}

// --- lifecycle -------------------------------------------------------------------------------------

void SceneStage::awake() { pInstance = this; }

void SceneStage::onDestroy() {
  if (pInstance == this) pInstance = nullptr;
}

void SceneStage::start() {
  if (GameObject* view = GameObject::find(kScrollViewPath)) mp_ScrollView = view->getComponentRef<platform::UIScrollView>();
  if (GameObject* grid = GameObject::find(kGridPath)) mp_Grid = grid->getComponentRef<platform::UIGrid>();
  // The later steps depend on both objects: cells are created under the grid and tied to the
  // scroll view. The early return also skips the review question, the new marks and the button
  // check.
  if (!mp_ScrollView || !mp_Grid) {
    platform::logError("SceneStage on '", gameObject().path(), "': the scene lacks '", kScrollViewPath,
                       "' (UIScrollView) or '", kGridPath, "' (UIGrid)");
    return;
  }
  // The list is built before the saved scroll position is applied, so the grid is moved with its
  // cells already in it.
  cmd_Refresh();
  GameData& data = GameData::getInstance();
  // The sentinel means that no position has been saved, and the scene's own placement is kept.
  // Otherwise only y is replaced; it is the same world coordinate that
  // cmd_StageListPosition_Save() reads.
  if (data.mf_StageScrollPosition != GameData::kNoScrollPosition) {
    GameObject& grid = mp_Grid->gameObject();
    const platform::Vec3 at = grid.position();
    grid.setPosition({at.x, data.mf_StageScrollPosition, at.z});
  }
  if (mbln_CheckReviewPage) askForReview();
  playEffect("SCENECHANGE");
  refreshNewMarks();
  refreshScreenButtons();
}

void SceneStage::update() {
  // Polled on each update so that a change in the shop rebuilds the cells and banners while the
  // scene stays open.
  if (ShopManager::getInstance().isRefreshStore()) cmd_Refresh();
}

// --- entry steps ------------------------------------------------------------------------------------

void SceneStage::askForReview() {
  // Returning here leaves mbln_CheckReviewPage set, so the question is considered again the next
  // time the scene starts.
  if (!GameData::getInstance().checkReviewPageShow()) return;
  if (PopupManager* popups = PopupManager::getInstance()) {
    // show() expects texts that are already localised, hence the lookups here. The empty last
    // command makes "no" simply close the popup.
    popups->show(POPUPTYPE::YESNO, VelLocal::get("감사합니다."),
                 VelLocal::get("재미있게 즐기고 있으신가요?유저의 의견을 기다리고 있습니다.잠시만 시간을 내서 리뷰를 써주시겠습니까?"),
                 &gameObject(), "cmd_Review", "");
  }
  mbln_CheckReviewPage = false;
}

void SceneStage::refreshNewMarks() const {
  // Each check first opens what the clear count has earned, so all three run.
  const bool bgm = BGMManager::getInstance() != nullptr && BGMManager::getInstance()->check();
  const bool background = BackgroundManager::getInstance() != nullptr && BackgroundManager::getInstance()->check();
  const bool stageBackground =
      ClearBackgroundManager::getInstance() != nullptr && ClearBackgroundManager::getInstance()->check();
  // A mark the scene does not supply is skipped, but its check above has still run.
  if (GameObject* mark = mp_BGMNew.get()) mark->setActive(bgm);
  if (GameObject* mark = mp_BackgroundNew.get()) mark->setActive(background);
  if (GameObject* mark = mp_BackgroundClearNew.get()) mark->setActive(stageBackground);
}

void SceneStage::refreshScreenButtons() {
  // The sub-screen buttons are named after the handler they run, here or in a component beside
  // this controller (the settings panel's); one whose screen nobody answers yet stays hidden.
  GameObject* buttons = GameObject::find("UI Root/UI_STAGES/Buttons");
  if (buttons == nullptr) return;
  bool any = false;
  for (std::size_t i = 0; i < buttons->childCount(); ++i) {
    GameObject* button = buttons->child(i);
    bool shown = false;
    // All components on this controller's object are asked, this one included, until the first
    // that answers. A button named "BTN_STAGE_Store" is shown because the constructor registers
    // that name.
    for (std::size_t c = 0; c < gameObject().componentCount() && !shown; ++c) {
      shown = gameObject().component(c)->answers(button->name());
    }
    button->setActive(shown);
    any = any || shown;
  }
  // An empty button bar is not shown either.
  buttons->setActive(any);
}

void SceneStage::cmd_Review() { GameData::getInstance().ShowReviewPage(); }

// --- the sub-screens ---------------------------------------------------------------------------------

void SceneStage::BTN_STAGE_Bgm() { StageSubScreens::openCollection(COLLECTIONSCREEN::BGM, mp_BGMNew.get()); }
void SceneStage::BTN_STAGE_Background() {
  StageSubScreens::openCollection(COLLECTIONSCREEN::BACKGROUND, mp_BackgroundNew.get());
}
void SceneStage::BTN_STAGE_ClearBackground() {
  StageSubScreens::openCollection(COLLECTIONSCREEN::BACKGROUNDCLEAR, mp_BackgroundClearNew.get());
}
void SceneStage::BTN_BGM_Close() { StageSubScreens::closeCollection(COLLECTIONSCREEN::BGM, mp_BGMNew.get()); }
void SceneStage::BTN_BACKGROUND_Close() {
  StageSubScreens::closeCollection(COLLECTIONSCREEN::BACKGROUND, mp_BackgroundNew.get());
}
void SceneStage::BTN_BACKGROUNDCLEAR_Close() {
  StageSubScreens::closeCollection(COLLECTIONSCREEN::BACKGROUNDCLEAR, mp_BackgroundClearNew.get());
}
void SceneStage::BTN_BGM_Debug_AllOpen() { StageSubScreens::debugOpenAllMusic(); }
void SceneStage::BTN_BGM_Debug_Reset() { StageSubScreens::debugResetMusic(); }
void SceneStage::BTN_STAGE_Store() { StageSubScreens::openStore(); }
void SceneStage::BTN_STORE_Close() { StageSubScreens::closeStore(); }
void SceneStage::BTN_STOREBUY_Close() { StageSubScreens::closeStoreBuy(); }
void SceneStage::BTN_STAGE_Upgrade() { StageSubScreens::openUpgrade(); }
void SceneStage::BTN_UPGRADE_Close() { StageSubScreens::closeUpgrade(); }

// --- the grid ------------------------------------------------------------------------------------------

GameObject* SceneStage::makeCell(const GameObject& original) const {
  // The grid is used without a test, as cmd_Refresh() returns before making cells when it is
  // missing. New cells become the grid's last children, and the child indices counted there rely
  // on that order.
  GameObject* cell = GameObject::instantiate(original, &mp_Grid->gameObject());
  cell->setLocalScale({1.0F, 1.0F, 1.0F});
  cell->setActive(true);
  // Ties the copy to this scene's scroll view, so that a drag that begins on a cell moves the
  // list.
  if (auto* drag = cell->getComponent<platform::UIDragScrollView>()) drag->setScrollView(mp_ScrollView.get());
  return cell;
}

namespace {

// Puts the pack's first stages, finished, on the sprites of `holder`'s children in order; a place
// without a stage is hidden, and the ones shown move over to sit centred in the row of places.
// False when not one is shown.
bool showFirstStages(GameObject& holder, const ShopItem& pack) {
  StageManager& stages = StageManager::getInstance();
  std::vector<GameObject*> shown;
  for (std::size_t i = 0; i < holder.childCount(); ++i) {
    GameObject* place = holder.child(i);
    // Places map to consecutive catalogue indices from the pack's first. With mn_OpenMin 40,
    // mn_OpenMax 41 and four places, the first two ask for stages 40 and 41, and the last two get
    // null and are hidden.
    const std::int32_t index = pack.mn_OpenMin + static_cast<std::int32_t>(i);
    const StageItem* stage = index <= pack.mn_OpenMax ? stages.getStageItemByIndex(index) : nullptr;
    auto* sprite = place->getComponent<platform::UISprite>();
    // The texture stays null when the stage or sprite is missing, so one test below covers those
    // cases as well as a load that gives no texture.
    platform::TextureRef texture =
        stage != nullptr && sprite != nullptr ? platform::loadSharedTexture(stage->getThumbPath(true)) : nullptr;
    place->setActive(texture != nullptr);
    if (texture == nullptr) continue;
    sprite->setTexture(texture);
    shown.push_back(place);
  }
  if (shown.empty()) return false;
  // Half the gap between the last place and the last one shown. With places at x 0, 100, 200 and
  // 300 and the first two shown, the shift is (300 - 100) / 2 = 100, which puts them at 100 and
  // 200, centred on 150. This counts on the hidden places being at the end.
  const float shift = (holder.child(holder.childCount() - 1)->localPosition().x - shown.back()->localPosition().x) / 2.0F;
  for (GameObject* place : shown) {
    platform::Vec3 at = place->localPosition();
    at.x += shift;
    // Positions are moved in place, so a second run on the same holder would shift them again;
    // addBannerRow() works on a fresh copy of the banner each time.
    place->setLocalPosition(at);
  }
  return true;
}

}  // namespace

void SceneStage::fillBanner(GameObject& banner, const ShopItem& pack) {
  if (GameObject* name = banner.findChild("lblExplain")) {
    if (auto* label = name->getComponent<platform::UILabel>()) label->setText(VelLocal::get(pack.mstr_ProductName));
  }
  // The picture drawn for the pack, or, for a pack without one (the player's own stages), its
  // first stages finished, as the drawn ones show some of their pack's.
  GameObject* picture = pack.mstr_Thumbnail.empty() ? nullptr : banner.findChild(pack.mstr_Thumbnail);
  // Only a direct child of the banner counts as the pack's picture; a match with another parent is
  // rejected. A pack whose named picture is not found falls back to its first stages, just like a
  // pack with no name set.
  bool pictured = picture != nullptr && picture->parent() == &banner;
  if (!pictured) {
    picture = banner.findChild(kStagePictures);
    pictured = picture != nullptr && picture->parent() == &banner && showFirstStages(*picture, pack);
  }
  if (pictured) {
    picture->setActive(true);
    // The plain background gives way only when a picture is really shown; without one it stays as
    // the template has it.
    if (GameObject* background = banner.findChild("background")) background->setActive(false);
  }
  if (GameObject* state = banner.findChild("lblState")) {
    // The state label appears only for a pack in the CASHBUY state and is hidden for the others,
    // so its text is set only in that case.
    const bool owned = pack.mn_ShopState == SHOPSTATE::CASHBUY;
    state->setActive(owned);
    if (auto* label = state->getComponent<platform::UILabel>(); label != nullptr && owned) {
      label->setText(VelLocal::get(kOwnedText));
    }
  }
}

void SceneStage::addBannerRow(int fillers, ShopItem* pack) const {
  GameObject* cellTemplate = mp_StageItemTemplate.get();
  GameObject* bannerTemplate = mp_StoreItemTemplate.get();
  // Counting down keeps the banner in the middle of the last three fillers, however many come
  // before. With five fillers, 5 and 4 finish the old row, and 3, 2 and 1 form the banner row with
  // the banner on 2.
  for (int j = fillers; j >= 1; --j) {
    GameObject* filler = makeCell(*cellTemplate);
    // Must come before the banner is attached, because it destroys all the children of the cell.
    makeFiller(*filler);
    // Without a pack or a banner template the row stays blank but keeps its cells, so the caller's
    // count of fillers still holds.
    if (j != kBannerFiller || pack == nullptr || bannerTemplate == nullptr) continue;
    GameObject* banner = GameObject::instantiate(*bannerTemplate, filler);
    banner->setLocalScale({1.0F, 1.0F, 1.0F});
    banner->setLocalPosition({0.0F, 0.0F, 0.0F});
    banner->setActive(true);
    fillBanner(*banner, *pack);
    // The banner only shows the pack here; its own button is turned off so that a tap on it does
    // not act as one.
    if (auto* button = banner->getComponent<platform::UIButton>()) button->setEnabled(false);
  }
}

void SceneStage::cmd_Refresh() {
  platform::UIGrid* grid = mp_Grid.get();
  GameObject* cellTemplate = mp_StageItemTemplate.get();
  // Nothing is destroyed or counted before this test, so a call without a grid or cell template
  // leaves the scene and mbln_ClearEffect unchanged.
  if (grid == nullptr || cellTemplate == nullptr) return;
  GameObject& cells = grid->gameObject();
  while (cells.childCount() > 0) cells.child(cells.childCount() - 1)->destroy();

  // The saved game comes first: it makes the pack catalogue, which opens the packs' stages.
  const GameData& data = GameData::getInstance();
  StageManager& stages = StageManager::getInstance();
  ShopManager& packs = ShopManager::getInstance();
  const int total = stages.getStageCount();
  // Every thumbnail the cells show, decoded together (in parallel) and held until they show it.
  std::vector<std::string> thumbnails;
  for (int i = 0; i < total; ++i) {
    // The finished or unfinished thumbnail is chosen by the stage's current state, so a stage
    // completed since the last build gets its other picture.
    if (const StageItem* stage = stages.getStageItem(i)) thumbnails.push_back(stage->getThumbPath(stage->isComplete()));
  }
  const std::vector<platform::TextureRef> held = platform::loadSharedTextures(thumbnails);
  // No pack has been opened yet: a first stage with a group number other than -1 starts with a
  // banner row of its own.
  int group = -1;
  int sinceBanner = 0;
  // Counts the grid's children, fillers included, while i counts stages only. The completion
  // effect needs the child index, so the two must not be mixed up.
  int next = 0;
  int completed = 0;
  int effectCell = -1;
  for (int i = 0; i < total; ++i) {
    StageItem* stage = stages.getStageItem(i);
    if (stage == nullptr) continue;
    if (stage->mn_ShopGroup != group) {
      const int rest = sinceBanner % kCellsPerRow;
      // Fills up the row left open by the previous pack and adds one full row for the banner. With
      // a rest of 0 that is 3 cells, with 1 it is 2 + 3 = 5, and with 2 it is 1 + 3 = 4, so each
      // pack's stages begin at the left edge.
      const int fillers = rest == 0 ? kCellsPerRow : 2 * kCellsPerRow - rest;
      addBannerRow(fillers, packs.getItem(stage->mn_ShopGroup));
      next += fillers;
      group = stage->mn_ShopGroup;
      sinceBanner = 0;
    }
    GameObject* cell = makeCell(*cellTemplate);
    // The click carries the position in the stage list, which cmd_Stage_Select() passes to
    // getStageItem() again; it is not the cell's child index.
    if (auto* button = cell->getComponent<platform::UIButton>()) VelUtility::AddClickEvent(this, button, "cmd_Stage_Select", i);
    if (auto* item = cell->getComponent<UI_StageItem>()) {
      // Both pointers are set before Refresh(), so the item draws itself from this stage and not
      // from what the template held.
      item->mp_StageItem = stage;
      item->mp_StageInfo = stages.getStageInfo(i);
      item->Refresh();
    }
    if (stage->isComplete()) ++completed;
    // Takes the child index before it moves on. If the first pack has four stages, the second
    // pack's first stage has i = 4 but sits at child 12: 3 fillers, 4 stages and 5 more fillers
    // come before it.
    if (mbln_ClearEffect && stage == data.mp_WorkStage) effectCell = next;
    ++next;
    ++sinceBanner;
  }
  // Runs once after all cells exist, as each group's fillers and stages have to be laid out
  // together.
  grid->reposition();
  refreshLabels(completed, total);
  cmd_StageEffect(effectCell);
  // Cleared after one build, so a later rebuild from update() does not play the completion effect
  // again.
  mbln_ClearEffect = false;
}

void SceneStage::refreshLabels(int completed, int total) const {
  // An empty list gives 0 instead of dividing by zero. With 3 of 8 stages complete the value is
  // 37.5.
  const float percent = total > 0 ? static_cast<float>(completed) / static_cast<float>(total) * 100.0F : 0.0F;
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", static_cast<double>(percent));
  std::string text = VelLocal::get("{0:f1}% 완료");
  // The placeholder is six characters long, and just those are replaced, so a translation may put
  // the number anywhere. A text without the placeholder is shown as it is.
  if (const std::size_t at = text.find("{0:f1}"); at != std::string::npos) text.replace(at, 6, number);
  setLabel("UI Root/UI_STAGES/lblComplete", text);
  setLabel("UI Root/UI_STAGES/lblCount", platform::concat("(", completed, "/", total, ")"));
}

void SceneStage::cmd_StageEffect(int nIndex) {
  platform::UIGrid* grid = mp_Grid.get();
  GameObject* effectTemplate = mp_ClearEffectTemplate.get();
  // cmd_Refresh() passes -1 when no cell is to be celebrated, which ends here. The method can also
  // be called as a command, so the upper bound is tested below as well.
  if (nIndex < 0 || grid == nullptr || effectTemplate == nullptr) return;
  GameObject& cells = grid->gameObject();
  if (static_cast<std::size_t>(nIndex) >= cells.childCount()) return;
  // As a child of the cell the effect scrolls with it, and it goes away with the cell at the next
  // rebuild.
  GameObject* effect = GameObject::instantiate(*effectTemplate, cells.child(static_cast<std::size_t>(nIndex)));
  effect->setLocalPosition({0.0F, 0.0F, 0.0F});
  effect->setActive(true);
  playEffect("STAGECOMPLETE");
}

// --- the stage popup ---------------------------------------------------------------------------------

void SceneStage::fadeStages(float alpha) {
  GameObject* panelObject = stagesPanel();
  auto* panel = panelObject != nullptr ? panelObject->getComponent<platform::UIPanel>() : nullptr;
  if (panel == nullptr) return;
  // Stops a fade still running, since closing the popup soon after opening it would otherwise
  // leave two tweens driving the same alpha in opposite directions.
  fade_.value.kill();
  auto ref = panelObject->getComponentRef<platform::UIPanel>();
  fade_.value = platform::Tweens::property(panelObject, ref, &platform::UIPanel::alpha, &platform::UIPanel::setAlpha,
                                           alpha, kFadeSeconds);
}

void SceneStage::cmd_Stage_Select(int nIndex) {
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayButton();
  StageItem* stage = StageManager::getInstance().getStageItem(nIndex);
  UIManager* manager = UIManager::getInstance();
  // The click sound has already played by now, but GameData is left untouched when the stage or
  // the UI manager is missing.
  if (stage == nullptr || manager == nullptr) return;
  GameData& data = GameData::getInstance();
  // The lobby sets this flag when it sends the player into the tutorial; picking a stage from the
  // list has to clear it so the play scene gets the chosen stage.
  data.mbln_Tutorial = false;
  data.mp_WorkStage = stage;
  GameObject* popup = manager->getUI(kStagePopup);
  if (popup == nullptr) return;
  // The popup is refreshed before it is shown, so it does not come up with the previous stage's
  // details.
  if (auto* select = popup->getComponent<UI_StageSelect>()) select->Refresh();
  manager->showUI(kStagePopup);
  if (GameObject* image = popup->findChild("imagepanel/Image")) {
    if (auto* preview = image->getComponent<SpriteMaker>()) {
      preview->LoadImage(stage->mstr_DataName);
      // A finished stage is previewed in its completed colours; for an unfinished one the loaded
      // picture is only refreshed.
      if (stage->isComplete()) {
        preview->setCurrentColorTableComplete();
      } else {
        preview->refresh();
      }
    }
    if (auto* widget = image->getComponent<platform::UISprite>()) widget->setDepth(kPreviewDepth);
  }
  // The list fades away behind the popup but stays in place; UI_STAGESELECT_Close() brings its
  // alpha back to 1.
  fadeStages(0.0F);
}

void SceneStage::UI_STAGESELECT_Close() {
  if (UIManager* manager = UIManager::getInstance()) manager->hideUI(kStagePopup);
  fadeStages(1.0F);
}

void SceneStage::UI_STAGESELECT_Start() {
  if (UIManager* manager = UIManager::getInstance()) {
    // The play scene is not loaded here: hiding the popup is given the name of the next step, so
    // the chain continues from that command.
    manager->hideUI(kStagePopup, &gameObject(), "UI_STAGESELECT_Start_Complete_1");
  }
}

void SceneStage::UI_STAGESELECT_Start_Complete_1() {
  GameObject* panel = stagesPanel();
  auto* effect = panel != nullptr ? panel->getComponent<UIEffect>() : nullptr;
  // Without an exit effect nothing would deliver the next command, so the step is called directly
  // and the start still goes through.
  if (effect == nullptr) {
    UI_STAGESELECT_Start_Complete_2();
    return;
  }
  effect->PlayOutEffect(&gameObject(), "UI_STAGESELECT_Start_Complete_2");
}

void SceneStage::UI_STAGESELECT_Start_Complete_2() {
  // The position has to be read before the load is requested, while the grid still exists.
  cmd_StageListPosition_Save();
  LoadSceneGame();
}

void SceneStage::LoadSceneGame() {
  // The engine switches to the play scene once the load is done; the handle is only kept so a
  // second start while it runs does not load twice.
  if (load_.value && !load_.value->isDone()) return;
  load_.value = platform::SceneManager::loadSceneAsync(kPlaySceneName);
}

void SceneStage::cmd_StageListPosition_Save() {
  platform::UIGrid* grid = mp_Grid.get();
  if (grid == nullptr) return;
  GameData& data = GameData::getInstance();
  // World y of the grid object, the counterpart of what start() restores. It is saved at once, so
  // the position is stored along with the rest of the game's data.
  data.mf_StageScrollPosition = grid->gameObject().position().y;
  data.save();
}
