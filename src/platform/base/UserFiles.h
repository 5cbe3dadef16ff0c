// Files the player keeps outside the game's data folder: the desktop's pictures folder, and
// writing a new file there whole or not at all.
#pragma once

#include <string>

#include "platform/base/Resources.h"

namespace platform {

// The desktop's folder for the user's pictures: XDG_PICTURES_DIR from the user-dirs file
// ($XDG_CONFIG_HOME, else ~/.config, then "user-dirs.dirs"), with "$HOME" expanded. Empty when the
// file has no such entry, when it names the home folder itself (the desktop's way to turn the
// folder off) or when it is not an absolute path. The folder need not exist yet.
std::string userPicturesFolder();
// The same rule on the text of a user-dirs file, with `home` standing for $HOME.
std::string picturesFolderFromUserDirs(const std::string& userDirsText, const std::string& home);

// Writes `bytes` to `path`, creating its folder when missing. The bytes go to a temporary file
// beside it first, then take the name, so a failed write leaves no half file; an existing file
// at `path` is never replaced. False, with `error` saying what failed and where, otherwise.
bool writeNewFile(const std::string& path, const Bytes& bytes, std::string& error);

}  // namespace platform
