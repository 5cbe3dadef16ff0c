// The player's fit distance: how close to its home (picture pixels) a released piece must lie to
// snap into place. Strict by default; jigsaw players may choose a more forgiving fit.
#pragma once

#include <array>
#include <cstdint>

class SnapSetting {
 public:
  static constexpr std::int32_t kDefault = 10;
  static constexpr std::int32_t kMin = 1;
  static constexpr std::int32_t kMax = 60;
  // The choices the settings panel steps through.
  static constexpr std::array<std::int32_t, 3> kChoices{10, 20, 30};
  // Preferences key of the saved choice.
  static constexpr const char* kKey = "SNAP";

  // The saved choice, or the default when none (or a broken one) is saved.
  static std::int32_t get();
  // Saves `units`, limited to kMin..kMax; returns what was saved.
  static std::int32_t set(std::int32_t units);
  // The panel's next choice after `units`: the next larger of kChoices, wrapping to the first.
  static std::int32_t next(std::int32_t units);
};
