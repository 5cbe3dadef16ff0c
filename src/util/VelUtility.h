// Small class-wide helpers the screens share: hue-to-colour conversion and a byte clamp.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {
class Camera;
class UIButton;
}  // namespace platform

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

  // Whether the screen point `pos` (pixels, as the input's mouse position) lies over a UI hit
  // box (a UIBoxCollider on the "UI" layer) as seen through the UI camera `uicamera`: a 2D point
  // test against the boxes in canvas space. False without a camera.
  static bool isUIObject(const platform::Camera* uicamera, platform::Vec3 pos);
  // Makes "deliver `method` to `target`'s object" the button's only click handler, with `value`
  // as the command's argument when one is given. `type`, when given ("int", "string", "int64"),
  // names the kind `value` must have; a mismatch binds nothing and is logged. False when nothing
  // was bound (no button, no target, no method, or a mismatch).
  static bool AddClickEvent(platform::Component* target, platform::UIButton* btn, const std::string& method,
                            const platform::CommandArg& value = {}, std::string_view type = {});
  // Puts `trans` and every object below it on `layer`, depth first (defined in VelMathBounds.cpp).
  static void ChangeLayer(platform::GameObject* trans, int layer);
};
