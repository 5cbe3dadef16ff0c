// The clear panel's caption fade, restarted from alpha 0 whenever the panel is enabled.
#include "play/UI_GameClear.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UITweener.h"
#include "platform/ui/Widgets.h"

void UI_GameClear::onEnable() {
  platform::GameObject* caption = gameObject().findInChildren("lblClear");
  if (caption == nullptr) return;
  if (auto* widget = caption->getComponent<platform::UIWidget>()) widget->setAlpha(0.0F);
  if (auto* fade = caption->getComponent<platform::UITweenAlpha>()) {
    fade->resetToBeginning();
    fade->playForward();
  }
}
