// Puts a label's text written in the scene (a Korean source text) through the localisation
// lookup when its object is created, so static captions such as "확인" follow the language.
#pragma once

#include "platform/engine/Component.h"

class VelLocalLabel : public platform::Component {
 protected:
  void awake() override;
};
