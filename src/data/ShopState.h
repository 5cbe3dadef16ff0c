// How a stage or a stage pack is held: the state kept in the open-stage list, the pack catalogue
// and the saved record (as its integer value).
#pragma once

#include <cstdint>
#include <optional>

enum class SHOPSTATE : std::int32_t {
  NONE = 0,     // a default stage, or a pack not owned
  FREEBUY = 1,  // a further value the saved record can hold
  CASHBUY = 2,  // the pack is owned (every pack is, from the first start)
};

// The state for a saved integer, or nothing when the integer names no state.
inline std::optional<SHOPSTATE> shopStateFromInt(std::int32_t value) {
  if (value < 0 || value > 2) return std::nullopt;
  return static_cast<SHOPSTATE>(value);
}

inline std::int32_t toInt(SHOPSTATE state) { return static_cast<std::int32_t>(state); }
