// The scene backdrop and the component that sets it for its scene.
#include "platform/render/SceneBackdrop.h"

#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/render/TextureFiles.h"

namespace platform {

namespace {
struct Backdrop {
  MaterialRef material;
  ObjectRef owner;  // the object whose SceneBackdrop set it
  std::string texturePath;  // its texture, until decoded at the first draw
  TextureDecode decoding;  // or its texture being decoded until the first draw
};

Backdrop& backdrop() {
  static Backdrop current;
  return current;
}
}  // namespace

MaterialRef sceneBackdrop() {
  // A backdrop whose scene object is gone belongs to a scene that has been left.
  if (!backdrop().owner.alive()) backdrop() = {};
  return backdrop().material;
}

void setSceneBackdrop(MaterialRef material, const std::string& texturePath) {
  Backdrop& current = backdrop();
  if (!current.owner.alive()) {
    logWarning("setSceneBackdrop: the scene has no SceneBackdrop object; nothing changed");
    return;
  }
  const bool onItsWay = current.decoding.started() && current.material == material && current.decoding.path() == texturePath;
  current.material = std::move(material);
  current.texturePath.clear();
  if (onItsWay) return;
  current.decoding = {};
  if (current.material && !current.material->mainTexture() && !texturePath.empty()) {
    current.decoding = TextureDecode::start(texturePath);
  }
}

MaterialRef drawnSceneBackdrop() {
  MaterialRef material = sceneBackdrop();
  Backdrop& current = backdrop();
  if (material && !current.texturePath.empty()) {
    if (TextureRef texture = loadTexture(current.texturePath)) {
      texture->releasePixelsOnUpload();  // only ever drawn: the renderer's copy is enough
      material->setMainTexture(std::move(texture));
    }
    current.texturePath.clear();
  }
  if (material && current.decoding.started()) {
    TextureRef texture = current.decoding.take();
    // A texture given to the material meanwhile stays.
    if (texture && !material->mainTexture()) {
      texture->releasePixelsOnUpload();
      material->setMainTexture(std::move(texture));
    }
  }
  return material;
}

void SceneBackdrop::awake() {
  if (material_) backdrop() = {material_, objectRef(), texturePath_, {}};
}

void SceneBackdrop::onDestroy() {
  // The next scene's backdrop is set before the old scene's objects are removed.
  if (backdrop().owner == objectRef()) backdrop() = {};
}

void SceneBackdrop::readFields(FieldReader& fields) {
  std::string name;
  std::string texturePath;
  fields.read("material", name);
  fields.read("texture", texturePath);
  if (name.empty()) {
    fields.error("material", "a backdrop needs a material name");
    return;
  }
  material_ = Material::named(name);
  if (texturePath.empty()) return;
  if (!loadTextureFile(texturePath)) {
    fields.error("texture", "no texture resource '" + texturePath + "' (.webp or .png)");
    return;
  }
  texturePath_ = texturePath;
}

}  // namespace platform
