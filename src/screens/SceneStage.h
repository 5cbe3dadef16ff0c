// The stage-select scene's controller on "Main Camera": the grid of open stages grouped under
// their pack banners, the progress labels, the stage popup and its start chain into the play
// scene, the completion effect for a newly cleared stage, the review question and the "New" marks.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Tween.h"
#include "platform/ui/FreshOnCopy.h"

class ShopItem;

namespace platform {
class SceneLoad;
class UIGrid;
class UIScrollView;
}  // namespace platform

class SceneStage : public platform::Component {
 public:
  // Seconds of the stage panel's fade when a popup or sub-screen opens over it, or closes.
  static constexpr float kFadeSeconds = 0.5F;
  static constexpr const char* kScrollViewPath = "UI Root/UI_STAGES/Scroll View";
  static constexpr const char* kGridPath = "UI Root/UI_STAGES/Scroll View/Grid";
  static constexpr const char* kStagesPanel = "UI_STAGES";
  static constexpr const char* kStagePopup = "UI_STAGESELECT";
  // The banner child whose children show a pack's first stages when it has no picture of its own.
  static constexpr const char* kStagePictures = "stagePictures";
  // The owned-state text of a pack banner (a localisation key).
  static constexpr const char* kOwnedText = "보유 중";

  SceneStage();
  SceneStage(const SceneStage& other) = default;

  // The controller of the present stage scene, or null.
  static SceneStage* getInstance() { return pInstance; }

  // Set by the play scene when the player leaves a cleared stage: consider the review question.
  static bool mbln_CheckReviewPage;
  // Set by the play scene when a stage was completed for the first time: the next grid build
  // plays the completion effect on its cell.
  static bool mbln_ClearEffect;
  static void cmd_CheckReviewPage() { mbln_CheckReviewPage = true; }

  // Rebuilds the grid and the progress labels.
  void cmd_Refresh();
  // The completion effect on the grid's child number nIndex; negative: nothing.
  void cmd_StageEffect(int nIndex);
  // Opens the stage popup for position nIndex of the open-stage list.
  void cmd_Stage_Select(int nIndex);
  void cmd_StageListPosition_Save();
  void UI_STAGESELECT_Start();
  void UI_STAGESELECT_Start_Complete_1();
  void UI_STAGESELECT_Start_Complete_2();
  void LoadSceneGame();
  void UI_STAGESELECT_Close();
  void cmd_Review();

  // The sub-screens: collections, store and upgrades (their steps are in StageSubScreens).
  void BTN_STAGE_Bgm();
  void BTN_STAGE_Background();
  void BTN_STAGE_ClearBackground();
  void BTN_BGM_Close();
  void BTN_BACKGROUND_Close();
  void BTN_BACKGROUNDCLEAR_Close();
  void BTN_BGM_Debug_AllOpen();
  void BTN_BGM_Debug_Reset();
  void BTN_STAGE_Store();
  void BTN_STORE_Close();
  void BTN_STOREBUY_Close();
  void BTN_STAGE_Upgrade();
  void BTN_UPGRADE_Close();

  // Fades the stage panel out (a popup or sub-screen opens over it) or back in.
  void fadeStages(float alpha);
  // Shows each sub-screen button of the panel only when this controller has the screen it opens.
  void refreshScreenButtons();
  // Fills a pack banner (also a store list entry): its localised name, its picture child when it
  // has one named after the pack's thumbnail (else the pack's first stages, finished, on the
  // children of kStagePictures), and the owned-state label.
  static void fillBanner(platform::GameObject& banner, const ShopItem& pack);

  // Scene fields: "mp_StageItemTemplate", "mp_ClearEffectTemplate", "mp_StoreItemTemplate",
  // "mp_BGMNew", "mp_BackgroundNew", "mp_BackgroundClearNew" (object paths).
  void readFields(platform::FieldReader& fields) override;

  platform::ObjectRef mp_StageItemTemplate;
  platform::ObjectRef mp_ClearEffectTemplate;
  platform::ObjectRef mp_StoreItemTemplate;
  platform::ObjectRef mp_BGMNew;
  platform::ObjectRef mp_BackgroundNew;
  platform::ObjectRef mp_BackgroundClearNew;
  platform::ComponentRef<platform::UIScrollView> mp_ScrollView;
  platform::ComponentRef<platform::UIGrid> mp_Grid;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  // A fresh copy of `original` under the grid, active, with local scale 1.
  platform::GameObject* makeCell(const platform::GameObject& original) const;
  // The empty cells that start a pack's row; the middle one carries the pack's banner.
  void addBannerRow(int fillers, ShopItem* pack) const;
  void refreshLabels(int completed, int total) const;
  void askForReview();
  void refreshNewMarks() const;

  platform::FreshOnCopy<platform::Tween> fade_;
  platform::FreshOnCopy<std::shared_ptr<const platform::SceneLoad>> load_;

  static SceneStage* pInstance;
};
