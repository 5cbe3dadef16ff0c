// Camera projection without a scene: where a world point lands on the screen and back.
// Screen points are pixels with the origin at the bottom-left, y up; their z is the distance
// in front of the camera in world units. Cameras look along +z and are not rotated.
#pragma once

#include "platform/engine/Math.h"

namespace platform {

struct CameraView {
  Vec3 position;                 // world units
  bool orthographic = true;
  float orthographicSize = 5.0F; // half the visible height, world units
  float fieldOfView = 60.0F;     // vertical, degrees
  float pixelWidth = 1.0F;
  float pixelHeight = 1.0F;

  float aspect() const { return pixelWidth / pixelHeight; }
  // Half the visible height in world units at `distance` in front of the camera.
  float halfHeightAt(float distance) const;
  Vec3 worldToScreen(Vec3 world) const;
  Vec3 screenToWorld(Vec3 screen) const;
};

}  // namespace platform
