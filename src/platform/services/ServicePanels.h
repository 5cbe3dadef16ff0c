// Building blocks for the panels the desktop services draw over the game's UI in code: the
// advert, the leaderboard and the toast (notifications, and short messages of the game).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace platform {

class GameObject;
class UILabel;
class UISprite;

namespace panels {

// `source` through the localisation table, or as it is when the table has no entry.
std::string localText(const std::string& source);
// An object on the UI layer at `position` (canvas units) under `parent`.
GameObject* uiObject(const char* name, GameObject* parent, Vec3 position);
// A sprite of `texture` (9-sliced; a flat colour when null or missing), w × h canvas units.
UISprite* sprite(GameObject* object, const char* texture, float w, float h, Color colour, int depth);
UILabel* label(GameObject* parent, const char* name, Vec3 position, const std::string& text, float size, Color colour,
               int depth, bool bold = false);
// A pressable button with a caption that runs `action`.
GameObject* button(GameObject* parent, const char* name, Vec3 position, float w, float h, Color colour,
                   const std::string& caption, std::function<void()> action);
// A toast at the top of the game, over its panels (under an advert): a bold title over a line of
// text, gone after `seconds`. A toast already up is replaced. Returns the toast's root.
GameObject* toast(const std::string& title, const std::string& body, float seconds);
// The scene's "UI Root", or, in a scene without one, a root of its own named `ownRootName`.
GameObject* overlayParent(const char* ownRootName);
// Destroys the panel `root`, and its own root with it when it has one named `ownRootName`.
void destroyPanel(GameObject& root, const char* ownRootName);

}  // namespace panels

}  // namespace platform
