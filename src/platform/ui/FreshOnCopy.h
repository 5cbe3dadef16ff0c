// A member that template copies do not share: a copied component starts with a fresh value
// (an empty tween handle, no rendered texture) instead of the original's running state.
#pragma once

namespace platform {

template <typename T>
struct FreshOnCopy {
  T value{};
  FreshOnCopy() = default;
  FreshOnCopy(const FreshOnCopy&) {}
  FreshOnCopy& operator=(const FreshOnCopy&) {
    value = T{};
    return *this;
  }
};

}  // namespace platform
