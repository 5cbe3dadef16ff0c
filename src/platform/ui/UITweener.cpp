// The UI tweens.
#include "platform/ui/UITweener.h"

#include <cmath>

#include "platform/base/Log.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Widgets.h"

namespace platform {

// --- UITweener ----------------------------------------------------------------------------------

void UITweener::setFactor(float factor) {
  // The stored factor is the linear one and only the applied value is eased, so play() can measure
  // the remaining way from it.
  factor_ = factor;
  applyFactor(applyEase(ease, factor));
}

void UITweener::resetToBeginning() {
  // The running tween is killed first, or its next step would overwrite the reset.
  tween_.value.kill();
  setFactor(0.0F);
}

void UITweener::stop() { tween_.value.kill(); }

void UITweener::playForward() { play(true); }
void UITweener::playReverse() { play(false); }

void UITweener::play(bool forward) {
  tween_.value.kill();
  float end = forward ? 1.0F : 0.0F;
  // Only the remaining way is played, at the same speed. With a duration of 2 and the factor at
  // 0.25, forward takes 0.75 * 2 = 1.5 and reverse takes 0.5.
  float span = std::fabs(end - factor_);
  if (duration <= 0.0F) {
    // Nothing to animate: jump to the end once (repeating styles would never let go).
    setFactor(end);
    runEventHandlers(onFinished_);
    return;
  }
  // Already at the end: the finish runs at once, without the delay.
  if (span <= 0.0F) {
    reachedEnd(forward);
    return;
  }
  // The factor moves linearly; the ease is applied to the value in setFactor.
  ComponentRef<UITweener> self(objectRef(), this);
  // The callbacks hold a checked reference instead of `this`, so they do nothing once the
  // component is gone.
  tween_.value = Tweens::to(
                     &gameObject(), [self] { return self ? self->factor_ : 0.0F; },
                     [self](float f) {
                       if (self) self->setFactor(f);
                     },
                     end, duration * span)
                     .setDelay(delay)
                     .setEase(Ease::Linear)
                     .onComplete([self, forward] {
                       if (self) self->reachedEnd(forward);
                     });
}

void UITweener::reachedEnd(bool forward) {
  // The handlers run at the end of every pass, before the next one starts, so a repeating tween
  // calls them again and again.
  runEventHandlers(onFinished_);
  switch (style) {
    case Style::Once: break;
    case Style::Loop:
      // The rewind must come before play(): with the factor still at the end the span would be
      // zero, and play() and this method would call each other without end.
      setFactor(forward ? 0.0F : 1.0F);
      play(forward);
      break;
    // No rewind is needed, since turning round leaves a full span of 1.
    case Style::PingPong: play(!forward); break;
  }
}

void UITweener::onEnable() {
  if (!playOnEnable) return;
  // The start value is applied at once, so it already shows while the delay runs.
  resetToBeginning();
  playForward();
}

// The factor is kept, so a later play() without a reset goes on from there.
void UITweener::onDisable() { tween_.value.kill(); }

void UITweener::readFields(FieldReader& fields) {
  fields.read("duration", duration);
  fields.read("delay", delay);
  fields.read("playOnEnable", playOnEnable);
  // An absent field leaves the present style, and an unknown name is reported and leaves it too.
  if (fields.has("style")) {
    std::string name;
    fields.read("style", name);
    if (name == "once") {
      style = Style::Once;
    } else if (name == "loop") {
      style = Style::Loop;
    } else if (name == "pingPong") {
      style = Style::PingPong;
    } else {
      fields.error("style", concat("expected \"once\", \"loop\" or \"pingPong\", not \"", name, "\""));
    }
  }
  if (fields.has("ease")) {
    std::string name;
    fields.read("ease", name);
    if (std::optional<Ease> found = easeByName(name)) {
      ease = *found;
    } else {
      fields.error("ease", concat("no ease named \"", name, "\""));
    }
  }
  readEventHandlers(fields, "onFinished", onFinished_);
  if (duration < 0.0F) fields.error("duration", "must not be negative");
}

// --- UITweenAlpha, UITweenColor -----------------------------------------------------------------

void UITweenAlpha::applyFactor(float factor) {
  float alpha = lerp(from, to, factor);
  // The panel comes first: on an object with both, only the panel's alpha changes.
  if (auto* panel = gameObject().getComponent<UIPanel>()) {
    panel->setAlpha(alpha);
  } else if (auto* widget = gameObject().getComponent<UIWidget>()) {
    widget->setAlpha(alpha);
  }
}

void UITweenAlpha::readFields(FieldReader& fields) {
  UITweener::readFields(fields);
  fields.read("from", from);
  fields.read("to", to);
}

void UITweenColor::applyFactor(float factor) {
  // Without a widget the tween still runs and finishes, but changes no colour.
  if (auto* widget = gameObject().getComponent<UIWidget>()) widget->setColor(lerp(from, to, factor));
}

void UITweenColor::readFields(FieldReader& fields) {
  UITweener::readFields(fields);
  fields.read("from", from);
  fields.read("to", to);
}

}  // namespace platform
