// The UI gallery's driver and the kit's component registration.
#include "platform/ui/Gallery.h"

#include <cmath>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/DrawPass.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITweener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scroll.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"

namespace platform {

// Binds the scene objects by reference and reads the plain settings; start uses the grid, template
// and button references once, while update looks up the bar and label afresh each frame. The
// period divides the elapsed time in update, so a value of zero or less is reported here.
void UiGalleryDemo::readFields(FieldReader& fields) {
  fields.readRef("grid", grid_);
  fields.readRef("cellTemplate", cellTemplate_);
  fields.readRef("progressBar", progressBar_);
  fields.readRef("percentLabel", percentLabel_);
  fields.readRef("hoverButton", hoverButton_);
  fields.readRef("pressedButton", pressedButton_);
  fields.read("cellCount", cellCount);
  fields.read("progressPeriod", progressPeriod);
  if (progressPeriod <= 0.0F) fields.error("progressPeriod", "must be above 0 seconds");
}

void UiGalleryDemo::start() {
  GameObject* grid = grid_.get();
  const GameObject* cell = cellTemplate_.get();
  // The grid is filled only when both it and the template resolve; the buttons below are handled
  // either way.
  if (grid != nullptr && cell != nullptr) {
    for (int i = 0; i < cellCount; ++i) {
      GameObject* made = GameObject::instantiate(*cell, grid);
      made->setName("Cell " + std::to_string(i + 1));
      if (GameObject* label = made->findChild("Label")) {
        if (auto* text = label->getComponent<UILabel>()) text->setText(std::to_string(i + 1));
      }
      // Activation has to come before the reposition below, because a grid with hideInactive on
      // gives no place to an inactive child.
      made->setActive(true);
    }
    // The grid's own start may already have laid out its children, so the new cells need a further
    // pass.
    if (auto* layout = grid->getComponent<UIGrid>()) layout->reposition();
  }
  // Immediate, so the state's colour is there at once without a tween.
  if (GameObject* button = hoverButton_.get()) {
    if (auto* b = button->getComponent<UIButton>()) b->SetState(UIButtonState::Hover, true);
  }
  if (GameObject* button = pressedButton_.get()) {
    if (auto* b = button->getComponent<UIButton>()) b->SetState(UIButtonState::Pressed, true);
  }
}

void UiGalleryDemo::update() {
  // The remainder keeps the time below one period and carries the overshoot into the next round:
  // with a period of 4, 3.9 s plus a 0.2 s frame gives 0.1 s, a value of 0.025 and the text "2%".
  elapsed_ = std::fmod(elapsed_ + Time::deltaTime(), progressPeriod);
  float value = elapsed_ / progressPeriod;
  if (GameObject* bar = progressBar_.get()) {
    if (auto* progress = bar->getComponent<UIProgressBar>()) progress->setValue(value);
  }
  int percent = static_cast<int>(value * 100.0F);
  // The bar has already moved by now; only the label waits for a new whole percent. The starting
  // value of -1 matches no percent, so the first frame writes its text too.
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  if (GameObject* label = percentLabel_.get()) {
    if (auto* text = label->getComponent<UILabel>()) text->setText(std::to_string(percent) + "%");
  }
}

void registerUiComponents() {
  ComponentRegistry::add<UIRoot>("UIRoot");
  ComponentRegistry::add<UIPanel>("UIPanel");
  ComponentRegistry::add<UIWidget>("UIWidget");
  ComponentRegistry::add<UISprite>("UISprite");
  ComponentRegistry::add<UILabel>("UILabel");
  ComponentRegistry::add<UIButton>("UIButton");
  ComponentRegistry::add<UIBoxCollider>("UIBoxCollider");
  ComponentRegistry::add<UIScrollView>("UIScrollView");
  ComponentRegistry::add<UIDragScrollView>("UIDragScrollView");
  ComponentRegistry::add<UIGrid>("UIGrid");
  ComponentRegistry::add<UIProgressBar>("UIProgressBar");
  ComponentRegistry::add<UITweenAlpha>("UITweenAlpha");
  ComponentRegistry::add<UITweenColor>("UITweenColor");
  ComponentRegistry::add<UIAnchor>("UIAnchor");
  ComponentRegistry::add<UiGalleryDemo>("UiGalleryDemo");
  setUiPass(UIRoot::drawAll);
}

}  // namespace platform
