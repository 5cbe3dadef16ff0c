// Registers the rendering components ("Camera", "SpriteRenderer") for scene files.
#pragma once

namespace platform {

void registerRenderComponents();

}  // namespace platform
