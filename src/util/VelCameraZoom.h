// VelCameraZoom: zooms the main camera with two fingers, within the scene's limits.
#pragma once

#include "platform/engine/Component.h"

class VelCameraZoom : public platform::Component {
 public:
  float perspectiveZoomSpeed = 0.5F;  // degrees per pixel of pinch
  float orthoZoomSpeed = 0.001F;      // world units per pixel of pinch
  float mf_OrthoZoomMin = 0.0F;
  float mf_OrthoZoomMax = 0.0F;

  void readFields(platform::FieldReader& fields) override;

 protected:
  void update() override;
};
