// The stage scene as the settings panel needs it, for builds that have no stage scene yet: the
// controller's "Main Camera" with the settings handlers, the panel, the loading panel and popups.
#pragma once

#include <optional>
#include <string>

#include "support/LayeredResources.h"

namespace online_test {

// The stage scene's parts the panel needs, while the build has no stage scene of its own.
inline constexpr const char* kStandInStage = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "StageSettings"},
    {"type": "Camera", "orthographicSize": 400, "clearFlags": "backdrop", "backgroundColor": "#FCEFF3",
     "cullingMask": ["Default"], "main": true}]},
  {"name": "UI Root", "layer": "UI", "components": [{"type": "UIRoot"},
    {"type": "UIManager", "mlst_UIObjects": ["UI Root/UI_SETTING", "UI Root/UI_LOADING"]}, {"type": "UI_BackKeyScene"}],
   "children": [{"name": "Camera", "position": [0, 0, -10], "layer": "UI",
                 "components": [{"type": "Camera", "clearFlags": "none", "cullingMask": ["UI"], "depth": 10}]},
                {"include": "SettingPanel"}, {"include": "Loading"}, {"include": "Popups"}]},
  {"include": "PersistentRoot"}]})";

// Puts the stand-in in place while the build's "SceneStage" does not carry the settings handlers.
inline void useStageScene(testing_support::LayeredResources& files) {
  std::optional<platform::Bytes> real = files.folder.read("Scenes/SceneStage.json");
  if (real && std::string(real->begin(), real->end()).find("\"StageSettings\"") != std::string::npos) return;
  files.memory.put("Scenes/SceneStage.json", kStandInStage);
}

}  // namespace online_test
