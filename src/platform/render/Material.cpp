// Material properties and the table of shared materials by name.
#include "platform/render/Material.h"

#include <map>

namespace platform {

// Hands out shared materials by name and keeps texture offsets and scales per property in a list
// searched from the front. Getters use find(), which adds nothing, and fall back to the neutral
// transform. Setters use transform(), which adds a missing entry first.
std::shared_ptr<Material> Material::named(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Material>> shared;
  std::shared_ptr<Material>& slot = shared[name];
  if (!slot) slot = std::make_shared<Material>(name);
  return slot;
}

const Material::Transform* Material::find(const std::string& property) const {
  for (const Transform& t : transforms_) {
    if (t.property == property) return &t;
  }
  return nullptr;
}

Material::Transform& Material::transform(const std::string& property) {
  for (Transform& t : transforms_) {
    if (t.property == property) return t;
  }
  // The new entry starts neutral, so setting only a scale leaves the offset at (0, 0). The
  // returned reference holds only until another entry is added.
  transforms_.push_back(Transform{property});
  return transforms_.back();
}

Vec2 Material::textureOffset(const std::string& property) const {
  const Transform* t = find(property);
  return t != nullptr ? t->offset : Vec2{0.0F, 0.0F};
}

Vec2 Material::textureScale(const std::string& property) const {
  const Transform* t = find(property);
  return t != nullptr ? t->scale : Vec2{1.0F, 1.0F};
}

void Material::setTextureOffset(const std::string& property, Vec2 offset) { transform(property).offset = offset; }
void Material::setTextureScale(const std::string& property, Vec2 scale) { transform(property).scale = scale; }

}  // namespace platform
