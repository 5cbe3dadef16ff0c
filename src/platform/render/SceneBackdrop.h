// The scene's backdrop: a material whose main texture fills the screen behind everything a
// backdrop-clearing camera draws. A scene sets it with a SceneBackdrop component; the game may
// swap the material while the scene runs (a chosen background).
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace platform {

// The current scene's backdrop material, or null when the scene has none.
MaterialRef sceneBackdrop();
// The same, for drawing it: a texture the scene file names is decoded here, on the first draw,
// so a backdrop the game replaces before then is never decoded at all.
MaterialRef drawnSceneBackdrop();
// Replaces the material of the current backdrop (null removes it for the rest of the scene).
// A material without a main texture gets the texture resource `texturePath` (if given) at the
// first draw, decoded on a worker thread from now until then. A scene gets a backdrop only
// through a SceneBackdrop object: without one this logs a warning and changes nothing.
void setSceneBackdrop(MaterialRef material, const std::string& texturePath = {});

// Sets the scene's backdrop while its object lives. Scene fields: "material" (a shared material
// by name, required) and "texture" (a texture resource path given to that material as its main
// texture when the backdrop is first drawn; its file is checked when the scene is read).
class SceneBackdrop : public Component {
 public:
  void readFields(FieldReader& fields) override;
  const MaterialRef& material() const { return material_; }
  void setMaterial(MaterialRef material) { material_ = std::move(material); }

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  MaterialRef material_;
  std::string texturePath_;
};

}  // namespace platform
