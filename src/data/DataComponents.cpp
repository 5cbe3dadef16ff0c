// The data folder's component types by scene-file name.
#include "data/DataComponents.h"

#include "data/BGMManager.h"
#include "data/BackgroundManager.h"
#include "data/ClearBackgroundManager.h"
#include "platform/engine/ComponentRegistry.h"

// Ties each concrete manager class to the string that scene files name it by; renaming a class
// must leave its string unchanged.
void registerDataComponents() {
  platform::ComponentRegistry::add<BGMManager>("BGMManager");
  platform::ComponentRegistry::add<BackgroundManager>("BackgroundManager");
  platform::ComponentRegistry::add<ClearBackgroundManager>("ClearBackgroundManager");
}
