// The intro logo: it forms out of the pixel-die effect on its own object, starting 0.5 s after it
// is created and taking 2 s, with the title sound 0.3 s into the forming.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Tween.h"
#include "platform/ui/FreshOnCopy.h"

class UI_BI : public platform::Component {
 public:
  static constexpr float kDelaySeconds = 0.5F;
  static constexpr float kFormSeconds = 2.0F;
  static constexpr float kSoundDelaySeconds = 0.3F;

  UI_BI();
  UI_BI(const UI_BI& other) = default;

  // The forming starts: the title sound, a little later.
  void cmd_InEffectStart();
  // The logo has formed; nothing follows.
  void cmd_InEffectComplete() {}

 protected:
  void awake() override;

 private:
  platform::FreshOnCopy<platform::Tween> forming_;
};
