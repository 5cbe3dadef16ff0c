// VelCamera: constant visible width, anchor pinned to its screen position.
#include "util/VelCamera.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "util/VelCameraCapture.h"
#include "util/VelCameraMove.h"
#include "util/VelCameraZoom.h"

using platform::Vec3;

// Refits the camera's size whenever the target size or the screen's pixel size changes, then
// shifts the camera so the anchor returns to its recorded screen point. The saved sizes start at 0
// and readFields demands a target above 0, so the first update with a camera applies the fit.
void VelCamera::awake() {
  mp_CameraTarget = gameObject().getComponentRef<platform::Camera>();
  mvec_CameraOrigin = gameObject().position();
  mbln_SettingAnchor = false;
}

void VelCamera::update() {
  platform::Camera* camera = mp_CameraTarget.get();
  if (camera == nullptr) return;
  // With a target of 4 on 1000 x 2000 pixels the size becomes 4 x 2 x 2 = 16, giving a visible
  // width of 16.
  auto width = static_cast<float>(camera->pixelWidth());
  auto height = static_cast<float>(camera->pixelHeight());
  if (mf_OrthoSizeTarget == mf_OrthoSizeSaved && width == mf_WidthSaved && height == mf_HeightSaved) return;
  // Half the visible height that makes the visible width 4 x the target.
  camera->setOrthographicSize(mf_OrthoSizeTarget * (height / width) * 2.0F);
  setAnchor();
  calcAnchor();
  mf_WidthSaved = width;
  mf_HeightSaved = height;
  mf_OrthoSizeSaved = mf_OrthoSizeTarget;
}

void VelCamera::setAnchor() {
  platform::GameObject* anchor = trans_OrthoZoomTarget.get();
  platform::Camera* camera = mp_CameraTarget.get();
  // Recorded once, after the first resize; later calls keep that point.
  if (mbln_SettingAnchor || anchor == nullptr || camera == nullptr) return;
  mvec_AnchorScreen = camera->worldToScreenPoint(anchor->position());
  mvec_AnchorScreen.z = 0.0F;
  mbln_SettingAnchor = true;
}

void VelCamera::calcAnchor() {
  platform::GameObject* anchor = trans_OrthoZoomTarget.get();
  platform::Camera* camera = mp_CameraTarget.get();
  if (anchor == nullptr || camera == nullptr) return;
  // If the recorded point now shows x = 5 and the anchor is at 3, d is 2 and the camera moves by
  // -2.
  Vec3 d = camera->screenToWorldPoint(mvec_AnchorScreen) - anchor->position();
  // Keeps the camera's depth unchanged.
  d.z = 0.0F;
  if (d.length() > 0.1F) {
    platform::GameObject& self = camera->gameObject();
    self.setPosition(self.position() - d);
    mvec_CameraOrigin = self.position();
  }
}

void VelCamera::readFields(platform::FieldReader& fields) {
  fields.readRef("trans_OrthoZoomTarget", trans_OrthoZoomTarget);
  fields.read("mf_OrthoSizeTarget", mf_OrthoSizeTarget);
  // Written as a negation so that NaN is refused too.
  if (!(mf_OrthoSizeTarget > 0.0F)) fields.error("mf_OrthoSizeTarget", "must be above 0");
}

void registerCameraHelpers() {
  platform::ComponentRegistry::add<VelCamera>("VelCamera");
  platform::ComponentRegistry::add<VelCameraCapture>("VelCameraCapture");
  platform::ComponentRegistry::add<VelcameraMove>("VelcameraMove");
  platform::ComponentRegistry::add<VelCameraZoom>("VelCameraZoom");
}
