// Resources read from files put in memory first, then from the build's assets folder: a test can
// stand in or replace a file of the real assets.
#pragma once

#include <optional>
#include <string>

#include "platform/base/Resources.h"

namespace testing_support {

class LayeredResources final : public platform::ResourceProvider {
 public:
  platform::MemoryResources memory;
  platform::FolderResources folder{TINTARO_ASSETS_DIR};
  std::optional<platform::Bytes> read(const std::string& fileName) const override {
    if (auto bytes = memory.read(fileName)) return bytes;
    return folder.read(fileName);
  }
};

}  // namespace testing_support
