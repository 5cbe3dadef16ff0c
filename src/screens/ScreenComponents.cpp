// The screen framework's component names.
#include "screens/ScreenComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "screens/DefaultManager.h"
#include "screens/PopupManager.h"
#include "screens/SceneLobby.h"
#include "screens/SceneStage.h"
#include "screens/TutorialManager.h"
#include "screens/UIEffect.h"
#include "screens/UIManager.h"
#include "screens/UI_BI.h"
#include "screens/UI_BackKeyScene.h"
#include "screens/UI_Backkey.h"
#include "screens/UI_CollectionScreens.h"
#include "screens/UI_KestromGame.h"
#include "screens/UI_PopupQuit.h"
#include "screens/UI_StageItem.h"
#include "screens/UI_StageSelect.h"
#include "screens/UI_StoreScreens.h"
#include "screens/UI_Tutorial.h"
#include "screens/VelButton.h"
#include "screens/VelButton2.h"
#include "screens/VelDebugObject.h"
#include "screens/VelLocalLabel.h"

// Binds each screen component class to the name that scene files use for it, through
// ComponentRegistry::add. Every string here equals its class's name, but the two are written
// separately: renaming a class does not change its string, while changing a string cuts off scene
// data that still carries the old one. The function keeps no state of its own and decides nothing;
// it only hands pairs to the registry. A new screen component that scenes should name needs its
// header included above and its own line here.
void registerScreenComponents() {
  platform::ComponentRegistry::add<DefaultManager>("DefaultManager");
  platform::ComponentRegistry::add<UIManager>("UIManager");
  platform::ComponentRegistry::add<UIEffect>("UIEffect");
  platform::ComponentRegistry::add<PopupManager>("PopupManager");
  platform::ComponentRegistry::add<VelButton>("VelButton");
  platform::ComponentRegistry::add<VelButton2>("VelButton2");
  platform::ComponentRegistry::add<VelDebugObject>("VelDebugObject");
  platform::ComponentRegistry::add<VelLocalLabel>("VelLocalLabel");
  platform::ComponentRegistry::add<UI_Tutorial>("UI_Tutorial");
  platform::ComponentRegistry::add<SceneLobby>("SceneLobby");
  platform::ComponentRegistry::add<UI_BI>("UI_BI");
  platform::ComponentRegistry::add<UI_Backkey>("UI_Backkey");
  platform::ComponentRegistry::add<UI_BackKeyScene>("UI_BackKeyScene");
  platform::ComponentRegistry::add<UI_PopupQuit>("UI_PopupQuit");
  platform::ComponentRegistry::add<UI_KestromGame>("UI_KestromGame");
  // TutorialManager has no behaviour of its own, yet scenes with tutorials carry it, so its name
  // needs an entry like those of the working components.
  platform::ComponentRegistry::add<TutorialManager>("TutorialManager");
  platform::ComponentRegistry::add<UI_BGM>("UI_BGM");
  platform::ComponentRegistry::add<UI_Background>("UI_Background");
  platform::ComponentRegistry::add<UI_ClearBackground>("UI_ClearBackground");
  platform::ComponentRegistry::add<UI_Store>("UI_Store");
  platform::ComponentRegistry::add<UI_Upgrade>("UI_Upgrade");
  platform::ComponentRegistry::add<SceneStage>("SceneStage");
  platform::ComponentRegistry::add<UI_StageItem>("UI_StageItem");
  platform::ComponentRegistry::add<UI_StageSelect>("UI_StageSelect");
}
