// Stage entries: completion entries and the colour table's text form.
#include "data/StageItem.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/base/Log.h"

namespace {

// Converts a stage's colour table to and from a short text and gives bounds-checked access to its
// completion entries. Writing clamps each channel to 0..1 and rounds it to a byte, so colours come
// back in steps of 1/255. Reading checks the count, fills the table with default colours and then
// overwrites those whose group parses, so one damaged group costs one colour and not the table.
int channelToByte(float channel) {
  return static_cast<int>(std::lround(std::clamp(channel, 0.0F, 1.0F) * 255.0F));
}

void appendHexByte(std::string& out, int value) {
  static const char kDigits[] = "0123456789ABCDEF";
  out += kDigits[(value >> 4) & 0xF];
  out += kDigits[value & 0xF];
}

// Eight hexadecimal digits RRGGBBAA, or nothing when any of them is not one.
std::optional<platform::Color> parseColorGroup(std::string_view group) {
  if (group.size() != 8) return std::nullopt;
  int channels[4] = {};
  for (int i = 0; i < 4; ++i) {
    const char* from = group.data() + 2 * i;
    const auto [stop, error] = std::from_chars(from, from + 2, channels[i], 16);
    // from_chars takes a leading minus, so "-1" would parse without the sign test. Stopping early
    // means the second character is no hexadecimal digit, as in "4G".
    if (error != std::errc() || stop != from + 2 || *from == '-' || *from == '+') return std::nullopt;
  }
  return platform::Color::fromBytes(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace

std::optional<std::int32_t> StageItem::getCompleteIndex(std::int32_t nIndex) const {
  if (nIndex < 0 || nIndex >= getCompleteCount()) return std::nullopt;
  return mlst_Completes[static_cast<std::size_t>(nIndex)];
}

std::string StageItem::getColorTableString() const {
  std::string text = std::to_string(mlst_CurrentColorTables.size()) + "_";
  for (const platform::Color& color : mlst_CurrentColorTables) {
    for (float channel : {color.r, color.g, color.b, color.a}) appendHexByte(text, channelToByte(channel));
  }
  return text;
}

void StageItem::setColorTableString(const std::string& value) {
  mlst_CurrentColorTables.clear();
  if (value.empty()) return;
  const std::size_t underscore = value.find('_');
  const std::string_view countText(value.data(), underscore == std::string::npos ? value.size() : underscore);
  std::string_view groups;
  if (underscore != std::string::npos) {
    groups = std::string_view(value).substr(underscore + 1);
    // Text from a second underscore on is ignored.
    groups = groups.substr(0, groups.find('_'));
  }

  std::int32_t count = 0;
  const auto [stop, error] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
  // The limit is tested before the table is sized, so a damaged count cannot ask for a huge
  // allocation.
  if (error != std::errc() || stop != countText.data() + countText.size() || count < 0 || count > kMaxColors) {
    platform::logError("stage ", mn_Index, ": colour table text '", value, "' has no usable colour count");
    return;
  }
  if (count == 0) return;
  mlst_CurrentColorTables.assign(static_cast<std::size_t>(count), platform::Color{});
  for (std::size_t i = 0; i < mlst_CurrentColorTables.size(); ++i) {
    // substr() throws when it starts past the end, so the loop stops once the text runs out.
    // "2_FF0000FF" sets the first colour and stops at 8 >= 8, leaving the second at its default.
    if (8 * i >= groups.size()) break;
    if (const auto color = parseColorGroup(groups.substr(8 * i, 8))) mlst_CurrentColorTables[i] = *color;
  }
}
