// System libraries opened when first needed instead of linked: one that brings many others and
// that most runs never use (the HTTP client, desktop notifications) then costs nothing at start.
#pragma once

#include <string>

namespace platform {

class SharedLibrary {
 public:
  // Opens `name`, a file name the system's loader finds ("libcurl.so.4"); it stays open for the
  // rest of the run. When it cannot be opened, error() says why and every bind fails.
  explicit SharedLibrary(std::string name);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Points `function` at the library's `symbol`; false, with error() naming the symbol if it is the
  // first fault, when it is missing.
  template <typename Function>
  bool bind(const char* symbol, Function& function) {
    function = reinterpret_cast<Function>(find(symbol));
    return function != nullptr;
  }
  // "" while the library and every bound symbol were found.
  const std::string& error() const { return error_; }

 private:
  void* find(const char* symbol);

  std::string name_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform
