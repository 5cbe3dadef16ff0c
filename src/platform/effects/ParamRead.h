// Reading the effects' 0..1 parameters from scene files, with a message for a value out of range.
#pragma once

#include <string_view>

#include "platform/engine/ComponentRegistry.h"

namespace platform {

// A parameter limited to 0..1 (a NaN reads as 0).
inline float unitRange(float value) { return value >= 0.0F ? (value <= 1.0F ? value : 1.0F) : 0.0F; }

inline void readUnit(FieldReader& fields, std::string_view field, float& out) {
  float value = out;
  fields.read(field, value);
  if (!(value >= 0.0F && value <= 1.0F)) {
    fields.error(field, "takes 0 to 1");
    return;
  }
  out = value;
}

}  // namespace platform
