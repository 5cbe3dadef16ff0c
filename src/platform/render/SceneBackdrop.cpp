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

void setSceneBackdrop(MaterialRef material) {
  if (!backdrop().owner.alive()) {
    logWarning("setSceneBackdrop: the scene has no SceneBackdrop object; nothing changed");
    return;
  }
  backdrop().material = std::move(material);
  backdrop().texturePath.clear();
}

MaterialRef drawnSceneBackdrop() {
  MaterialRef material = sceneBackdrop();
  std::string& path = backdrop().texturePath;
  if (material && !path.empty()) {
    if (TextureRef texture = loadTexture(path)) {
      texture->releasePixelsOnUpload();  // only ever drawn: the renderer's copy is enough
      material->setMainTexture(std::move(texture));
    }
    path.clear();
  }
  return material;
}

void SceneBackdrop::awake() {
  if (material_) backdrop() = {material_, objectRef(), texturePath_};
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
