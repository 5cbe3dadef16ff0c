// The play scene's controller: the player's press, drag and release of the piece, and the fit.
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
using platform::Vec3;

// --- drag and fit ------------------------------------------------------------------------------------

bool SceneGame::overUI(Vec3 screen) const { return VelUtility::isUIObject(mp_UICamera.get(), screen); }

// Turns raw input into the press, drag and release calls below. Android reads the first finger
// only, other platforms the left mouse button. Points over the UI are not passed on, so using a
// button does not move the piece.
void SceneGame::Update_Touch() {
  if (platform::Application::platformName() == "Android") {
    if (platform::Input::touchCount() == 0) return;
    const platform::Touch touch = platform::Input::getTouch(0);
    const Vec3 at{touch.position.x, touch.position.y, 0.0F};
    switch (touch.phase) {
      case platform::TouchPhase::Began:
        if (!overUI(at)) btn_backpress(nullptr, true);
        // Stored even when the press is over the UI, so the next drag step is measured from this
        // point and not from an earlier touch.
        mvec_OldMouse = at;
        break;
      case platform::TouchPhase::Ended:
      case platform::TouchPhase::Canceled:
        if (!overUI(at)) btn_backpress(nullptr, false);
        break;
      case platform::TouchPhase::Moved:
      case platform::TouchPhase::Stationary:
        if (!overUI(at)) btn_backdrag(nullptr, {at.x - mvec_OldMouse.x, at.y - mvec_OldMouse.y});
        // Also follows the finger while it is over the UI. If it goes from x 100 to 180 across a
        // button and then to 190 outside it, the piece moves by 10 pixels and not by 90.
        mvec_OldMouse = at;
        break;
    }
    return;
  }
  // The frame of the press only records the start point; dragging begins with the next frame the
  // button is held. The release is tested on its own, so a press and release reported in one frame
  // are both handled.
  const Vec3 mouse = platform::Input::mousePosition();
  if (platform::Input::getMouseButtonDown(0)) {
    if (!mbln_TouchState) {
      if (!overUI(mouse)) btn_backpress(nullptr, true);
      mvec_OldMouse = mouse;
    }
  } else if (platform::Input::getMouseButton(0)) {
    if (!overUI(mouse)) btn_backdrag(nullptr, {mouse.x - mvec_OldMouse.x, mouse.y - mvec_OldMouse.y});
    mvec_OldMouse = mouse;
  }
  if (platform::Input::getMouseButtonUp(0)) {
    if (!overUI(mouse)) btn_backpress(nullptr, false);
  }
}

void SceneGame::btn_backpress(GameObject* /*go*/, bool blnPress) {
  // Set ahead of the state and pause checks, so a release ends the drag even when no fit may be
  // judged.
  mbln_TouchState = blnPress;
  if (blnPress) {
    playEffect("PLAY_TOUCHSTART", 0.0F);
    return;
  }
  if (m_State != GAMESTATE::PLAY || mbln_Pause) return;
  GameObject* fore = piece();
  if (fore == nullptr) return;
  const Vec3 at = fore->localPosition();
  // The piece's home is its local origin, so the length of its local position is its distance from
  // the fit. With a snap distance of 10, an offset of (6, 8) is exactly 10 and fails, while (6, 7)
  // is about 9.2 and fits.
  const float distance = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
  if (distance < static_cast<float>(mn_SnapDistance)) {
    fore->setLocalPosition({0.0F, 0.0F, 0.0F});
    // The piece's entrance and the progress move end now, running their completion actions,
    // before the completion effect starts its own tweens.
    platform::Tweens::completeAll();
    setState(GAMESTATE::COMPLETE_EFFECT);
    playEffect("PLAY_SUCCESS", 0.0F);
    showSnapSparkle();
  } else {
    playEffect("PLAY_FAIL", 0.0F);
  }
}

void SceneGame::showSnapSparkle() {
  const GameObject* original = mp_SnapSparkle.get();
  const SpriteMaker* picture = mp_SpriteMaker.get();
  if (original == nullptr || picture == nullptr) return;
  // The copy is placed and scaled before it is activated, so it does not appear with the
  // original's position or size.
  GameObject* sparkle = GameObject::instantiate(*original);
  auto* renderer = sparkle->getComponent<platform::SpriteRenderer>();
  // Sized to the picture (the sprite is 1 world unit per texel at scale 1), just in front of it.
  const float size = static_cast<float>(std::max(picture->getWidth(), picture->getHeight()));
  const float texels = renderer != nullptr && renderer->sprite() ? renderer->sprite()->size().x : 1.0F;
  // For a picture 500 units on its larger side and a sprite 100 texels wide, the scale starts at
  // 1.1 * 500 / 100 = 5.5 and grows to 6.875. Without a sprite the divisor falls back to 1.
  const float start = kSparkleStartScale * size / texels;
  Vec3 at = picture->gameObject().position();
  sparkle->setPosition({at.x, at.y, at.z - 1.0F});
  sparkle->setLocalScale({start, start, 1.0F});
  sparkle->setActive(true);
  platform::Tweens::scaleLocal(*sparkle, {start * kSparkleGrowth, start * kSparkleGrowth, 1.0F}, kSparkleSeconds);
  if (renderer == nullptr) return;
  // The fade holds a reference that can be tested, not a plain pointer, because the copy may be
  // removed while the tween still runs.
  platform::ComponentRef<platform::SpriteRenderer> ref = sparkle->getComponentRef<platform::SpriteRenderer>();
  platform::Tweens::fromTo(sparkle, 1.0F, 0.0F, kSparkleSeconds, [ref](float alpha) {
    if (!ref) return;
    platform::Color c = ref->color();
    // Only the alpha is replaced; the sparkle keeps its own tint.
    c.a = alpha;
    ref->setColor(c);
  });
}

void SceneGame::btn_backdrag(GameObject* /*go*/, platform::Vec2 delta) {
  // Needs a press that btn_backpress has accepted, so a drag that begins over the UI does not pick
  // the piece up by itself.
  if (!mbln_TouchState || m_State != GAMESTATE::PLAY || mbln_Pause) return;
  GameObject* fore = piece();
  platform::Camera* camera = mp_MainCamera.get();
  SpriteMaker* picture = mp_SpriteMaker.get();
  if (fore == nullptr || camera == nullptr || picture == nullptr) return;
  // Converting both the screen origin and the delta and subtracting cancels the camera's position
  // and leaves just the movement in world units. At 2 world units per pixel, a drag of 5 pixels
  // moves the piece by 10.
  const Vec3 from = camera->screenToWorldPoint({0.0F, 0.0F, 0.0F});
  const Vec3 to = camera->screenToWorldPoint({delta.x, delta.y, 0.0F});
  Vec3 p = fore->localPosition();
  p.x += to.x - from.x;
  p.y += to.y - from.y;
  const float boxX = kDragBox * static_cast<float>(picture->getWidth());
  const float boxY = kDragBox * static_cast<float>(picture->getHeight());
  // A picture 400 wide lets the piece go 280 units to either side of home. Movement beyond the box
  // is dropped, not stored, so the piece follows at once when the drag turns back.
  p.x = std::clamp(p.x, -boxX, boxX);
  p.y = std::clamp(p.y, -boxY, boxY);
  fore->setLocalPosition(p);
}
