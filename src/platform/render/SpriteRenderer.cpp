// Sprite renderer fields, materials and the space it covers.
#include "platform/render/SpriteRenderer.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/TextureFiles.h"

namespace platform {

// Builds the sprite in two stages: readFields() starts the texture decode and stores pivot and
// scale, and settle() turns the result into a sprite when it is first asked for, measured or
// copied. worldRect() places that sprite by position, scale and flips, and bounds() is derived
// from it. Drawing uses the shared material until material() makes a private copy.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other),
      pivot_(other.pivot_),
      pixelsPerUnit_(other.pixelsPerUnit_),
      shared_(other.shared_),
      own_(other.own_ ? std::make_shared<Material>(*other.own_) : nullptr),
      sortingOrder_(other.sortingOrder_),
      color_(other.color_),
      flipX_(other.flipX_),
      flipY_(other.flipY_) {
  // A copy gets the finished sprite, never a share of the decode.
  other.settle();
  // Not in the initialiser list, because other's sprite may exist only after its settle().
  sprite_ = other.sprite_;
}

void SpriteRenderer::settle() const {
  if (!pending_.started()) return;
  const TextureRef texture = pending_.take();
  if (!texture) return;  // logged by the decode
  sprite_ = Sprite::create(texture, {0.0F, 0.0F, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                           pivot_, pixelsPerUnit_);
}

void SpriteRenderer::setSharedMaterial(MaterialRef material) {
  // Null falls back to the default material, since material() and drawMaterial() dereference
  // shared_ unchecked.
  shared_ = material ? std::move(material) : Material::named("Default");
  // A remaining own copy would still win in drawMaterial(). References obtained from material()
  // end here.
  own_.reset();
}

Material& SpriteRenderer::material() {
  if (!own_) own_ = std::make_shared<Material>(*shared_);
  return *own_;
}

Rect SpriteRenderer::worldRect() const {
  settle();
  Vec3 position = gameObject().position();
  if (!sprite_) return {position.x, position.y, 0.0F, 0.0F};
  Vec3 scale = gameObject().worldScale();
  float sx = flipX_ ? -scale.x : scale.x;
  float sy = flipY_ ? -scale.y : scale.y;
  Rect local = sprite_->localRect();
  // Offset and size take the same sign, so a flip mirrors about the pivot: at position 5 with
  // local x 0, width 2 and sx -1, the result starts at 5 with width -2.
  return {position.x + local.x * sx, position.y + local.y * sy, local.width * sx, local.height * sy};
}

Bounds SpriteRenderer::bounds() const {
  Rect r = worldRect();
  float z = gameObject().position().z;
  return {{(r.xMin() + r.xMax()) * 0.5F, (r.yMin() + r.yMax()) * 0.5F, z},
          {(r.xMax() - r.xMin()) * 0.5F, (r.yMax() - r.yMin()) * 0.5F, 0.0F}};
}

void SpriteRenderer::readFields(FieldReader& fields) {
  std::string texturePath;
  float pixelsPerUnit = 100.0F;
  Vec2 pivot{0.5F, 0.5F};
  std::string materialName;
  fields.read("texture", texturePath);
  fields.read("pixelsPerUnit", pixelsPerUnit);
  fields.read("pivot", pivot);
  fields.read("material", materialName);
  fields.read("sortingOrder", sortingOrder_);
  fields.read("color", color_);
  fields.read("flipX", flipX_);
  fields.read("flipY", flipY_);
  if (!materialName.empty()) setSharedMaterial(Material::named(materialName));
  // Fields read directly into members stay applied after this refusal; sprite, pivot and scale
  // keep their old values.
  if (!(pixelsPerUnit > 0.0F)) {
    fields.error("pixelsPerUnit", "must be above 0");
    return;
  }
  if (!texturePath.empty()) {
    TextureDecode decode = TextureDecode::start(texturePath);
    if (!decode.found()) {
      fields.error("texture", "no texture resource '" + texturePath + "' (.webp or .png)");
      return;
    }
    // Cleared first so that a failed decode leaves no sprite instead of the previous one.
    sprite_.reset();
    pending_ = std::move(decode);
    pivot_ = pivot;
    pixelsPerUnit_ = pixelsPerUnit;
  }
}

}  // namespace platform
