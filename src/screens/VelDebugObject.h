// Marks a debug-only object: it is made inactive when created unless the debug switch is on.
#pragma once

#include "platform/engine/Component.h"

class VelDebugObject : public platform::Component {
 public:
  // The debug switch: GameData.mbln_Debug, or a run with the --debug setting.
  static bool debugOn();

 protected:
  void awake() override;
};
