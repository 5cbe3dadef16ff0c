// The sound folder's component type by scene-file name.
#include "sound/SoundComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "sound/SoundManager.h"

void registerSoundComponents() { platform::ComponentRegistry::add<SoundManager>("SoundManager"); }
