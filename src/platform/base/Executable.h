// Where the running program's own binary lives, so an installed game can find what was installed
// beside it.
#pragma once

#include <string>

namespace platform {

// The folder holding the running binary, without a trailing "/"; "" when the system cannot say.
std::string executableFolder();

}  // namespace platform
