// The demo scene's face and drag.
#include "platform/app/Demo.h"

#include "platform/app/Input.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

// Provides a small scene without image files: DemoFace computes a round face into a texture of its
// own and gives it to the sprite renderer beside it, and DemoDrag moves that object with the
// pointer. Both look for a SpriteRenderer on their own object and do without their effect on it
// when there is none. The drag carries its state from frame to frame in a flag and the last
// pointer position.
std::vector<Color> DemoFace::facePixels(int n) {
  const Color skin = Color::fromBytes(255, 204, 51);
  const Color ink = Color::fromBytes(60, 40, 30);
  const Color cheek = Color::fromBytes(240, 120, 110);
  std::vector<Color> pixels(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), Color::clear());
  auto size = static_cast<float>(n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Centre-relative coordinates in units of the radius, y up.
      float u = (static_cast<float>(x) + 0.5F - size * 0.5F) / (size * 0.5F);
      // The half pixel samples pixel centres, which keeps the face symmetric: with n = 8, y = 0
      // gives (0.5 - 4) / 4 = -0.875 and y = 7 gives 0.875.
      float v = (static_cast<float>(y) + 0.5F - size * 0.5F) / (size * 0.5F);
      auto near = [&](float cx, float cy, float r) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; };
      float d2 = u * u + v * v;
      // Later tests overwrite earlier ones, so their order is the painting order; corners outside
      // the circle stay clear.
      Color c = Color::clear();
      if (d2 <= 0.94F) c = skin;
      // Overlaps the skin between 0.86 and 0.94, so no clear ring shows between face and outline.
      if (d2 > 0.86F && d2 <= 1.0F) c = ink;                      // outline
      if (near(-0.35F, 0.3F, 0.13F) || near(0.35F, 0.3F, 0.13F)) c = ink;  // eyes, in the upper half
      if (near(-0.55F, -0.1F, 0.12F) || near(0.55F, -0.1F, 0.12F)) c = cheek;
      // Squared distances: the arc lies between radius 0.5 and about 0.62. It touches the cheeks
      // and is drawn over them.
      bool smile = d2 >= 0.25F && d2 <= 0.38F && v < -0.15F;      // an arc below the centre
      if (smile) c = ink;
      pixels[static_cast<std::size_t>(y * n + x)] = c;
    }
  }
  return pixels;
}

void DemoFace::awake() {
  texture_ = Texture::create(size, size);
  texture_->setPixels(facePixels(size));
  texture_->apply();
  if (auto* renderer = gameObject().getComponent<SpriteRenderer>()) {
    auto side = static_cast<float>(size);
    renderer->setSprite(Sprite::create(texture_, {0.0F, 0.0F, side, side}, {0.5F, 0.5F}, 1.0F));
    renderer->material().setMainTexture(texture_);
  }
}

void DemoFace::onDestroy() {
  // The texture is absent if awake() never ran.
  if (texture_) texture_->destroy();
}

void DemoFace::readFields(FieldReader& fields) {
  fields.read("size", size);
  // The value is already stored at this point; the check only reports it.
  if (size < 8 || size > 1024) fields.error("size", "takes 8 to 1024 pixels");
}

void DemoDrag::update() {
  Camera* camera = Camera::main();
  auto* renderer = gameObject().getComponent<SpriteRenderer>();
  if (camera == nullptr || renderer == nullptr) return;
  Vec3 pointer = Input::mousePosition();
  if (Input::getMouseButtonDown(0)) {
    Vec3 world = camera->screenToWorldPoint(pointer);
    Bounds box = renderer->bounds();
    // The box is tested, not the circle, so a press on a transparent corner also starts a drag.
    dragging_ = world.x >= box.min().x && world.x <= box.max().x && world.y >= box.min().y && world.y <= box.max().y;
  } else if (dragging_ && (Input::getMouseButton(0) || Input::getMouseButtonUp(0))) {
    // The release frame's last movement counts too, so the face ends under the pointer.
    Vec3 moved = camera->screenToWorldPoint(pointer) - camera->screenToWorldPoint(lastPointer_);
    // Adding the movement instead of jumping to the pointer keeps the grabbed point under it; z is
    // left alone.
    gameObject().setPosition(gameObject().position() + Vec3{moved.x, moved.y, 0.0F});
  }
  // Cleared after the move, so the release frame still counts. The second test also ends a drag
  // whose release was not seen.
  if (Input::getMouseButtonUp(0) || !Input::getMouseButton(0)) dragging_ = false;
  // Updated without a drag too, so the first movement is measured from where the press happened.
  lastPointer_ = pointer;
}

void registerDemoComponents() {
  ComponentRegistry::add<DemoFace>("DemoFace");
  ComponentRegistry::add<DemoDrag>("DemoDrag");
}

}  // namespace platform
