// Sprite creation checks and the space a sprite covers.
#include "platform/render/Sprite.h"

#include "platform/base/Log.h"

namespace platform {

// Refuses a texture rectangle or scale that cannot be drawn before a sprite is built from it, and
// works out the area a built sprite covers around its object's position.
std::shared_ptr<Sprite> Sprite::create(TextureRef texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
  if (!texture) {
    logError("Sprite::create: no texture");
    return nullptr;
  }
  bool inside = rect.x >= 0.0F && rect.y >= 0.0F && rect.width > 0.0F && rect.height > 0.0F &&
                rect.x + rect.width <= static_cast<float>(texture->width()) &&
                rect.y + rect.height <= static_cast<float>(texture->height());
  if (!inside) {
    logError("Sprite::create: rectangle (", rect.x, ", ", rect.y, ", ", rect.width, ", ", rect.height,
             ") is not inside the ", texture->width(), " x ", texture->height(), " texture");
    return nullptr;
  }
  // The negated test also refuses NaN, which a plain <= 0 would let through to the divisions in
  // size().
  if (!(pixelsPerUnit > 0.0F)) {
    logError("Sprite::create: pixels per unit must be above 0, not ", pixelsPerUnit);
    return nullptr;
  }
  return std::make_shared<Sprite>(Sprite{std::move(texture), rect, pivot, pixelsPerUnit});
}

Rect Sprite::localRect() const {
  Vec2 s = size();
  // A 200 x 100 rectangle at 100 pixels per unit with a centre pivot gives {-1, -0.5, 2, 1}.
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

}  // namespace platform
