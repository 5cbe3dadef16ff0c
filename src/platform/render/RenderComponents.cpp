// The rendering components by their scene-file names.
#include "platform/render/RenderComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneBackdrop.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

// Enters the rendering components in ComponentRegistry under the names scene files use, so
// changing a string here breaks scenes that still hold the old name.
void registerRenderComponents() {
  ComponentRegistry::add<Camera>("Camera");
  ComponentRegistry::add<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::add<SceneBackdrop>("SceneBackdrop");
}

}  // namespace platform
