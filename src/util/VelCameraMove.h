// VelcameraMove: pans the main camera by dragging one finger (and, on a developer's machine, the
// mouse), so the scene follows the pointer.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class VelcameraMove : public platform::Component {
 public:
  platform::Vec3 m_mouseOldPosition;  // pixels, while the mouse drags

 protected:
  void update() override;
};
