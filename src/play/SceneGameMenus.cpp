// The play scene's controller: the hint chain (an advert, then the piece blinking at home), the
// settings panel (music, sound, snap distance, restart, exit) and the clear panel (saving the
// finished picture, leaving).
#include "play/SceneGame.h"
#include "play/SceneGameParts.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "data/DataLoader.h"
#include "data/GameData.h"
#include "data/SnapSetting.h"
#include "data/StageItem.h"
#include "online/VelAdManager.h"
#include "picture/SpriteMaker.h"
#include "picture/SpriteOnlyOneColor.h"
#include "play/FinishedPicture.h"
#include "play/PieceView.h"
#include "platform/app/Application.h"
#include "platform/app/Input.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Resources.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Screen.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITweener.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "screens/PopupManager.h"
#include "screens/SceneStage.h"
#include "screens/UIManager.h"
#include "screens/UI_Tutorial.h"
#include "sound/SoundManager.h"
#include "util/VelLocal.h"
#include "util/VelUtility.h"

using platform::GameObject;
using scene_game::kTutorialHeader;
using scene_game::popup;
using scene_game::ui;

namespace {

constexpr const char* kHintHeader = "힌트";
constexpr const char* kStageSceneName = "SceneStage";

}  // namespace

// --- hint -------------------------------------------------------------------------------------------------

void SceneGame::BTN_INGAME_Hint() {
  // First link of the hint chain: question, advert, message, blinking piece. The question is asked
  // only when a rewarded advert can be selected; otherwise the player is told that none is ready.
  VelAdManager* ads = VelAdManager::getInstance();
  if (ads != nullptr && ads->Select_Rewarded()) {
    // Follow-ups are passed as text, so the compiler does not notice when a method is renamed and
    // its string is not. The same holds for the other commands in this chain and for those given
    // to hideUI.
    popup(POPUPTYPE::YESNO, kHintHeader, "짧은 영상을 시청하고, 힌트를 보겠습니까?", &gameObject(), "BTN_INGAME_Hint_Do");
  } else {
    popup(POPUPTYPE::OK, kHintHeader, "영상이 아직 준비되지 않았습니다.", nullptr, "");
  }
}

void SceneGame::BTN_INGAME_Hint_Do() {
  VelAdManager* ads = VelAdManager::getInstance();
  // State and advert are checked again because both may have changed while the question was open.
  if (m_State != GAMESTATE::PLAY || ads == nullptr || !ads->Select_Rewarded()) return;
  // The advert reports back through one of two commands: the first leads on to the hint, the
  // second tells the player that playback failed.
  ads->Show_Rewarded(&gameObject(), "BTN_INGAME_Hint_Show", "BTN_INGAME_Hint_Fail");
}

void SceneGame::BTN_INGAME_Hint_Show() {
  // The blinking waits for the player's OK, so none of its time is lost while this message covers
  // the picture.
  popup(POPUPTYPE::OK, kHintHeader, "확인 버튼을 누르면, 3초동안 올바른 위치에서 깜박입니다.", &gameObject(),
        "BTN_INGAME_Hint_Show_Do");
}

void SceneGame::BTN_INGAME_Hint_Show_Do() {
  GameObject* shown = hint();
  // A hint that is already showing is left alone, and one confirmed after the piece was fitted is
  // dropped.
  if (shown == nullptr || shown->activeSelf() || m_State != GAMESTATE::PLAY) return;
  SpriteOnlyOneColor* hintPiece = mp_SpriteMakerHint.get();
  // The colour is chosen and drawn before the object is activated, so the hint does not appear
  // with the shape of an earlier piece.
  hintPiece->setOnlyColor(msv_StageCurrent.get());
  hintPiece->refresh();
  shown->setActive(true);
}

void SceneGame::BTN_INGAME_Hint_Fail() { popup(POPUPTYPE::OK, kHintHeader, "영상 재생을 실패 했습니다.", nullptr, ""); }

// --- settings panel ------------------------------------------------------------------------------------

void SceneGame::BTN_INGAME_Setting() {
  // While this is set, btn_backdrag ignores movement and btn_backpress judges no fit.
  // BTN_SETTING_Close clears it again.
  mbln_Pause = true;
  if (UIManager* manager = ui()) manager->showUI("UI_SETTING");
  // Called after the panel is shown, so that its marks and snap value match the current settings
  // each time it opens.
  cmd_Refresh_Setting();
}

void SceneGame::cmd_Refresh_Setting() {
  const GameData& data = GameData::getInstance();
  // The mark stands for "off": it is visible while the music is disabled. The sound mark below
  // works the same way.
  if (GameObject* mark = GameObject::find("UI Root/UI_SETTING/BTN_SETTING_Music/image")) mark->setActive(!data.mbln_BGM);
  if (GameObject* mark = GameObject::find("UI Root/UI_SETTING/BTN_SETTING_Sound/image")) mark->setActive(!data.mbln_Effect);
  if (GameObject* value = GameObject::find("UI Root/UI_SETTING/BTN_SETTING_Snap/value/Label")) {
    if (auto* label = value->getComponent<platform::UILabel>()) label->setText(std::to_string(mn_SnapDistance));
  }
}

void SceneGame::BTN_SETTING_Music() {
  GameData& data = GameData::getInstance();
  // The new value is saved and then applied, and the panel is redrawn last so that its mark shows
  // the new state.
  data.mbln_BGM = !data.mbln_BGM;
  data.save();
  data.applySetting();
  cmd_Refresh_Setting();
}

void SceneGame::BTN_SETTING_Sound() {
  GameData& data = GameData::getInstance();
  data.mbln_Effect = !data.mbln_Effect;
  data.save();
  data.applySetting();
  cmd_Refresh_Setting();
}

void SceneGame::BTN_SETTING_Snap() {
  // The member takes the value that set returns, not the one requested. btn_backpress reads it at
  // every release, so the new distance counts from the next one, without restarting the stage.
  mn_SnapDistance = SnapSetting::set(SnapSetting::next(mn_SnapDistance));
  cmd_Refresh_Setting();
}

void SceneGame::BTN_SETTING_Close() {
  if (UIManager* manager = ui()) manager->hideUI("UI_SETTING");
  mbln_Pause = false;
}

void SceneGame::BTN_SETTING_Restart() {
  if (UIManager* manager = ui()) {
    // The restart is handed to hideUI as its follow-up command. Without a UI manager nobody would
    // send that command, so the other branch calls the method directly. Leaving through
    // BTN_SETTING_Exit follows the same pattern.
    manager->hideUI("UI_SETTING", &gameObject(), "BTN_SETTING_Restart_Complete");
  } else {
    BTN_SETTING_Restart_Complete();
  }
}

void SceneGame::BTN_SETTING_Restart_Complete() { Ready(); }

void SceneGame::BTN_SETTING_Exit() {
  // The tutorial cannot be left from here. The early return comes before hideUI, so the settings
  // panel stays open behind the message.
  if (GameData::getInstance().mbln_Tutorial) {
    popup(POPUPTYPE::OK, kTutorialHeader, "튜토리얼 스테이지를 취소하고 나갈 수 없습니다.", nullptr, "");
    return;
  }
  if (UIManager* manager = ui()) {
    manager->hideUI("UI_SETTING", &gameObject(), "BTN_SETTING_Exit_Complete");
  } else {
    BTN_SETTING_Exit_Complete();
  }
}

void SceneGame::BTN_SETTING_Exit_Complete() { leaveStage(); }

// --- clear panel ----------------------------------------------------------------------------------------

void SceneGame::BTN_GAMECLEAR_Exit() {
  GameData& data = GameData::getInstance();
  // Copied first, because the flag is cleared just below and the last line of this method still
  // needs to know which kind of stage was finished.
  const bool tutorial = data.mbln_Tutorial;
  if (tutorial) {
    data.mbln_Tutorial = false;
    data.mbln_TutorialComplete = true;
    // The finished tutorial is saved before the scene changes.
    data.save();
  }
  if (SoundManager* sound = SoundManager::getInstance()) sound->VolumeBGM(1.0F);
  leaveStage();
  // Only an ordinary stage leads to the review check; finishing the tutorial does not.
  if (!tutorial) SceneStage::cmd_CheckReviewPage();
}

void SceneGame::BTN_GAMECLEAR_SavePicture() {
  SpriteMaker* picture = mp_SpriteMaker.get();
  if (picture == nullptr) return;
  const std::string folder = finished_picture::picturesFolder();
  finished_picture::Saved saved;
  std::string error;
  // On success `saved` names the folder and files written, and the toast shows the plain one. On
  // failure `error` holds the reason, which goes to the log, while the player is told only the
  // folder.
  if (finished_picture::save(*picture, stageName(), folder, std::time(nullptr), saved, error)) {
    platform::panels::toast(VelLocal::get("그림을 저장했습니다"), saved.folder + "/" + saved.plainFile,
                            kSavedToastSeconds);
    return;
  }
  platform::logError("finished picture: not saved in '", folder, "': ", error);
  const std::string text = GameData::noticeText("그림을 {0} 폴더에 저장하지 못했습니다. 폴더에 쓸 수 있는지 확인해 주세요.", folder);
  if (PopupManager* popups = PopupManager::getInstance()) {
    // Shown through the manager directly, since the text already contains the folder and is not a
    // fixed phrase for the shared popup helper to localise.
    popups->show(POPUPTYPE::OK, VelLocal::get("그림 저장"), text, nullptr, "", "");
  }
}

void SceneGame::cmd_BadStage_Exit() { leaveStage(); }

void SceneGame::leaveStage() { platform::SceneManager::loadScene(kStageSceneName); }
