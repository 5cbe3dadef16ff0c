// The player's persistent data folder: where the preferences store and debug files live.
#pragma once

#include <string>

namespace platform {

// The folder's path without a trailing "/". Set once at start-up from the settings.
const std::string& dataFolder();
// Sets the folder and creates it when missing; returns false (and logs why) when it cannot be
// made, the path being set all the same.
bool setDataFolder(const std::string& path);

}  // namespace platform

namespace platform {

// The platform's per-user preference folder for this game (SDL's preference path),
// or "./tintaro-data" when the platform offers none.
std::string defaultDataFolder();

}  // namespace platform
