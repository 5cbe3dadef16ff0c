// The hint's own animation: while its object is active it blinks for three seconds and then hides
// itself through TimeUP.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Timers.h"

class ImageHint : public platform::Component {
 public:
  // How long the hint shows, and how long each half of a blink lasts, seconds.
  static constexpr float kShowSeconds = 3.0F;
  static constexpr float kBlinkSeconds = 0.25F;

  ImageHint();
  ImageHint(const ImageHint& other);

  // Hides the hint (its own object becomes inactive).
  void TimeUP();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void setVisible(bool visible);
  platform::TimerId blink_ = 0;
  platform::TimerId end_ = 0;
  bool visible_ = true;
};
