// Opening system libraries at run time through the dynamic loader.
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "platform/base/Log.h"

namespace platform {

// Opens the library once, then looks up each symbol for bind through find. error_ keeps the first
// fault, be it the failed open or a missing symbol.
SharedLibrary::SharedLibrary(std::string name) : name_(std::move(name)) {
  // RTLD_NOW resolves the library's undefined symbols here, so an unmet one fails the open and not
  // a later call.
  handle_ = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    error_ = concat(name_, " cannot be loaded: ", why != nullptr ? why : "unknown error");
  }
}

void* SharedLibrary::find(const char* symbol) {
  if (handle_ == nullptr) return nullptr;
  void* found = dlsym(handle_, symbol);
  if (found == nullptr && error_.empty()) error_ = concat(name_, " has no ", symbol);
  return found;
}

}  // namespace platform
