// The game's two button variants over the UI kit's button: VelButton swells while pressed;
// VelButton2, the common button, runs the scene controller's operation named like its object.
#pragma once

#include "platform/engine/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/FreshOnCopy.h"

class VelButton : public platform::UIButton {
 public:
  static constexpr float kPressedScale = 1.15F;
  static constexpr float kPressSeconds = 0.2F;
  static constexpr float kReleaseSeconds = 0.1F;

  VelButton() = default;
  VelButton(const VelButton& other) = default;

  // The kit's colour change, then the scale: up to 1.15 while pressed, back to 1 when normal or
  // disabled; a scale tween still running is completed first.
  void SetState(platform::UIButtonState state, bool immediate) override;
  // Takes the button's present colour as its normal colour again.
  void ResetColor() { initColors(); }

  // The running scale tween (empty when none).
  platform::FreshOnCopy<platform::Tween> mp_ButtonTweener;
};
