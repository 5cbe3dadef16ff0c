// VelcameraMove: one-finger (or development mouse) panning scaled by the camera's size.
#include "util/VelCameraMove.h"

#include "platform/app/Application.h"
#include "platform/app/Input.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

using platform::Vec3;

void VelcameraMove::update() {
  platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) return;
  platform::GameObject& object = camera->gameObject();
  // Pixels to world units: the camera's size over 900, as the game tunes it.
  float perPixel = camera->orthographicSize() / 900.0F;
  if (platform::Input::touchCount() == 1) {
    platform::Vec2 moved = platform::Input::getTouch(0).deltaPosition * perPixel;
    // The camera does not rotate: its up axis is +y, its right axis +x.
    object.setPosition(object.position() - Vec3{moved.x, moved.y, 0.0F});
  }
  if (!platform::Application::isDevelopmentHost()) return;
  if (platform::Input::getMouseButtonDown(0)) m_mouseOldPosition = platform::Input::mousePosition();
  if (platform::Input::getMouseButton(0)) {
    Vec3 now = platform::Input::mousePosition();
    Vec3 moved = (m_mouseOldPosition - now) * perPixel;
    object.setPosition(object.position() + Vec3{moved.x, moved.y, 0.0F});
    m_mouseOldPosition = now;
  }
}
