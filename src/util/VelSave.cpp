// Save list: joining, splitting and the typed reads of "|"-joined values.
#include "util/VelSave.h"

#include <charconv>

// Keeps a list of strings that is written out as one joined text and read back through a cursor.
// setData() fills the list and rewinds; the getters must then be called in the order the values
// were added, since each successful read moves the shared cursor by one.
std::string VelSave::getData() const {
  std::string text;
  for (std::size_t i = 0; i < mlst_Values.size(); ++i) {
    if (i > 0) text += '|';
    text += mlst_Values[i];
  }
  return text;
}

void VelSave::setData(const std::string& value) {
  mn_Position = 0;
  mlst_Values.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = value.find('|', start);
    if (bar == std::string::npos) {
      // The text after the last bar is kept even when empty, so "" gives one empty value and "a|"
      // gives two values.
      mlst_Values.push_back(value.substr(start));
      return;
    }
    mlst_Values.push_back(value.substr(start, bar - start));
    start = bar + 1;
  }
}

std::optional<std::string> VelSave::getString() {
  if (static_cast<std::size_t>(mn_Position) >= mlst_Values.size()) return std::nullopt;
  return mlst_Values[static_cast<std::size_t>(mn_Position++)];
}

template <typename T>
std::optional<T> VelSave::nextNumber() {
  if (static_cast<std::size_t>(mn_Position) >= mlst_Values.size()) return std::nullopt;
  const std::string& text = mlst_Values[static_cast<std::size_t>(mn_Position)];
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole value must be the number: "12x", "" and " 12" are damaged values.
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  // Moves only after a full parse, so a refused value can still be taken with getString().
  ++mn_Position;
  return value;
}

std::optional<std::int32_t> VelSave::getInt() { return nextNumber<std::int32_t>(); }
std::optional<std::int64_t> VelSave::getLong() { return nextNumber<std::int64_t>(); }
// For an unsigned type from_chars accepts no minus sign, so "-1" gives nothing here.
std::optional<std::uint64_t> VelSave::getULong() { return nextNumber<std::uint64_t>(); }

std::optional<bool> VelSave::getBool() {
  const auto value = getInt();
  if (!value) return std::nullopt;
  return *value == 1;
}
