// Marks a common button that the back key may press: while the button is enabled it is on the
// scene's back-key list, the newest last, so the back key closes the screen opened last.
#pragma once

#include "platform/engine/Component.h"

class UI_Backkey : public platform::Component {
 protected:
  void onEnable() override;
  void onDisable() override;
};
