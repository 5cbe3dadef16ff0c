// The fade of a UI or popup: its parts fade in one after another each time it is enabled, and
// fade out in reverse order on request, the first part reporting the end as a named command.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Tween.h"
#include "platform/ui/FreshOnCopy.h"

class UIEffect : public platform::Component {
 public:
  static constexpr float kFadeSeconds = 0.5F;
  static constexpr float kStaggerSeconds = 0.1F;

  UIEffect();
  UIEffect(const UIEffect& other) = default;

  // Fades every active part from 0 to its full alpha, the i-th counted part starting i x 0.1 s
  // late. Runs each time the effect's object becomes enabled.
  void PlayInEffect();
  // Fades every active part from its full alpha to 0, last part first; the end of part 0's fade
  // delivers `method` to `receiver`. The object itself stays active.
  void PlayOutEffect(platform::GameObject* receiver, const std::string& method);
  void PlayOutComplete();

  // Scene fields: "mlst_Objects" (object paths of the parts, each carrying a UIPanel or a
  // UIWidget; the first one active).
  void readFields(platform::FieldReader& fields) override;

  std::vector<platform::ObjectRef> mlst_Objects;
  std::vector<float> mf_AlphaDest;
  platform::ObjectRef mp_Receiver;
  std::string mstr_Method;

 protected:
  void awake() override;
  void onEnable() override;

 private:
  // Starts part i's fade from `from` to `to` after `delay` seconds; false for a part with neither
  // a panel nor a widget.
  bool fadePart(std::size_t i, float from, float to, float delay, bool reportEnd,
                std::vector<platform::Tween>& into);
  static void kill(std::vector<platform::Tween>& tweens);

  platform::FreshOnCopy<std::vector<platform::Tween>> fadeIns_;
  platform::FreshOnCopy<std::vector<platform::Tween>> fadeOuts_;
};
