// Pins a UI object to the top or bottom edge of the screen, so bars and buttons sit at the edge
// whatever the window's shape (the canvas fit leaves free space above and below on narrow ones).
#pragma once

#include "platform/engine/Component.h"

namespace platform {

class UIAnchor : public Component {
 public:
  enum class Side { Top, Bottom };

  Side side() const { return side_; }
  float offset() const { return offset_; }

  // Puts the object `offset` canvas units inside the chosen edge of the present screen.
  void apply();

  // Scene fields: "side" ("top" or "bottom"), "offset" (canvas units from that edge to the
  // object's position).
  void readFields(FieldReader& fields) override;

 protected:
  void onEnable() override { apply(); }
  void update() override { apply(); }

 private:
  Side side_ = Side::Top;
  float offset_ = 0.0F;
};

}  // namespace platform
