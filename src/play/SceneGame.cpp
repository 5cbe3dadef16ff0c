// The play scene's controller: stage start, the state machine from the first piece to the clear
// panel and the progress bar. Drag and fit are in SceneGameInput.cpp, the hint and the settings
// and clear panels in SceneGameMenus.cpp, the debug aids in SceneGameDebug.cpp.
#include "play/SceneGame.h"
#include "play/SceneGameParts.h"

#include <cmath>
#include <cstdio>

#include "data/DataLoader.h"
#include "data/GameData.h"
#include "data/SnapSetting.h"
#include "data/StageItem.h"
#include "online/VelAdManager.h"
#include "picture/SpriteMaker.h"
#include "picture/SpriteOnlyOneColor.h"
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
using platform::Vec3;
using scene_game::kTutorialHeader;
using scene_game::popup;
using scene_game::ui;

// Set in awake() and cleared in onDestroy(), so it is null while no play scene is up.
SceneGame* SceneGame::pInstance = nullptr;

namespace scene_game {

UIManager* ui() { return UIManager::getInstance(); }

// `header` and `content` go through VelLocal as lookup texts, so the Korean strings passed by
// callers double as keys and have to match the language data. `yes` is the name of a command
// answered by `receiver`. Without a PopupManager the call just logs, and that command is not sent.
void popup(POPUPTYPE type, const char* header, const char* content, GameObject* receiver, const std::string& yes) {
  PopupManager* popups = PopupManager::getInstance();
  if (popups == nullptr) {
    platform::logError("SceneGame: no PopupManager in the scene for the popup \"", content, "\"");
    return;
  }
  popups->show(type, VelLocal::get(header), VelLocal::get(content), receiver, yes, "");
}

}  // namespace scene_game

// Ties command names to methods for callers that know only the string. Two of them are passed on
// below: "cmd_Complete_Effect_Next" to the piece's completion effect and "cmd_BadStage_Exit" to
// the error popup. A changed string has to change at its senders too.
SceneGame::SceneGame() {
  answer("cmd_InEffectComplete", &SceneGame::cmd_InEffectComplete);
  answer("cmd_Complete_Effect_Next", &SceneGame::cmd_Complete_Effect_Next);
  answer("BTN_INGAME_Hint", &SceneGame::BTN_INGAME_Hint);
  answer("BTN_INGAME_Hint_Do", &SceneGame::BTN_INGAME_Hint_Do);
  answer("BTN_INGAME_Hint_Show", &SceneGame::BTN_INGAME_Hint_Show);
  answer("BTN_INGAME_Hint_Show_Do", &SceneGame::BTN_INGAME_Hint_Show_Do);
  answer("BTN_INGAME_Hint_Fail", &SceneGame::BTN_INGAME_Hint_Fail);
  answer("BTN_INGAME_Setting", &SceneGame::BTN_INGAME_Setting);
  answer("BTN_SETTING_Music", &SceneGame::BTN_SETTING_Music);
  answer("BTN_SETTING_Sound", &SceneGame::BTN_SETTING_Sound);
  answer("BTN_SETTING_Snap", &SceneGame::BTN_SETTING_Snap);
  answer("BTN_SETTING_Close", &SceneGame::BTN_SETTING_Close);
  answer("BTN_SETTING_Restart", &SceneGame::BTN_SETTING_Restart);
  answer("BTN_SETTING_Restart_Complete", &SceneGame::BTN_SETTING_Restart_Complete);
  answer("BTN_SETTING_Exit", &SceneGame::BTN_SETTING_Exit);
  answer("BTN_SETTING_Exit_Complete", &SceneGame::BTN_SETTING_Exit_Complete);
  answer("BTN_GAMECLEAR_Exit", &SceneGame::BTN_GAMECLEAR_Exit);
  answer("BTN_GAMECLEAR_SavePicture", &SceneGame::BTN_GAMECLEAR_SavePicture);
  answer("cmd_BadStage_Exit", &SceneGame::cmd_BadStage_Exit);
  answer("BTN_INGAME_DEBUG_Clear", &SceneGame::BTN_INGAME_DEBUG_Clear);
  answer("BTN_INGAME_DEBUG_Pass", &SceneGame::BTN_INGAME_DEBUG_Pass);
  answer("BTN_INGAME_DEBUG_Prev", &SceneGame::BTN_INGAME_DEBUG_Prev);
  answer("BTN_INGAME_DEBUG_Pass_Old", &SceneGame::BTN_INGAME_DEBUG_Pass_Old);
}

// Ready() gives up without the picture, the piece or the hint. The progress label, slider, flash
// and clear background are tested at each use here, so a scene without them still plays.
void SceneGame::readFields(platform::FieldReader& fields) {
  fields.readRef("mp_SpriteMaker", mp_SpriteMaker);
  fields.readRef("mp_SpriteMakerFore", mp_SpriteMakerFore);
  fields.readRef("mp_SpriteMakerHint", mp_SpriteMakerHint);
  fields.readRef("mp_SpriteMaker_InEffect", mp_SpriteMaker_InEffect);
  fields.readRef("mp_ClearBackground", mp_ClearBackground);
  fields.readRef("mp_lblCompletePercent", mp_lblCompletePercent);
  fields.readRef("mp_StageSlider", mp_StageSlider);
  fields.readRef("mp_TweenForeSlider", mp_TweenForeSlider);
  fields.readRef("mp_SnapSparkle", mp_SnapSparkle);
}

// --- lifecycle -------------------------------------------------------------------------------------

void SceneGame::awake() {
  pInstance = this;
  mlst_StageColors.clear();
  if (GameObject* clear = mp_ClearBackground.get()) clear->setActive(false);
  mbln_TouchState = false;
  msv_StageCurrent.set(0);
  msv_StageMax.set(0);
  // The game camera is looked up below this object, the UI camera by its full path; renaming
  // either object in the scene leaves the reference empty.
  if (GameObject* camera = gameObject().findChild("Game Camera")) {
    mp_MainCamera = camera->getComponentRef<platform::Camera>();
  }
  if (GameObject* camera = GameObject::find("UI Root/Camera")) {
    mp_UICamera = camera->getComponentRef<platform::Camera>();
  }
}

void SceneGame::start() {
  // The scene's UIManager awakes after this object (it sits under "UI Root"), so the panels are
  // set up here, before the first frame, together with the stage.
  if (UIManager* manager = ui()) {
    manager->DeactiveUIAll();
    manager->activeUI("UI_INGAME");
  }
  Ready();
}

void SceneGame::update() {
  // The window may be resized at any time; keep the picture framed and the piece in sight.
  if (platform::screenWidth() != framedWidth_ || platform::screenHeight() != framedHeight_) {
    framePicture();
    // During a drag the piece is left alone, so that it isn't moved away from the pointer. In the
    // other states it is not being offered, and displacePiece() brings it into view when it is.
    if (m_State == GAMESTATE::PLAY && !mbln_TouchState) keepPieceInView();
  }
  Update_Touch();
  // An empty queue is not enough, as a message may still be on screen; the message panel has to be
  // inactive too. The flag is dropped before the panel is shown, so the panel is opened once.
  if (clearPanelWaits_ && UI_Tutorial::strTutorialHeaders.empty()) {
    const GameObject* messages = GameObject::find("UI Root/UI_TUTORIAL");
    if (messages == nullptr || !messages->activeInHierarchy()) {
      clearPanelWaits_ = false;
      if (UIManager* manager = ui()) manager->showUI("UI_GAMECLEAR");
    }
  }
}

void SceneGame::onDestroy() {
  // Another SceneGame may already have awoken and taken over the pointer; clearing it
  // unconditionally would lose that one.
  if (pInstance == this) pInstance = nullptr;
}

// Falls back to an object named "ImageFore" when the component reference is empty, and may still
// return null.
GameObject* SceneGame::piece() const {
  SpriteOnlyOneColor* fore = mp_SpriteMakerFore.get();
  return fore != nullptr ? &fore->gameObject() : GameObject::find("ImageFore");
}

GameObject* SceneGame::hint() const {
  SpriteOnlyOneColor* shown = mp_SpriteMakerHint.get();
  return shown != nullptr ? &shown->gameObject() : nullptr;
}

void SceneGame::playEffect(const char* name, float delay) const {
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayEffect(name, delay);
}

// --- stage start -------------------------------------------------------------------------------------

std::string SceneGame::stageName() const {
  GameData& data = GameData::getInstance();
  if (data.mbln_Tutorial) return data.mstr_TutorialStage;
  return data.mp_WorkStage != nullptr ? data.mp_WorkStage->mstr_DataName : std::string();
}

// Returns the orthographic size, half the visible height in world units, at which the whole
// picture fits in the screen less the bar. `c` is the visible width. Say the free area is 1000 by
// 800 pixels, so b = 0.8. A 100 x 100 picture has a = 1, so its height decides: c = 100 / 0.8 =
// 125, and the free area is then exactly 100 units high. A 100 x 50 picture has a = 0.5, so its
// width decides and c = 100.
float SceneGame::frameSize(float width, float height, float sw, float sh) {
  const float a = height / width;
  const float b = (sh - kBarPixels) / sw;
  const float c = a > b ? height / b : width;
  return c * sh / sw * 0.5F;
}

void SceneGame::framePicture() {
  // Recorded before the early return, so update() does not try again every frame while there is no
  // picture or camera. Ready() calls this again once a picture is loaded.
  framedWidth_ = platform::screenWidth();
  framedHeight_ = platform::screenHeight();
  SpriteMaker* picture = mp_SpriteMaker.get();
  platform::Camera* camera = mp_MainCamera.get();
  if (picture == nullptr || camera == nullptr || picture->getWidth() <= 0 || picture->getHeight() <= 0) return;
  camera->setOrthographicSize(frameSize(static_cast<float>(picture->getWidth()), static_cast<float>(picture->getHeight()),
                                        static_cast<float>(framedWidth_), static_cast<float>(framedHeight_)));
}

// Sets up the stage from the beginning and also serves restarts, so everything left from an
// earlier run is reset here. On success it ends in WAIT with the appear effect running;
// cmd_InEffectComplete() then offers the first piece.
void SceneGame::Ready() {
  // A restart during the appear effect must not let the earlier appear offer a piece.
  appearTween_.value.kill();
  if (UIManager* manager = ui()) manager->activeUI("UI_INGAME");
  mbln_Pause = false;
  clearPanelWaits_ = false;
  mn_SnapDistance = SnapSetting::get();
  if (platform::UILabel* label = mp_lblCompletePercent.get()) label->setText("0%");
  if (platform::UIProgressBar* bar = mp_StageSlider.get()) bar->setValue(0.0F);
  msv_StageCurrent.set(0);
  // The effect starts at 1, and the tween below takes it down to 0 before it is switched off.
  if (platform::PixelDissolveEffect* appear = mp_SpriteMaker_InEffect.get()) {
    appear->setEnable(true);
    appear->setAmount(1.0F);
  }

  SpriteMaker* picture = mp_SpriteMaker.get();
  SpriteOnlyOneColor* hintPiece = mp_SpriteMakerHint.get();
  if (picture == nullptr || hintPiece == nullptr || mp_SpriteMakerFore.get() == nullptr) {
    platform::logError("SceneGame on '", gameObject().path(), "': the scene lacks the picture, the piece or the hint");
    return;
  }
  const std::string name = stageName();
  picture->setBackgroundColor(kUncoloured);
  picture->LoadImage(name);
  framePicture();

  hintPiece->setPicture(picture->picture());  // one read of the picture per stage, shared
  hintPiece->setOnlyColor(msv_StageCurrent.get());
  hintPiece->refresh();
  // Hint and piece both start hidden: the piece is shown when the appear effect ends, the hint
  // when it is asked for.
  hintPiece->gameObject().setActive(false);
  if (GameObject* fore = piece()) fore->setActive(false);

  // Count and colours come from the loaded picture, so this has to follow LoadImage(). The list is
  // indexed by stage step: entry k is the colour filled in when piece k is fitted.
  msv_StageMax.set(picture->getStageCount());
  mlst_StageColors.clear();
  for (std::int32_t n = 0; n < msv_StageMax.get(); ++n) mlst_StageColors.push_back(picture->getStageColor(n));
  picture->refresh();
  cmd_RefreshProgress();
  if (GameObject* clear = mp_ClearBackground.get()) clear->setActive(false);
  setState(GAMESTATE::WAIT);

  if (msv_StageMax.get() <= 0) {
    // No piece can be offered: tell the player and leave instead of waiting for ever.
    platform::logError("SceneGame: the stage picture \"Data/Image/", name,
                       "\" is missing or has no playable colour; leaving the stage");
    // The appear effect was set to 1 above and no tween will bring it down on this path, so it is
    // switched off here.
    if (platform::PixelDissolveEffect* appear = mp_SpriteMaker_InEffect.get()) appear->setEnable(false);
    popup(POPUPTYPE::OK, "에러", "스테이지 그림을 불러올 수 없습니다.", &gameObject(), "cmd_BadStage_Exit");
    return;
  }

  playEffect("GAMESTART", 0.5F);
  // The callback holds a checked reference instead of a bare `this`, so it does nothing if this
  // component is gone when the tween completes.
  auto self = platform::ComponentRef<SceneGame>(objectRef(), this);
  appearTween_.value = platform::Tweens::property(&gameObject(), mp_SpriteMaker_InEffect, &platform::PixelDissolveEffect::amount,
                                                  &platform::PixelDissolveEffect::setAmount, 0.0F, kAppearSeconds)
      .onComplete([self] {
        if (self) self->cmd_InEffectComplete();
      });

  if (GameData::getInstance().mbln_Tutorial) {
    queueTutorial({"반갑습니다. TINTARO에 오신것을 환영합니다.",
                   "TINTARO은 색이 칠해져 있지 않은 그림에 적당한 색을 입혀주는 게임이에요.",
                   "화면을 터치하고 이동해서, 반짝이는 조각을 캐릭터의 머리 모양에 맞춰 옮겨 보세요."});
  }
}

// Adds the messages in the given order and then starts showing them. update() watches the same
// queue to hold back the clear panel.
void SceneGame::queueTutorial(const std::vector<const char*>& texts) {
  for (const char* text : texts) UI_Tutorial::addTutorialMessage(VelLocal::get(kTutorialHeader), VelLocal::get(text));
  UI_Tutorial::showAll();
}

// Entered when the appear tween completes. It hands the piece the shared picture, so
// showNextPiece() later needs to change only the colour index.
void SceneGame::cmd_InEffectComplete() {
  if (platform::PixelDissolveEffect* appear = mp_SpriteMaker_InEffect.get()) appear->setEnable(false);
  SpriteOnlyOneColor* fore = mp_SpriteMakerFore.get();
  SpriteMaker* picture = mp_SpriteMaker.get();
  if (fore == nullptr || picture == nullptr) return;
  fore->setPicture(picture->picture());
  fore->setOnlyColor(0);
  fore->refresh();
  fore->setInEffect(nullptr, "");
  // Moved before it is activated, so the first piece does not show at its old position for a
  // moment.
  displacePiece();
  fore->gameObject().setActive(true);
  setState(GAMESTATE::PLAY);
  cmd_Refresh_DebugInfo();
}

// Shifts the piece by a random whole number of units on each axis, counted from where it stands.
// In debug mode it stays where it is.
void SceneGame::displacePiece() {
  GameObject* fore = piece();
  if (fore == nullptr || GameData::mbln_Debug) return;
  const auto dx = static_cast<float>(platform::randomRange(kOffsetMin, kOffsetMaxExclusive));
  const auto dy = static_cast<float>(platform::randomRange(kOffsetMin, kOffsetMaxExclusive));
  const Vec3 at = fore->localPosition();
  fore->setLocalPosition({at.x + dx, at.y + dy, at.z});
  // The offset ignores the picture's size and the screen: it may put the piece, or all of a small
  // one, off screen or under the bar, where the player could never find it.
  keepPieceInView();
}

// The area is worked out in screen pixels, with y growing upwards, and then turned into world
// units. None without a camera; without a usable bar the full screen height counts.
std::optional<platform::Rect> SceneGame::visiblePlayArea() const {
  const platform::Camera* camera = mp_MainCamera.get();
  if (camera == nullptr) return std::nullopt;
  const auto sw = static_cast<float>(platform::screenWidth());
  float top = static_cast<float>(platform::screenHeight());
  if (GameObject* bar = GameObject::find("UI Root/UI_INGAME/Bar")) {
    const auto* widget = bar->getComponent<platform::UIWidget>();
    const platform::UIRoot* root = platform::UIRoot::of(*bar);
    // The lower edge of the bar becomes the top of the area; the minimum keeps it within the
    // screen.
    if (widget != nullptr && root != nullptr) top = std::min(top, root->worldToScreen({0.0F, widget->worldRect().yMin()}).y);
  }
  // Taken from the width for both axes, so the border has the same thickness on all sides.
  const float margin = kViewMargin * sw;
  const Vec3 low = camera->screenToWorldPoint({margin, margin, 0.0F});
  const Vec3 high = camera->screenToWorldPoint({sw - margin, top - margin, 0.0F});
  return platform::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

// Moves the piece by the least distance that brings its coloured pixels into view; a piece already
// in view and inside the drag box stays put. Nothing happens when its colour has no pixels or
// there is no camera.
void SceneGame::keepPieceInView() {
  GameObject* fore = piece();
  const SpriteOnlyOneColor* shown = mp_SpriteMakerFore.get();
  const SpriteMaker* picture = mp_SpriteMaker.get();
  if (fore == nullptr || shown == nullptr || picture == nullptr) return;
  // Bounds are relative to the piece's position. In a picture 10 pixels wide, a colour in columns
  // 2 to 4 starts at 2 - 5 = -3 and is 3 wide, so at position 6 it covers 3 to 6.
  const std::optional<platform::Rect> bounds =
      piece_view::colourBounds(shown->pixels(), shown->getWidth(), shown->getHeight(), shown->onlyColor());
  std::optional<platform::Rect> area = visiblePlayArea();
  if (!bounds || !area) return;
  // The area in the piece's local space (its parent is neither scaled nor rotated).
  const Vec3 at = fore->localPosition();
  // World minus local position gives the parent's offset. With the parent at x = 50, an area
  // starting at world x = 40 starts at -10 locally.
  const Vec3 parent = fore->position() - at;
  area->x -= parent.x;
  area->y -= parent.y;
  const float boxX = kDragBox * static_cast<float>(picture->getWidth());
  const float boxY = kDragBox * static_cast<float>(picture->getHeight());
  // The box reaches boxX and boxY to either side of the parent's origin, hence a width and height
  // of twice those values.
  const platform::Vec2 kept = piece_view::keepInView({at.x, at.y}, *bounds, *area, {-boxX, -boxY, 2.0F * boxX, 2.0F * boxY});
  fore->setLocalPosition({kept.x, kept.y, at.z});
}

// --- states --------------------------------------------------------------------------------------------

void SceneGame::setState(GAMESTATE state) {
  m_State = state;
  switch (state) {
    case GAMESTATE::WAIT:
    case GAMESTATE::PLAY:
      break;
    case GAMESTATE::COMPLETE_EFFECT: {
      if (GameObject* shown = hint(); shown != nullptr && shown->activeSelf()) shown->setActive(false);
      if (SpriteOnlyOneColor* fore = mp_SpriteMakerFore.get()) {
        // The command to send at the end is registered before the effect is started. It is what
        // leads on to COMPLETE, so without it the stage would stop here.
        fore->setCompleteEffect(&gameObject(), "cmd_Complete_Effect_Next");
        fore->setOutEffect();
      }
      if (platform::Camera* camera = mp_MainCamera.get()) {
        platform::Tweens::shakePosition(camera->gameObject(), kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
      }
      break;
    }
    case GAMESTATE::COMPLETE: {
      // Read before the counter moves on: k is the piece just fitted, while everything after add()
      // is about the next one. With three colours, fitting the last has k = 2, the counter becomes
      // 3, and 3 < 3 fails, so the stage is cleared.
      const std::int32_t k = msv_StageCurrent.get();
      if (SpriteMaker* picture = mp_SpriteMaker.get(); picture != nullptr && k < static_cast<std::int32_t>(mlst_StageColors.size())) {
        picture->setStageCurrentColor(k, mlst_StageColors[static_cast<std::size_t>(k)]);
        picture->refresh();
      }
      msv_StageCurrent.add(1);
      cmd_RefreshProgress();
      if (msv_StageCurrent.get() < msv_StageMax.get()) {
        showNextPiece();
        setState(GAMESTATE::PLAY);
        // The counter is 1 just after the first piece, so this message comes once in a run of the
        // tutorial.
        if (GameData::getInstance().mbln_Tutorial && msv_StageCurrent.get() == 1) {
          queueTutorial({"잘 하셨습니다. 캐릭터의 색이 채워진걸 보셨죠? 같은 방법으로 캐릭터의 색을 모두 되찾아 주세요."});
        }
      } else {
        setState(GAMESTATE::GAMECLEAR);
      }
      break;
    }
    case GAMESTATE::GAMECLEAR: {
      if (UIManager* manager = ui()) manager->DeactiveUI("UI_INGAME");
      if (GameObject* fore = piece()) fore->setActive(false);
      if (GameObject* clear = mp_ClearBackground.get()) clear->setActive(true);
      storeCompletion();
      if (SoundManager* sound = SoundManager::getInstance()) sound->VolumeBGM(0.0F);
      playEffect("CLEAR", 0.0F);
      if (GameData::getInstance().mbln_Tutorial) {
        // The last messages come first and the clear panel after them (see update), so the two
        // never lie over each other with their two OK buttons.
        queueTutorial({"축하드립니다. 첫번째 캐릭터를 완료 했습니다.",
                       "어려울건 없죠? 다양한 캐릭터들이 있는 TINTARO을 마음껏 즐겨 보세요."});
        clearPanelWaits_ = true;
      } else if (UIManager* manager = ui()) {
        manager->showUI("UI_GAMECLEAR");
      }
      break;
    }
    case GAMESTATE::COMPLETE_WAITING:
    case GAMESTATE::GAMEOVER:
      break;
  }
}

// Reuses the piece object for the colour at the current step. The counter has to be advanced and
// checked against the maximum before this call.
void SceneGame::showNextPiece() {
  SpriteOnlyOneColor* fore = mp_SpriteMakerFore.get();
  if (fore == nullptr) return;
  fore->setOnlyColor(msv_StageCurrent.get());
  fore->refresh();
  fore->setInEffect(nullptr, "");
  displacePiece();
  cmd_Refresh_DebugInfo();
}

// Records the finished stage and saves; the tutorial, or play without a chosen stage, leaves no
// record.
void SceneGame::storeCompletion() {
  GameData& data = GameData::getInstance();
  if (data.mbln_Tutorial || data.mp_WorkStage == nullptr) return;
  // Has to come before setComplete(), which would make the test fail. The flag is raised for a
  // first completion and not for a replay; being static, it outlasts this scene.
  if (!data.mp_WorkStage->isComplete()) SceneStage::mbln_ClearEffect = true;
  data.mp_WorkStage->setComplete();
  data.save();
}

void SceneGame::cmd_Complete_Effect_Next() { setState(GAMESTATE::COMPLETE); }

// --- progress --------------------------------------------------------------------------------------------

void SceneGame::cmd_RefreshProgress() {
  platform::UIProgressBar* bar = mp_StageSlider.get();
  if (bar == nullptr) return;
  const std::int32_t max = msv_StageMax.get();
  const float target = max > 0 ? static_cast<float>(msv_StageCurrent.get()) / static_cast<float>(max) : 0.0F;
  // Stops a run still under way, so that two tweens do not pull the bar to different targets.
  progressTween_.value.kill();
  auto self = platform::ComponentRef<SceneGame>(objectRef(), this);
  progressTween_.value = platform::Tweens::property(&gameObject(), mp_StageSlider, &platform::UIProgressBar::value,
                                                    &platform::UIProgressBar::setValue, target, kProgressSeconds)
                             .onUpdate([self] {
                               if (self) self->setSliderValue();
                             });
  if (platform::UITweenColor* flash = mp_TweenForeSlider.get()) {
    // Rewound first, so the flash plays in full for each piece, even when the last one has not
    // finished.
    flash->resetToBeginning();
    flash->playForward();
  }
}

// Reads the moving bar rather than the piece counter, so the number climbs together with it. A
// value of 0.3333 is shown as "33.3%".
void SceneGame::setSliderValue() {
  platform::UILabel* label = mp_lblCompletePercent.get();
  platform::UIProgressBar* bar = mp_StageSlider.get();
  if (label == nullptr || bar == nullptr) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(bar->value() * 100.0F));
  label->setText(text);
}
