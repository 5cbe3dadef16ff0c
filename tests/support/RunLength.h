// Packs bytes the way the packed picture resources store them: (value, count) pairs, runs split at
// 255. Written here on its own so the game reader's tests do not lean on the picture tool's packer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

inline std::vector<std::uint8_t> packRuns(const std::vector<std::uint8_t>& content) {
  std::vector<std::uint8_t> packed;
  for (std::size_t i = 0; i < content.size();) {
    std::size_t run = 1;
    while (i + run < content.size() && content[i + run] == content[i] && run < 255) ++run;
    packed.push_back(content[i]);
    packed.push_back(static_cast<std::uint8_t>(run));
    i += run;
  }
  return packed;
}

}  // namespace testing_support
