// The world sprite renderer: draws its sprite at its object's position and scale, tinted by its
// colour and its material's, in the order of its sorting order and then the tree.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureFiles.h"

namespace platform {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer& other);

  const SpriteRef& sprite() const {
    settle();
    return sprite_;
  }
  void setSprite(SpriteRef sprite) {
    pending_ = {};
    sprite_ = std::move(sprite);
  }

  // The material shared with other renderers (changing it changes them all).
  const MaterialRef& sharedMaterial() const { return shared_; }
  void setSharedMaterial(MaterialRef material);
  // This renderer's own material: made on first use as a copy of the shared one, and used from
  // then on instead of it, so setting a texture here touches no other renderer.
  Material& material();
  // The material it draws with: its own when made, else the shared one.
  const Material& drawMaterial() const { return own_ ? *own_ : *shared_; }

  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }
  void setFlip(bool x, bool y) {
    flipX_ = x;
    flipY_ = y;
  }

  // The world-space box of the drawn sprite (z extent 0); an empty box at the object's position
  // without a sprite.
  Bounds bounds() const;
  // The sprite's world rectangle (negative width or height when mirrored by flip or scale).
  Rect worldRect() const;

  // Scene fields: "texture" (a texture resource path; the sprite is the whole texture),
  // "pixelsPerUnit" (default 100), "pivot" ([x, y], default centre), "material" (a shared
  // material by name), "sortingOrder", "color", "flipX", "flipY". A missing texture file is a
  // field fault; the file is decoded on a worker thread while the scene loads and runs, until the
  // sprite is first needed (a file that cannot be decoded is logged then and leaves no sprite).
  void readFields(FieldReader& fields) override;

 private:
  // Makes the sprite of the "texture" field once its decode is done, waiting for it if need be.
  void settle() const;

  mutable SpriteRef sprite_;
  mutable TextureDecode pending_;  // the "texture" field's file, until the sprite is made
  Vec2 pivot_{0.5F, 0.5F};         // the sprite's pivot and scale, for when it is made
  float pixelsPerUnit_ = 100.0F;
  MaterialRef shared_ = Material::named("Default");
  std::shared_ptr<Material> own_;
  int sortingOrder_ = 0;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace platform
