// Camera projection from the object's position, the main camera, and camera scene fields.
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"

namespace platform {

// Gives a camera component its screen measurements, its projection and its place among the other
// cameras. Projection runs through view(), which copies the object's position, the lens settings
// and the screen size into a CameraView that does the arithmetic, so a held view does not follow
// later changes. main() chooses from the list collectActive() filters and sorts, and that order
// settles its ties.
int Camera::pixelWidth() const { return screenWidth(); }
int Camera::pixelHeight() const { return screenHeight(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

CameraView Camera::view() const {
  return CameraView{gameObject().position(), orthographic_, orthographicSize_, fieldOfView_,
                    static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return view().worldToScreen(world); }
Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return view().screenToWorld(screen); }

void Camera::collectActive(std::vector<Camera*>& out) {
  GameObject::collectAll(out);
  std::erase_if(out, [](const Camera* c) { return !c->isActiveAndEnabled(); });
  // Stable, so cameras of equal depth keep the order collectAll() gave them.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
}

Camera* Camera::main() {
  static std::vector<Camera*> cameras;
  collectActive(cameras);
  // The list is sorted by depth, so of two marked cameras at depths 3 and 1 the one at 1 wins.
  auto marked = std::find_if(cameras.begin(), cameras.end(), [](const Camera* c) { return c->isMain(); });
  if (marked != cameras.end()) return *marked;
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::readFields(FieldReader& fields) {
  fields.read("orthographic", orthographic_);
  fields.read("orthographicSize", orthographicSize_);
  fields.read("fieldOfView", fieldOfView_);
  fields.read("depth", depth_);
  fields.read("backgroundColor", background_);
  fields.read("main", main_);
  std::string clear;
  fields.read("clearFlags", clear);
  if (clear == "color") {
    clearFlags_ = ClearFlags::SolidColor;
  } else if (clear == "backdrop") {
    clearFlags_ = ClearFlags::Backdrop;
  } else if (clear == "depth") {
    clearFlags_ = ClearFlags::DepthOnly;
  } else if (clear == "none") {
    clearFlags_ = ClearFlags::Nothing;
  } else if (!clear.empty()) {
    // An unknown word is reported and leaves clearFlags_ as it was.
    fields.error("clearFlags", "takes \"color\", \"backdrop\", \"depth\" or \"none\", not \"" + clear + "\"");
  }
  if (fields.has("cullingMask")) {
    const Json* raw = fields.raw("cullingMask");
    if (raw->is_string() && raw->get<std::string>() == "everything") {
      cullingMask_ = ~0U;
    } else if (raw->is_array() && std::all_of(raw->begin(), raw->end(), [](const Json& j) { return j.is_string(); })) {
      // The list replaces the earlier mask; an empty list leaves a camera that sees no layer.
      cullingMask_ = 0U;
      for (const Json& name : *raw) {
        int layer = layerByName(name.get<std::string>());
        if (layer < 0) {
          fields.error("cullingMask", "no layer named \"" + name.get<std::string>() + "\"");
        } else {
          // Layers 0 and 3 give 1 | 8 = 9. Unknown names are reported and skipped while the rest
          // still count.
          cullingMask_ |= 1U << layer;
        }
      }
    } else {
      fields.error("cullingMask", "takes a list of layer names or \"everything\"");
    }
  }
  // Written as a negated comparison so that NaN is rejected too. Only the projection in use is
  // checked.
  if (orthographic_ && !(orthographicSize_ > 0.0F)) fields.error("orthographicSize", "must be above 0");
  if (!orthographic_ && !(fieldOfView_ > 0.0F && fieldOfView_ < 180.0F)) {
    fields.error("fieldOfView", "must lie between 0 and 180 degrees");
  }
}

}  // namespace platform
