// The intro logo's forming tween and its sound.
#include "screens/UI_BI.h"

#include "platform/base/Log.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/GameObject.h"
#include "sound/SoundManager.h"

// Forms the logo with a single tween on the PixelDieEffect of its own object, started in awake and
// aimed at an amount of 0. The tween's start callback sets off the title sound, and its end
// callback leads to an empty handler. Both handlers are also registered as commands, so they can
// be reached by name.
UI_BI::UI_BI() {
  answer("cmd_InEffectStart", &UI_BI::cmd_InEffectStart);
  answer("cmd_InEffectComplete", &UI_BI::cmd_InEffectComplete);
}

void UI_BI::awake() {
  auto effect = gameObject().getComponentRef<platform::PixelDieEffect>();
  if (!effect) {
    platform::logError("UI_BI on '", gameObject().path(), "': the object has no PixelDieEffect");
    return;
  }
  // The callbacks hold this checked reference, not a bare pointer, so one that fires after the
  // component is gone does nothing.
  auto self = platform::ComponentRef<UI_BI>(objectRef(), this);
  forming_.value = platform::Tweens::property(&gameObject(), effect, &platform::PixelDieEffect::amount,
                                              &platform::PixelDieEffect::setAmount, 0.0F, kFormSeconds)
                       .setDelay(kDelaySeconds)
                       .onStart([self] {
                         if (self) self->cmd_InEffectStart();
                       })
                       .onComplete([self] {
                         if (self) self->cmd_InEffectComplete();
                       });
}

void UI_BI::cmd_InEffectStart() {
  // The delay counts from the start of the forming, so the sound comes 0.5 + 0.3 = 0.8 s after
  // awake.
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayEffect("TITLEIN", kSoundDelaySeconds);
}
