// The progress bar.
#include "platform/ui/UIProgressBar.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Widgets.h"

namespace platform {

// Code may set the foreground too, so copies re-point it whether or not a scene file named it.
UIProgressBar::UIProgressBar() { remapOnCopy(foreground_); }

UIWidget* UIProgressBar::foreground() const {
  GameObject* holder = foreground_.get();
  return holder != nullptr ? holder->getComponent<UIWidget>() : nullptr;
}

// The width is read before apply() runs, because apply() shrinks the widget to its share. An
// object without a widget puts the full width back to -1, and apply() then does nothing.
void UIProgressBar::setForeground(GameObject* object) {
  foreground_ = ObjectRef(object);
  UIWidget* bar = foreground();
  fullWidth_ = bar != nullptr ? bar->width() : -1.0F;
  apply();
}

void UIProgressBar::setValue(float value) {
  value_ = std::clamp(value, 0.0F, 1.0F);
  apply();
}

void UIProgressBar::awake() {
  // A width already recorded by setValue() or setForeground() is kept, since by now the widget may
  // be shrunk.
  if (UIWidget* bar = foreground(); bar != nullptr && fullWidth_ < 0.0F) fullWidth_ = bar->width();
  apply();
}

void UIProgressBar::apply() {
  UIWidget* bar = foreground();
  if (bar == nullptr) return;
  // A filled sprite shows the value by its fill alone, so its width stays untouched.
  if (auto* sprite = dynamic_cast<UISprite*>(bar); sprite != nullptr && sprite->type() == UISprite::Type::Filled) {
    sprite->setFillAmount(value_);
    return;
  }
  if (fullWidth_ < 0.0F) fullWidth_ = bar->width();
  // The share is always taken from the recorded width, never the present one, so repeated calls
  // don't compound: 400 at 0.25 gives 100, then at 0.5 gives 200.
  bar->setWidth(fullWidth_ * value_);
}

void UIProgressBar::readFields(FieldReader& fields) {
  fields.read("value", value_);
  value_ = std::clamp(value_, 0.0F, 1.0F);
  fields.readRef("foreground", foreground_);
}

}  // namespace platform
