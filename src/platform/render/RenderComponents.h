// Registers the rendering components ("Camera", "SpriteRenderer", "SceneBackdrop") for scene files.
#pragma once

namespace platform {

void registerRenderComponents();

}  // namespace platform
