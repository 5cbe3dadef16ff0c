// Cameras as components: orthographic (size = half the visible height in world units) or
// perspective (vertical field of view), placed by their object, drawn in order of depth.
// Screen points are pixels, origin bottom-left, y up; a screen point's z is the distance in
// front of the camera. Cameras look along +z and do not rotate.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/CameraMath.h"

namespace platform {

// What a camera does before drawing: fill with its background colour, fill with the scene's
// backdrop (its colour where the scene has none), or keep what earlier cameras drew.
enum class ClearFlags { SolidColor, Backdrop, DepthOnly, Nothing };

class Camera : public Component {
 public:
  bool orthographic() const { return orthographic_; }
  void setOrthographic(bool on) { orthographic_ = on; }
  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float size) { orthographicSize_ = size; }
  // Vertical, degrees.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  // Cameras draw from the lowest depth up; later ones draw over earlier ones.
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  ClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(ClearFlags flags) { clearFlags_ = flags; }
  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color color) { background_ = color; }
  // Bit n set: objects on layer n are drawn by this camera.
  unsigned cullingMask() const { return cullingMask_; }
  void setCullingMask(unsigned mask) { cullingMask_ = mask; }
  bool sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer & 1U) != 0; }
  bool isMain() const { return main_; }
  void setMain(bool main) { main_ = main; }

  // The screen's drawable size.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  // The projection as plain numbers, for the draw pass.
  CameraView view() const;

  // The camera game code means by "the main camera": the first active camera marked main, else
  // the active camera of lowest depth; null without an active camera.
  static Camera* main();
  // Every active, enabled camera in depth order (equal depths in tree order). Reuses `out`.
  static void collectActive(std::vector<Camera*>& out);

  // Scene fields: "orthographic" (default true), "orthographicSize" (5), "fieldOfView" (60),
  // "depth" (0), "clearFlags" ("color", "backdrop", "depth" or "none"), "backgroundColor",
  // "cullingMask" (layer names, or "everything"), "main" (false).
  void readFields(FieldReader& fields) override;

 private:
  bool orthographic_ = true;
  float orthographicSize_ = 5.0F;
  float fieldOfView_ = 60.0F;
  float depth_ = 0.0F;
  ClearFlags clearFlags_ = ClearFlags::SolidColor;
  Color background_{0.12F, 0.14F, 0.2F, 1.0F};
  unsigned cullingMask_ = ~0U;
  bool main_ = false;
};

}  // namespace platform
