// The screen framework's component names.
#include "screens/ScreenComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "screens/PopupManager.h"
#include "screens/UIEffect.h"
#include "screens/UIManager.h"
#include "screens/UI_Tutorial.h"
#include "screens/VelButton.h"
#include "screens/VelButton2.h"
#include "screens/VelDebugObject.h"
#include "screens/VelLocalLabel.h"

void registerScreenComponents() {
  platform::ComponentRegistry::add<UIManager>("UIManager");
  platform::ComponentRegistry::add<UIEffect>("UIEffect");
  platform::ComponentRegistry::add<PopupManager>("PopupManager");
  platform::ComponentRegistry::add<VelButton>("VelButton");
  platform::ComponentRegistry::add<VelButton2>("VelButton2");
  platform::ComponentRegistry::add<VelDebugObject>("VelDebugObject");
  platform::ComponentRegistry::add<VelLocalLabel>("VelLocalLabel");
  platform::ComponentRegistry::add<UI_Tutorial>("UI_Tutorial");
}
