// Registers the screen framework's components for scene files.
#pragma once

// Component names: "UIManager", "UIEffect", "PopupManager", "VelButton", "VelButton2",
// "VelDebugObject", "VelLocalLabel", "UI_Tutorial".
void registerScreenComponents();
