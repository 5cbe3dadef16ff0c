// The play scene's controller: debug aids (the stage and colour readout, finish the stage with
// its thumbnail, step a colour on or back, fit the piece at once). They work in --debug runs.
#include "play/SceneGame.h"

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

// --- debug aids ---------------------------------------------------------------------------------------

void SceneGame::cmd_Refresh_DebugInfo() {
  // Without the debug flag the label keeps whatever text it has. The methods below can therefore
  // call this after a step without testing the flag themselves.
  if (!GameData::mbln_Debug) return;
  GameObject* holder = GameObject::find("UI Root/UI_INGAME/LBL_INGAME_INFO");
  platform::UILabel* label = holder != nullptr ? holder->getComponent<platform::UILabel>() : nullptr;
  SpriteOnlyOneColor* fore = mp_SpriteMakerFore.get();
  if (label == nullptr || fore == nullptr) return;
  const std::int32_t n = msv_StageCurrent.get();
  const platform::Color c = fore->getOnlyColor(n);
  // Channels run from 0 to 1 and are cut, not rounded, to whole numbers out of 255, so 0.5 gives
  // 127.5 and is printed as 127.
  label->setText(platform::concat("단계 ", n, "/", msv_StageMax.get(), "\n컬러", fore->getOnlyColorIndex(n), "-",
                                  static_cast<int>(c.r * 255.0F), ",", static_cast<int>(c.g * 255.0F), ",",
                                  static_cast<int>(c.b * 255.0F)));
}

void SceneGame::BTN_INGAME_DEBUG_Clear() {
  SpriteMaker* picture = mp_SpriteMaker.get();
  GameData& data = GameData::getInstance();
  if (picture == nullptr) return;
  // The whole picture gets its colours before the thumbnail is taken, because getImageBytes is
  // called on this same picture.
  picture->setCurrentColorTableComplete();
  const std::int32_t w = picture->getWidth();
  const std::int32_t h = picture->getHeight();
  platform::Bytes png;
  if (w > 0 && h > 0) {
    // The thumbnail keeps the picture's proportions at kThumbnailHeight pixels high.
    const float perPixel = static_cast<float>(h) / static_cast<float>(kThumbnailHeight);
    // A picture of 1024 x 512 has perPixel 2 and gives a 512 x 256 thumbnail. One lower than
    // kThumbnailHeight is enlarged: 100 x 128 has perPixel 0.5 and gives 200 x 256.
    png = picture->getImageBytes(static_cast<std::int32_t>(static_cast<float>(w) / perPixel), kThumbnailHeight);
  }
  storeCompletion();
  // An empty png means the picture had no size or yielded no bytes; no thumbnail is written then,
  // but the stage still moves on to the clear panel.
  if (!data.mbln_Tutorial && data.mp_WorkStage != nullptr && !png.empty()) {
    DataLoader::BinarySave(data.mp_WorkStage->mstr_ThumbComplete, png);
  }
  setState(GAMESTATE::GAMECLEAR);
}

void SceneGame::BTN_INGAME_DEBUG_Pass() {
  SpriteMaker* picture = mp_SpriteMaker.get();
  const std::int32_t k = msv_StageCurrent.get();
  // The index is checked against the colour list itself, since it is used to read from that list
  // just below.
  if (picture == nullptr || k >= static_cast<std::int32_t>(mlst_StageColors.size())) return;
  picture->setStageCurrentColor(k, mlst_StageColors[static_cast<std::size_t>(k)]);
  picture->refresh();
  // The index stops at the last colour. With 5 colours, index 3 moves on to 4, while at 4 the
  // colour is filled in but neither the index nor the state changes.
  if (k + 1 < msv_StageMax.get()) {
    msv_StageCurrent.add(1);
    cmd_RefreshProgress();
    if (SpriteOnlyOneColor* fore = mp_SpriteMakerFore.get()) {
      // The dragged piece must show the same index as msv_StageCurrent, so it is redrawn after the
      // step.
      fore->setOnlyColor(msv_StageCurrent.get());
      fore->refresh();
    }
    cmd_Refresh_DebugInfo();
  }
}

void SceneGame::BTN_INGAME_DEBUG_Prev() {
  if (msv_StageCurrent.get() <= 0) return;
  // The index goes back before anything is redrawn, so the colour wiped below is the one being
  // returned to. From 3 it becomes 2, the piece shows colour 2 again and area 2 of the picture
  // turns uncoloured.
  msv_StageCurrent.add(-1);
  cmd_RefreshProgress();
  if (SpriteOnlyOneColor* fore = mp_SpriteMakerFore.get()) {
    fore->setOnlyColor(msv_StageCurrent.get());
    fore->refresh();
  }
  cmd_Refresh_DebugInfo();
  if (SpriteMaker* picture = mp_SpriteMaker.get()) {
    picture->setStageCurrentColor(msv_StageCurrent.get(), kUncoloured);
    picture->refresh();
  }
}

void SceneGame::BTN_INGAME_DEBUG_Pass_Old() {
  // The piece goes home in every state, but only an unpaused PLAY state counts it as a fit. It
  // enters COMPLETE directly, without the COMPLETE_EFFECT state and the sparkle that a fitting
  // release in btn_backpress brings.
  if (GameObject* fore = piece()) fore->setLocalPosition({0.0F, 0.0F, 0.0F});
  if (m_State == GAMESTATE::PLAY && !mbln_Pause) setState(GAMESTATE::COMPLETE);
}
