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
