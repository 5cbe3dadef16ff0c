// The common button: with no click handler of its own it completes every running tween, plays the
// button sound and delivers its object's name as a command to "Main Camera", where the scene
// controller has the operation of that name (a button "BTN_SETTING_Close" runs BTN_SETTING_Close).
#pragma once

#include "platform/ui/Button.h"

class VelButton2 : public platform::UIButton {
 public:
  VelButton2();
  VelButton2(const VelButton2& other) = default;

  void cmd_CommonButtonClick();

 protected:
  void start() override;
};
