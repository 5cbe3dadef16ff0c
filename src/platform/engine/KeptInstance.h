// The one-instance rule of managers that live across scene loads: every scene may carry a copy of
// the manager (through a shared template), the first to wake is kept and later copies remove
// their own object.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace platform {

// Called from the manager's awake with its class's instance slot. The first instance takes the
// slot and keeps its object alive across scene loads; any later one destroys its own object.
// Returns whether `self` is the instance kept (a later copy does nothing more in awake).
template <typename T>
bool keepFirstInstance(T*& slot, T& self) {
  if (slot != nullptr && slot != &self) {
    self.gameObject().destroy();
    return false;
  }
  SceneManager::markKeepAlive(&self.gameObject());
  slot = &self;
  return true;
}

// Called from the manager's onDestroy: frees the slot when `self` holds it.
template <typename T>
void releaseInstance(T*& slot, const T& self) {
  if (slot == &self) slot = nullptr;
}

}  // namespace platform
