// Materials: what a renderer draws with besides its sprite: a main texture, a colour and, per
// texture property ("_MainTex"), an offset and scale of the texture coordinates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace platform {

class Material {
 public:
  explicit Material(std::string name = "Default") : name_(std::move(name)) {}

  // The shared material of this name, made on first use: scene renderers naming the same material
  // share it, so a change to it shows on all of them.
  static std::shared_ptr<Material> named(const std::string& name);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  const TextureRef& mainTexture() const { return mainTexture_; }
  void setMainTexture(TextureRef texture) { mainTexture_ = std::move(texture); }
  // Multiplies the renderer's colour.
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }

  // Texture coordinates become uv * scale + offset for the named property; (0, 0) and (1, 1)
  // until set. The sprite renderer draws with "_MainTex".
  Vec2 textureOffset(const std::string& property) const;
  Vec2 textureScale(const std::string& property) const;
  void setTextureOffset(const std::string& property, Vec2 offset);
  void setTextureScale(const std::string& property, Vec2 scale);
  Vec2 mainTextureOffset() const { return textureOffset(kMainTexture); }
  Vec2 mainTextureScale() const { return textureScale(kMainTexture); }

  static constexpr const char* kMainTexture = "_MainTex";

 private:
  struct Transform {
    std::string property;
    Vec2 offset{0.0F, 0.0F};
    Vec2 scale{1.0F, 1.0F};
  };
  Transform& transform(const std::string& property);
  const Transform* find(const std::string& property) const;

  std::string name_;
  TextureRef mainTexture_;
  Color color_ = Color::white();
  std::vector<Transform> transforms_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace platform
