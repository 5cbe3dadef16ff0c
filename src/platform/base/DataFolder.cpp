// The player's persistent data folder.
#include "platform/base/DataFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"

namespace platform {
namespace {

std::string& folder() {
  static std::string path = ".";
  return path;
}

}  // namespace

const std::string& dataFolder() { return folder(); }

bool setDataFolder(const std::string& path) {
  std::string cleaned = path;
  while (cleaned.size() > 1 && cleaned.back() == '/') cleaned.pop_back();
  // The path is kept even when the folder cannot be made, so nothing falls back to writing into
  // the working folder; what needs the folder then fails on its own, with its own message.
  folder() = cleaned;
  std::error_code error;
  std::filesystem::create_directories(cleaned, error);
  if (error) {
    logError("cannot create the data folder '", cleaned, "': ", error.message());
    return false;
  }
  return true;
}

}  // namespace platform
