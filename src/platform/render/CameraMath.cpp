// Orthographic and perspective projection for unrotated cameras.
#include "platform/render/CameraMath.h"

#include <cmath>
#include <numbers>

namespace platform {

float CameraView::halfHeightAt(float distance) const {
  if (orthographic) return orthographicSize;
  float halfAngle = fieldOfView * 0.5F * std::numbers::pi_v<float> / 180.0F;
  return distance * std::tan(halfAngle);
}

Vec3 CameraView::worldToScreen(Vec3 world) const {
  float distance = world.z - position.z;
  float halfHeight = halfHeightAt(distance);
  // Pixels per world unit at this depth; both axes share it so nothing is stretched.
  float scale = halfHeight != 0.0F ? pixelHeight * 0.5F / halfHeight : 0.0F;
  return {pixelWidth * 0.5F + (world.x - position.x) * scale, pixelHeight * 0.5F + (world.y - position.y) * scale,
          distance};
}

Vec3 CameraView::screenToWorld(Vec3 screen) const {
  float halfHeight = halfHeightAt(screen.z);
  float unitsPerPixel = halfHeight * 2.0F / pixelHeight;
  return {position.x + (screen.x - pixelWidth * 0.5F) * unitsPerPixel,
          position.y + (screen.y - pixelHeight * 0.5F) * unitsPerPixel, position.z + screen.z};
}

}  // namespace platform
