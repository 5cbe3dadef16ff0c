// How the game names itself where the engine shows or files something for it. The game sets it
// once at start-up; the engine's own code carries no game's name.
#pragma once

#include <string>

namespace platform {

struct AppIdentity {
  std::string title;   // the window title, the desktop notifications' sender, the simulated advert's brand
  std::string vendor;  // the per-user data folder's parent folder
  std::string name;    // the per-user data folder's own name, and the desktop notifications' icon
};

void setAppIdentity(AppIdentity identity);
// Empty names until the game has set them.
const AppIdentity& appIdentity();

}  // namespace platform
