// The XDG user-dirs file read for the pictures folder, and whole-or-nothing writes of new files.
#include "platform/base/UserFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/base/Log.h"

namespace platform {

namespace {

// Finds the pictures folder by reading the environment and the user-dirs file, then leaving the
// text to a parser that touches neither. Writing goes through a ".part" file that takes the final
// name as its last step; each failure after its creation removes it again.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

std::string picturesFolderFromUserDirs(const std::string& userDirsText, const std::string& home) {
  std::istringstream lines(userDirsText);
  std::string line;
  std::string found;
  while (std::getline(lines, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    constexpr const char* kKey = "XDG_PICTURES_DIR=";
    if (line.compare(start, std::strlen(kKey), kKey) != 0) continue;
    // The value is written in double quotes: "$HOME/Pictures" or an absolute path.
    std::string value = line.substr(start + std::strlen(kKey));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
    // The size test comes first because a lone quote would pass as both the opening and the
    // closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) {
      if (home.empty()) continue;
      // Five is the length of "$HOME": with home "/home/me", "$HOME/Pictures" becomes
      // "/home/me/Pictures".
      value = home + value.substr(5);
    }
    found = value;  // the last entry wins, as the desktop reads it
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  // Both sides lose their trailing slashes before the comparison, so "$HOME/" still counts as the
  // home folder and gives "".
  std::string homeTrimmed = home;
  while (homeTrimmed.size() > 1 && homeTrimmed.back() == '/') homeTrimmed.pop_back();
  if (found.empty() || found.front() != '/' || found == homeTrimmed) return "";
  return found;
}

std::string userPicturesFolder() {
  const std::string home = environment("HOME");
  std::string config = environment("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is treated as unset. HOME is needed only for this fallback and for
  // "$HOME" entries, so an absolute setting works without it.
  if (config.empty() || config.front() != '/') {
    if (home.empty()) return "";
    config = home + "/.config";
  }
  std::ifstream file(config + "/user-dirs.dirs");
  if (!file) return "";
  std::ostringstream text;
  text << file.rdbuf();
  return picturesFolderFromUserDirs(text.str(), home);
}

bool writeNewFile(const std::string& path, const Bytes& bytes, std::string& error) {
  const std::filesystem::path target(path);
  std::error_code made;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), made);
  if (made) {
    error = concat("cannot create the folder '", target.parent_path().string(), "': ", made.message());
    return false;
  }
  const std::string temporary = path + ".part";
  // The "x" makes fopen fail when the temporary file exists already, so another writer's bytes are
  // not cut off.
  std::FILE* file = std::fopen(temporary.c_str(), "wbx");
  if (file == nullptr) {
    error = concat("cannot write '", temporary, "': ", std::strerror(errno));
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The call stands left of the && so that it runs even after a short write; likewise fclose
  // below, which must release the file in every case. Buffered bytes may fail only at these two
  // steps.
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    error = concat("writing '", temporary, "' failed (is the disk full?)");
    std::remove(temporary.c_str());
    return false;
  }
  // The name is taken last, so nobody sees a half-written picture under it.
  std::error_code renamed;
  bool named = false;
  // A POSIX rename silently replaces its target, so an existing file has to be ruled out first.
  if (std::filesystem::exists(target, renamed)) {
    error = concat("'", path, "' exists already; it is kept as it is");
  } else {
    std::filesystem::rename(temporary, target, renamed);
    named = !renamed;
    if (renamed) error = concat("cannot name the file '", path, "': ", renamed.message());
  }
  if (!named) {
    // Reached when the name was taken or the rename failed; a leftover temporary file would block
    // the next attempt's fopen.
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
