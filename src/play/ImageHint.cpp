// The hint's blink: the sprite turns on and off every quarter second for three seconds, then the
// hint hides; timed calls are cancelled whenever the hint is hidden.
#include "play/ImageHint.h"

#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"

ImageHint::ImageHint() { answer("TimeUP", &ImageHint::TimeUP); }

ImageHint::ImageHint(const ImageHint& other) : platform::Component(other) {}

void ImageHint::TimeUP() { gameObject().setActive(false); }

void ImageHint::setVisible(bool visible) {
  visible_ = visible;
  if (auto* renderer = gameObject().getComponent<platform::SpriteRenderer>()) {
    platform::Color colour = renderer->color();
    colour.a = visible ? 1.0F : 0.0F;
    renderer->setColor(colour);
  }
}

void ImageHint::onEnable() {
  setVisible(true);
  platform::TimerOptions options;
  options.cancelOnDeactivate = true;
  blink_ = platform::Timers::every(&gameObject(), kBlinkSeconds, [this] { setVisible(!visible_); }, options);
  end_ = platform::Timers::after(&gameObject(), kShowSeconds, [this] { TimeUP(); }, options);
}

void ImageHint::onDisable() {
  platform::Timers::cancel(blink_);
  platform::Timers::cancel(end_);
  blink_ = 0;
  end_ = 0;
  setVisible(true);
}
