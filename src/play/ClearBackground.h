// The clear background of the play scene: a rainbow that fades in over two seconds each time the
// background is shown.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"

namespace platform {
class PlasmaRainbowEffect;
}

class ClearBackground : public platform::Component {
 public:
  static constexpr float kFadeSeconds = 2.0F;

  ClearBackground() = default;
  ClearBackground(const ClearBackground& other) : platform::Component(other) {}

  platform::ComponentRef<platform::PlasmaRainbowEffect> mp_Effector;

 protected:
  void awake() override;
  void onEnable() override;
};
