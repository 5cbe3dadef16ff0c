// Camera helpers a scene can place on its cameras: a fixed visible width with a pinned anchor,
// and the registration of all four helpers (VelCamera, VelCameraCapture, VelcameraMove,
// VelCameraZoom) for scene files.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Camera.h"

// Keeps an orthographic camera's visible width at 4 x mf_OrthoSizeTarget world units whatever the
// screen's shape, moving the camera so that the anchor keeps the screen position it had when the
// size was first applied.
class VelCamera : public platform::Component {
 public:
  platform::ObjectRef trans_OrthoZoomTarget;
  float mf_OrthoSizeTarget = 4.0F;  // a quarter of the visible width, world units
  platform::ComponentRef<platform::Camera> mp_CameraTarget;
  platform::Vec3 mvec_AnchorScreen;
  float mf_OrthoSizeSaved = 0.0F;
  float mf_WidthSaved = 0.0F;   // pixels
  float mf_HeightSaved = 0.0F;  // pixels
  platform::Vec3 mvec_CameraOrigin;
  bool mbln_SettingAnchor = false;

  platform::Vec3 getCameraOrigin() const { return mvec_CameraOrigin; }
  void setAnchor();
  void calcAnchor();

  void readFields(platform::FieldReader& fields) override;

 protected:
  void awake() override;
  void update() override;
};

// Registers the four camera helpers under their class names.
void registerCameraHelpers();
