// The fit distance kept in the preferences store under its own key.
#include "data/SnapSetting.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/prefs/Preferences.h"

// Keeps the fit distance as decimal text under one preferences key and holds it to kMin..kMax both
// ways: get() answers kDefault for text with stray characters or a number out of range, while
// set() clamps.
std::int32_t SnapSetting::get() {
  const std::optional<std::string> saved = platform::preferences().getString(kKey);
  if (!saved) return kDefault;
  std::int32_t units = 0;
  const char* end = saved->data() + saved->size();
  const auto [at, error] = std::from_chars(saved->data(), end, units);
  if (error != std::errc{} || at != end || units < kMin || units > kMax) return kDefault;
  return units;
}

std::int32_t SnapSetting::set(std::int32_t units) {
  units = std::clamp(units, kMin, kMax);
  platform::preferences().setString(kKey, std::to_string(units));
  return units;
}

std::int32_t SnapSetting::next(std::int32_t units) {
  // Relies on kChoices ascending: 10 gives 20, 25 gives 30, and 30 or more wraps to 10.
  for (std::int32_t choice : kChoices) {
    if (choice > units) return choice;
  }
  return kChoices.front();
}
