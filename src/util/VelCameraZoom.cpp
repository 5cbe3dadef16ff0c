// VelCameraZoom: pinch distance change to orthographic size or field of view.
#include "util/VelCameraZoom.h"

#include <algorithm>

#include "platform/app/Input.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Camera.h"

// Turns a two-finger pinch into a zoom of the main camera. Each frame compares the finger distance
// now with the distance one touch delta earlier, so nothing is remembered between frames. With
// positive speeds, closing fingers widen the view and opening ones narrow it, by size or by angle
// depending on the projection.
void VelCameraZoom::update() {
  if (platform::Input::touchCount() != 2) return;
  platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) return;
  platform::Touch t0 = platform::Input::getTouch(0);
  platform::Touch t1 = platform::Input::getTouch(1);
  float previous = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).length();
  float current = (t0.position - t1.position).length();
  float change = previous - current;  // positive when the fingers close
  if (camera->orthographic()) {
    float size = camera->orthographicSize() + change * orthoZoomSpeed;
    if (size < mf_OrthoZoomMin) {
      size = mf_OrthoZoomMin;
    } else if (size > mf_OrthoZoomMax) {
      size = mf_OrthoZoomMax;
    }
    camera->setOrthographicSize(size);
  } else {
    // Closing the fingers by 30 pixels at the default speed adds 15 degrees; the clamp keeps the
    // angle between 0 and 180, where a perspective projection is defined.
    camera->setFieldOfView(std::clamp(camera->fieldOfView() + change * perspectiveZoomSpeed, 0.1F, 179.9F));
  }
}

void VelCameraZoom::readFields(platform::FieldReader& fields) {
  fields.read("perspectiveZoomSpeed", perspectiveZoomSpeed);
  fields.read("orthoZoomSpeed", orthoZoomSpeed);
  fields.read("mf_OrthoZoomMin", mf_OrthoZoomMin);
  fields.read("mf_OrthoZoomMax", mf_OrthoZoomMax);
  if (mf_OrthoZoomMax < mf_OrthoZoomMin) fields.error("mf_OrthoZoomMax", "must not be below mf_OrthoZoomMin");
}
