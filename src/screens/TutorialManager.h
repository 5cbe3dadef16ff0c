// The tutorial's scene marker: a component that scenes with tutorials carry, with no behaviour of
// its own (the messages go through UI_Tutorial, the flags through GameData).
#pragma once

#include "platform/engine/Component.h"

class TutorialManager : public platform::Component {
 public:
  TutorialManager() = default;
  TutorialManager(const TutorialManager& other) = default;
};
