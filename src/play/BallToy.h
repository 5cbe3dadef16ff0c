// A small ball-matching toy for the gallery: fills a honeycomb of touching balls of random colours
// from a template ball, and a tap on a ball removes its whole same-colour group.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

class BallToy : public platform::Component {
 public:
  BallToy() = default;
  BallToy(const BallToy& other) = default;

  // The inactive ball the toy copies (a renderer, a circle collider and a Ball).
  platform::ObjectRef mp_BallTemplate;
  int columns = 9;
  int rows = 12;
  // Centre distance of neighbouring balls, world units.
  float spacing = 40.0F;
  // The lower-left ball's centre.
  platform::Vec2 origin{0.0F, 0.0F};
  // One tint per colour index.
  std::vector<platform::Color> colors;

  // Makes the balls (the toy's children), replacing any left.
  void fill();
  // Marks the group of the ball under the world point; false when there is none.
  bool tapAt(platform::Vec2 world);

  // Scene fields: "mp_BallTemplate" (object path), "columns", "rows", "spacing", "origin" ([x, y]),
  // "colors" (a list of "#RRGGBB").
  void readFields(platform::FieldReader& fields) override;

 protected:
  void start() override;
  void update() override;
};
