// Puts a fresh resource provider in place for one test (memory files by default; the arguments
// make the provider) and the previous one back when it goes. A fixture holds one as a member and
// writes its files through files().
#pragma once

#include <memory>
#include <utility>

#include "platform/base/Resources.h"

namespace testing_support {

template <typename Provider = platform::MemoryResources>
class ResourceSwap {
 public:
  template <typename... Args>
  explicit ResourceSwap(Args&&... args) {
    auto provider = std::make_unique<Provider>(std::forward<Args>(args)...);
    files_ = provider.get();
    previous_ = platform::setResources(std::move(provider));
  }
  ~ResourceSwap() { platform::setResources(std::move(previous_)); }
  ResourceSwap(const ResourceSwap&) = delete;
  ResourceSwap& operator=(const ResourceSwap&) = delete;

  // The provider put in place (valid while no test has put another one in its stead).
  Provider& files() const { return *files_; }

 private:
  Provider* files_ = nullptr;
  std::unique_ptr<platform::ResourceProvider> previous_;
};

}  // namespace testing_support
