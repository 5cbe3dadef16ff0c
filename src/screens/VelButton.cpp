// The pressed-scale button, the common button, the debug-only marker and the localised caption.
#include "screens/VelButton.h"

#include "data/GameData.h"
#include "platform/app/Application.h"
#include "platform/engine/Commands.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"
#include "screens/VelButton2.h"
#include "screens/VelDebugObject.h"
#include "screens/VelLocalLabel.h"
#include "sound/SoundManager.h"
#include "util/VelLocal.h"

// Drives press feedback and the default click, and settles debug markers and captions as their
// objects awake. SetState completes any running scale tween before starting another, so two never
// pull on the same scale. Hover starts none, but still ends the running one.
void VelButton::SetState(platform::UIButtonState state, bool immediate) {
  UIButton::SetState(state, immediate);
  platform::Tween& running = mp_ButtonTweener.value;
  if (running.isActive()) running.complete();
  float scale = 0.0F;
  float seconds = 0.0F;
  platform::Ease ease = platform::Ease::InQuad;
  switch (state) {
    case platform::UIButtonState::Normal:
    case platform::UIButtonState::Disabled:
      scale = 1.0F;
      seconds = kReleaseSeconds;
      break;
    case platform::UIButtonState::Pressed:
      scale = kPressedScale;
      seconds = kPressSeconds;
      ease = platform::Ease::OutQuad;
      break;
    case platform::UIButtonState::Hover:
      return;
  }
  running = platform::Tweens::scaleLocal(gameObject(), {scale, scale, scale}, seconds).setEase(ease);
}

VelButton2::VelButton2() { answer("cmd_CommonButtonClick", &VelButton2::cmd_CommonButtonClick); }

void VelButton2::start() {
  // Only a button without handlers gets the common click; one with its own skips the sound and the
  // command below.
  if (clickHandlers().empty()) setClick(platform::UIEventHandler::command(&gameObject(), "cmd_CommonButtonClick"));
}

void VelButton2::cmd_CommonButtonClick() {
  // A fade or effect still running finishes now and reports, before the button's own operation.
  platform::Tweens::completeAll();
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayButton();
  // The object's name is the command, so renaming the object changes what the button runs.
  platform::deliverQuiet(platform::GameObject::find("Main Camera"), gameObject().name());
}

// Either condition alone is enough.
bool VelDebugObject::debugOn() { return GameData::mbln_Debug || platform::Application::isDevelopmentHost(); }

void VelDebugObject::awake() {
  if (!debugOn()) gameObject().setActive(false);
}

void VelLocalLabel::awake() {
  // The label's own text is the lookup key and is overwritten by the result.
  if (auto* label = gameObject().getComponent<platform::UILabel>()) label->setText(VelLocal::get(label->text()));
}
