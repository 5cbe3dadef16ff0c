// A stage picture as the packer builds it and the packed resource stores it: size, palette and one
// palette index per pixel (bottom row first, 255 = no pixel), the writer and the run-length packing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace picture {

using Bytes = std::vector<std::uint8_t>;

// The pixel byte that means "no pixel"; it also caps a palette at 255 entries.
inline constexpr std::uint8_t kNoPixel = 255;
inline constexpr int kMaxPaletteEntries = 255;
inline constexpr int kMaxSide = 4096;  // pixels, either side

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// "#rrggbb", lower case.
std::string hexColour(const Rgb& colour);

struct Entry {
  std::int32_t flag = 0;  // 1: pre-filled; anything else: a playable colour
  Rgb colour;
  bool prefilled() const { return flag == 1; }
  bool operator==(const Entry&) const = default;
};

struct Picture {
  std::int32_t width = 0;   // pixels
  std::int32_t height = 0;  // pixels
  std::vector<Entry> palette;
  // width * height palette indices (or kNoPixel) in rows of `width`, the bottom row first.
  Bytes pixels;

  // Palette index of the pixel at (x, y) counted from the top-left as drawn.
  std::uint8_t at(int x, int yFromTop) const;
  // Palette indices of the playable colours, in play order.
  std::vector<int> playableEntries() const;
  // Pixels of each palette entry, indexed like the palette.
  std::vector<std::size_t> pixelCounts() const;
  bool operator==(const Picture&) const = default;
};

// A value or the reason there is none.
template <typename T>
struct Result {
  std::optional<T> value;
  std::string error;
  static Result failure(std::string message) { return Result{std::nullopt, std::move(message)}; }
};

// The unpacked record: W, H, N as little-endian 32-bit integers, N entries of (flag as a 32-bit
// integer, red, green, blue bytes), then the pixel bytes.
Bytes encodeRecord(const Picture& picture);
// Pairs of (value, count) with counts of 1..255: a longer run becomes several pairs.
Bytes packRuns(const Bytes& content);
// Whole files: packRuns(encodeRecord(...)).
bool writePackedFile(const std::string& path, const Picture& picture, std::string& error);
// Writes `bytes` as the whole file at `path`; false with a message naming the file otherwise.
bool writeBytes(const std::string& path, const Bytes& bytes, std::string& error);

// Reading goes through the game's own reader (`PictureRecord`), so the tool accepts exactly what
// the game accepts; on top of it the tool refuses sides over kMaxSide and palettes over
// kMaxPaletteEntries. Trailing bytes after the pixels are ignored. `name` starts every message.
Result<Picture> readPacked(const Bytes& packed, const std::string& name);
Result<Picture> readPackedFile(const std::string& path);

}  // namespace picture
