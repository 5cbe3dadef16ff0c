// Registers the screen framework's components for scene files.
#pragma once

// Component names: "DefaultManager", "UIManager", "UIEffect", "PopupManager", "VelButton", "VelButton2",
// "VelDebugObject", "VelLocalLabel", "UI_Tutorial", "SceneLobby", "UI_BI", "UI_Backkey",
// "UI_BackKeyScene", "UI_PopupQuit", "UI_KestromGame".
void registerScreenComponents();
