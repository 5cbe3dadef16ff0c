// The alpha and colour tweens of widgets. They run on the engine's tween kit, so completing every
// running tween completes these too.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/FreshOnCopy.h"

namespace platform {

// A tween of one UI value between `from` and `to` over `duration` seconds after `delay`.
// resetToBeginning() puts the value at `from`; playForward() moves it on towards `to` from where
// it is. "once" stops at the end, "loop" starts over, "pingPong" turns around. Each time an end is
// reached the completion handlers run.
class UITweener : public Component {
 public:
  enum class Style { Once, Loop, PingPong };

  float duration = 0.5F;  // seconds
  float delay = 0.0F;     // seconds, before each play
  Style style = Style::Once;
  bool playOnEnable = false;
  Ease ease = kDefaultEase;

  void resetToBeginning();
  void playForward();
  void playReverse();
  // Stops where it is.
  void stop();
  bool isPlaying() const { return tween_.value.isActive(); }
  // Where the value is between from (0) and to (1).
  float factor() const { return factor_; }

  std::vector<UIEventHandler>& onFinished() { return onFinished_; }

  // Scene fields: "duration", "delay", "style" ("once", "loop", "pingPong"), "playOnEnable",
  // "ease" (a tween ease name), "onFinished" (handlers), and the subclass's "from" and "to".
  void readFields(FieldReader& fields) override;

 protected:
  // Sets the tweened value for `factor` 0..1.
  virtual void applyFactor(float factor) = 0;
  void onEnable() override;
  void onDisable() override;

 private:
  void play(bool forward);
  void setFactor(float factor);
  void reachedEnd(bool forward);

  float factor_ = 0.0F;
  std::vector<UIEventHandler> onFinished_;
  FreshOnCopy<Tween> tween_;
};

// Tweens the alpha of the UIPanel on its object, else of its UIWidget.
class UITweenAlpha : public UITweener {
 public:
  float from = 0.0F;
  float to = 1.0F;
  void readFields(FieldReader& fields) override;

 protected:
  void applyFactor(float factor) override;
};

// Tweens the colour of the UIWidget on its object.
class UITweenColor : public UITweener {
 public:
  Color from = Color::white();
  Color to = Color::white();
  void readFields(FieldReader& fields) override;

 protected:
  void applyFactor(float factor) override;
};

}  // namespace platform
