// Sprites: a rectangle of a texture with a pivot and a scale in pixels per world unit.
#pragma once

#include <memory>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace platform {

struct Sprite {
  TextureRef texture;
  Rect rect;                // in texture pixels, from the bottom-left
  Vec2 pivot{0.5F, 0.5F};   // fraction of the rectangle that sits on the object's position
  float pixelsPerUnit = 100.0F;

  // A sprite of `rect` of `texture`. A rectangle outside the texture or a scale of 0 or less is
  // refused with a log line (nullptr).
  static std::shared_ptr<Sprite> create(TextureRef texture, Rect rect, Vec2 pivot, float pixelsPerUnit);

  // Size in world units.
  Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // The rectangle the sprite covers in its object's space (world units, before scale).
  Rect localRect() const;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace platform
