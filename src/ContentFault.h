// The screen that tells the player the game's own content is broken (a damaged stage table, a
// scene file that cannot be read): a plain message naming the file, shown in the window until the
// player closes it, after which the game ends with a failure status.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Backend;
struct RunOptions;
}

// Logs `file` and the reasons the log gave for it and shows them, running as `run` says (in a
// window until the player closes it; headless for its frames, with its screenshots); returns the
// exit status the game ends with (1).
int showContentFault(platform::Backend& backend, const platform::RunOptions& run, const std::string& file,
                     const std::vector<std::string>& reasons);
