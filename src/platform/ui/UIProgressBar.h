// The progress bar: a value 0..1 shown on a foreground widget.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

class UIWidget;

// Shows a value 0..1 on a foreground widget: a UISprite of type "filled" gets it as its fill
// amount; any other widget gets that share of its full width (give it a left pivot, [0, 0.5], so
// it grows to the right). The full width is the foreground's width when the bar awakes.
class UIProgressBar : public Component {
 public:
  UIProgressBar();

  float value() const { return value_; }
  // Clamped to 0..1 and shown at once.
  void setValue(float value);
  UIWidget* foreground() const;
  // The object whose widget shows the value; its present width becomes the full width.
  void setForeground(GameObject* object);
  float fullWidth() const { return fullWidth_; }

  // Scene fields: "value" (0), "foreground" (object path of the foreground widget).
  void readFields(FieldReader& fields) override;

 protected:
  void awake() override;

 private:
  void apply();

  float value_ = 0.0F;
  ObjectRef foreground_;
  float fullWidth_ = -1.0F;  // not yet recorded
};

}  // namespace platform
