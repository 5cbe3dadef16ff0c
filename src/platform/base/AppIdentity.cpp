// The game's names, held for the engine's code that shows or files something for it.
#include "platform/base/AppIdentity.h"

#include <utility>

namespace platform {

namespace {
AppIdentity& held() {
  static AppIdentity identity;
  return identity;
}
}  // namespace

void setAppIdentity(AppIdentity identity) { held() = std::move(identity); }
const AppIdentity& appIdentity() { return held(); }

}  // namespace platform
