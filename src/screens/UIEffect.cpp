// The staggered alpha fades of a UI's parts, on the engine's tween kit.
#include "screens/UIEffect.h"

#include "platform/engine/Commands.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Widgets.h"

namespace {

// The alpha a part fades: its panel's, else its widget's; null setter for neither.
struct AlphaOf {
  platform::UIPanel* panel = nullptr;
  platform::UIWidget* widget = nullptr;

  explicit AlphaOf(platform::GameObject* part) {
    if (part == nullptr) return;
    panel = part->getComponent<platform::UIPanel>();
    if (panel == nullptr) widget = part->getComponent<platform::UIWidget>();
  }
  bool any() const { return panel != nullptr || widget != nullptr; }
  float get() const { return panel != nullptr ? panel->alpha() : widget->alpha(); }
  void set(float alpha) const {
    if (panel != nullptr) {
      panel->setAlpha(alpha);
    } else {
      widget->setAlpha(alpha);
    }
  }
};

}  // namespace

UIEffect::UIEffect() {
  answer("PlayOutComplete", &UIEffect::PlayOutComplete);
  remapOnCopy(mp_Receiver);
}

void UIEffect::readFields(platform::FieldReader& fields) { fields.readRefs("mlst_Objects", mlst_Objects); }

void UIEffect::awake() {
  mf_AlphaDest.assign(mlst_Objects.size(), 0.0F);
  for (std::size_t i = 0; i < mlst_Objects.size(); ++i) {
    AlphaOf alpha(mlst_Objects[i].get());
    if (alpha.any()) mf_AlphaDest[i] = alpha.get();
  }
}

void UIEffect::onEnable() { PlayInEffect(); }

void UIEffect::kill(std::vector<platform::Tween>& tweens) {
  for (platform::Tween& tween : tweens) tween.kill();
  tweens.clear();
}

bool UIEffect::fadePart(std::size_t i, float from, float to, float delay, bool reportEnd,
                        std::vector<platform::Tween>& into) {
  AlphaOf alpha(mlst_Objects[i].get());
  if (!alpha.any()) return false;
  alpha.set(from);
  platform::Tween tween = platform::Tweens::to(
      mlst_Objects[i].get(), [alpha] { return alpha.get(); }, [alpha](float value) { alpha.set(value); }, to,
      kFadeSeconds);
  tween.setDelay(delay);
  if (reportEnd) {
    platform::ComponentRef<UIEffect> self(objectRef(), this);
    tween.onComplete([self] {
      if (UIEffect* effect = self.get()) effect->PlayOutComplete();
    });
  }
  into.push_back(tween);
  return true;
}

void UIEffect::PlayInEffect() {
  // A fade-in restarts an earlier one; a fade-out still running keeps going so its end is reported.
  kill(fadeIns_.value);
  int counted = 0;
  for (std::size_t i = 0; i < mlst_Objects.size(); ++i) {
    platform::GameObject* part = mlst_Objects[i].get();
    if (part == nullptr || !part->activeSelf()) continue;
    fadePart(i, 0.0F, mf_AlphaDest[i], static_cast<float>(counted) * kStaggerSeconds, false, fadeIns_.value);
    ++counted;
  }
}

void UIEffect::PlayOutEffect(platform::GameObject* receiver, const std::string& method) {
  mp_Receiver = platform::ObjectRef(receiver);
  mstr_Method = method;
  // A fade still running would pull the parts the other way, or report a second end: this
  // fade-out takes over.
  kill(fadeIns_.value);
  kill(fadeOuts_.value);
  int counted = 0;
  for (std::size_t i = mlst_Objects.size(); i-- > 0;) {
    platform::GameObject* part = mlst_Objects[i].get();
    if (part == nullptr || !part->activeSelf()) continue;
    fadePart(i, mf_AlphaDest[i], 0.0F, static_cast<float>(counted) * kStaggerSeconds, i == 0,
             fadeOuts_.value);
    ++counted;
  }
}

void UIEffect::PlayOutComplete() {
  platform::GameObject* receiver = mp_Receiver.get();
  if (receiver != nullptr && !mstr_Method.empty()) platform::deliver(receiver, mstr_Method);
}
