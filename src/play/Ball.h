// The ball-matching mechanic's bodies: a ball marked for removal marks every touching ball of its
// colour, and so the whole connected group, and each marked ball removes itself on its next frame.
// Walls sit on the ground layer.
#pragma once

#include "platform/engine/Component.h"

class Ball : public platform::Component {
 public:
  // How many touching balls one ball looks at when it spreads its mark.
  static constexpr int kMaxNeighbours = 10;

  Ball() = default;
  Ball(const Ball& other) = default;

  // The number of the layer "BALL", looked up before the first frame.
  int mn_LayerMask = 0;
  bool mbln_Destroy = false;
  // The ball's colour, set by whoever places it.
  int mn_ColorIndex = 0;

  // Marks this ball and, through touching balls of the same colour, its whole group.
  void setDestroy();

  // Scene field: "mn_ColorIndex".
  void readFields(platform::FieldReader& fields) override;

 protected:
  void start() override;
  void update() override;
};

class Wall : public platform::Component {
 public:
  Wall() = default;
  Wall(const Wall& other) = default;

 protected:
  void start() override;
};
