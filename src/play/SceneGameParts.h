// What the play controller's source files (SceneGame*.cpp) share: the scene's UI manager and
// the popups it shows.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "screens/PopupManager.h"

class UIManager;

namespace scene_game {

inline constexpr const char* kTutorialHeader = "튜토리얼";

// The play scene's UIManager; null when the scene has none.
UIManager* ui();
// Shows a popup with the localised header and content; `yes` is the command sent to `receiver`.
void popup(POPUPTYPE type, const char* header, const char* content, platform::GameObject* receiver, const std::string& yes);

}  // namespace scene_game
