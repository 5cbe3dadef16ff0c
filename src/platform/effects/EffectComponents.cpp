// Scene-file names of the sprite effects and their worker.
#include "platform/effects/SpriteEffectStack.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/ComponentRegistry.h"

namespace platform {

// Registers six effects and SpriteEffectStack, each type under the text of its own class name. The
// texts are separate literals, so renaming a class leaves its registered name as it was, while
// editing a text changes it.
void registerEffectComponents() {
  ComponentRegistry::add<PixelDissolveEffect>("PixelDissolveEffect");
  ComponentRegistry::add<TeleportInEffect>("TeleportInEffect");
  ComponentRegistry::add<PlasmaRainbowEffect>("PlasmaRainbowEffect");
  ComponentRegistry::add<ShinyReflectionEffect>("ShinyReflectionEffect");
  ComponentRegistry::add<OutlineEffect>("OutlineEffect");
  ComponentRegistry::add<PixelDieEffect>("PixelDieEffect");
  ComponentRegistry::add<SpriteEffectStack>("SpriteEffectStack");
}

}  // namespace platform
