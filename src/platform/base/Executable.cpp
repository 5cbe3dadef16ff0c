// Where the running program's own binary lives.
#include "platform/base/Executable.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string executableFolder() {
  // Linux names the running binary in /proc; elsewhere there is no answer yet.
  std::error_code error;
  std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || binary.empty()) return "";
  return binary.parent_path().string();
}

}  // namespace platform
