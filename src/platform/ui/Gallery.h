// The UI gallery scene's driver (assets/Scenes/UiGallery.json): fills the grid with numbered cells
// from a template, keeps the progress bar moving with its percent label, and holds two buttons in
// their hover and pressed states so every state can be seen at once.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

class UiGalleryDemo : public Component {
 public:
  int cellCount = 30;
  float progressPeriod = 4.0F;  // seconds for the bar to fill once

  // Scene fields: "grid", "cellTemplate" (its child "Label" gets the cell's number),
  // "progressBar", "percentLabel", "hoverButton", "pressedButton" (object paths),
  // "cellCount", "progressPeriod".
  void readFields(FieldReader& fields) override;

 protected:
  void start() override;
  void update() override;

 private:
  ObjectRef grid_;
  ObjectRef cellTemplate_;
  ObjectRef progressBar_;
  ObjectRef percentLabel_;
  ObjectRef hoverButton_;
  ObjectRef pressedButton_;
  float elapsed_ = 0.0F;
  int shownPercent_ = -1;
};

}  // namespace platform
