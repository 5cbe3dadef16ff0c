// A stage picture as its packed resource holds it: size, palette and one palette index per pixel,
// bottom row first. Read once here so the picture model and the piece share one checked reader.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

class ResourceLoader;

struct PaletteEntry {
  std::int32_t flag = 0;  // 1: pre-filled colour; any other value: a playable colour
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool isPrefilled() const { return flag == 1; }
  // Channels / 255, alpha 1: the palette carries no alpha.
  platform::Color color() const { return platform::Color::fromBytes(red, green, blue); }
};

struct PictureRecord {
  // Pixel byte meaning "no pixel": fully transparent in every drawing.
  static constexpr std::uint8_t kNoPixel = 255;

  std::int32_t width = 0;   // pixels
  std::int32_t height = 0;  // pixels
  std::vector<PaletteEntry> palette;
  // width * height palette indices in rows of `width`; the first row is the bottom row.
  std::vector<std::uint8_t> pixels;

  // Position of the first pixel whose byte is neither a palette index nor kNoPixel, if any.
  std::optional<std::size_t> findBadPixel() const;
};

// Reads a whole record from the loader's cursor. Nothing, with a logged error naming the resource
// and the byte position, when a size is negative, the content is shorter than announced, or a
// pixel names a palette entry the palette lacks.
std::optional<PictureRecord> readPictureRecord(ResourceLoader& loader);

// Unpacks "Data/Image/" + name and reads its record. A missing picture gives nothing silently;
// a malformed one gives nothing with a logged error.
std::optional<PictureRecord> loadPictureRecord(const std::string& name);
