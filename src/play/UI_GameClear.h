// The clear panel: each time it opens, its caption "lblClear" fades in from nothing.
#pragma once

#include "platform/engine/Component.h"

class UI_GameClear : public platform::Component {
 protected:
  void onEnable() override;
};
