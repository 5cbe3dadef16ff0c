// Small class-wide helpers the screens share: hue-to-colour conversion and a byte clamp.
#pragma once

#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

class VelUtility {
 public:
  // The colour of hue `h` (degrees, any finite value; wrapped into 0..360), saturation `S` and
  // value `V` (0..1), alpha 1. Channels are not clamped.
  static platform::Color ChangeHSVtoRGB(double h, double S, double V);
  // `i` limited to a colour byte, 0..255.
  static int Clamp(int i);
  // Puts `trans` and every object below it on `layer`, depth first (defined in VelMathBounds.cpp).
  static void ChangeLayer(platform::GameObject* trans, int layer);
};
