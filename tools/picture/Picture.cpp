// Record encoding and the run-length packing of stage pictures; reading through the game's reader.
#include "Picture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "picture/PictureRecord.h"
#include "picture/ResourceLoader.h"
#include "platform/base/Log.h"

namespace picture {

// Converts stage pictures between their in-memory form and the packed file. Writing runs
// encodeRecord, then packRuns, then writeBytes. Reading goes the other way through the game's
// loader and record reader, after which the tool's own size limits apply. The small accessors
// interpret the bottom-up pixel array and the palette flags for callers. Failures come back as a
// message rather than an exception.
std::string hexColour(const Rgb& colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

// Stored rows run bottom-up, so the row is flipped: with width 5 and height 4, (2, 0) is row 3,
// index 17. Coordinates are not range-checked; the caller must stay inside the picture.
std::uint8_t Picture::at(int x, int yFromTop) const {
  const auto row = static_cast<std::size_t>(height - 1 - yFromTop);
  return pixels[row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

std::vector<int> Picture::playableEntries() const {
  std::vector<int> entries;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if (!palette[i].prefilled()) entries.push_back(static_cast<int>(i));
  }
  return entries;
}

std::vector<std::size_t> Picture::pixelCounts() const {
  std::vector<std::size_t> counts(palette.size(), 0);
  for (const std::uint8_t p : pixels) {
    // The bound skips kNoPixel: a palette of at most 255 entries has indices 0..254, so 255 is not
    // counted.
    if (p < counts.size()) ++counts[p];
  }
  return counts;
}

namespace {

// Shifting an unsigned copy keeps negative values well defined and fixes the byte order whatever
// the host: 260 becomes 4, 1, 0, 0.
void putInt(Bytes& out, std::int32_t value) {
  const auto pattern = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(pattern >> shift));
}

}  // namespace

Bytes encodeRecord(const Picture& picture) {
  Bytes out;
  // Three integers take 12 bytes and each entry 7 (4 for the flag, 3 for the channels), so 2 x 1
  // pixels with two colours make 28 bytes.
  out.reserve(12 + picture.palette.size() * 7 + picture.pixels.size());
  putInt(out, picture.width);
  putInt(out, picture.height);
  putInt(out, static_cast<std::int32_t>(picture.palette.size()));
  for (const Entry& entry : picture.palette) {
    putInt(out, entry.flag);
    out.push_back(entry.colour.red);
    out.push_back(entry.colour.green);
    out.push_back(entry.colour.blue);
  }
  out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
  return out;
}

// The run stops at 255 because the count must fit one byte: 300 bytes of value 7 become (7, 255),
// (7, 45). Empty content gives empty output.
Bytes packRuns(const Bytes& content) {
  Bytes out;
  std::size_t i = 0;
  while (i < content.size()) {
    const std::uint8_t value = content[i];
    std::size_t run = 1;
    while (i + run < content.size() && content[i + run] == value && run < 255) ++run;
    out.push_back(value);
    out.push_back(static_cast<std::uint8_t>(run));
    i += run;
  }
  return out;
}

bool writeBytes(const std::string& path, const Bytes& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so testing the stream only afterwards catches a failed open, write
  // or flush with one check.
  out.close();
  if (!out) {
    error = platform::concat(path, ": cannot be written");
    return false;
  }
  return true;
}

bool writePackedFile(const std::string& path, const Picture& picture, std::string& error) {
  return writeBytes(path, packRuns(encodeRecord(picture)), error);
}

Result<Picture> readPacked(const Bytes& packed, const std::string& name) {
  using R = Result<Picture>;
  // The game's reader logs why it refuses a picture; here those lines become the error.
  std::string refused;
  // The sink writes into a local string, so it must be removed before this function returns. While
  // it is installed, lines below Error level are dropped.
  auto previous = platform::setLogSink([&refused](platform::LogLevel level, std::string_view line) {
    if (level == platform::LogLevel::Error) refused += (refused.empty() ? "" : "; ") + std::string(line);
  });
  ResourceLoader loader;
  std::optional<PictureRecord> record;
  if (loader.Unpack(packed, name)) record = readPictureRecord(loader);
  platform::setLogSink(std::move(previous));
  if (!record) return R::failure(refused.empty() ? platform::concat(name, ": not a packed picture") : refused);
  // Only the upper limit is checked here; smaller sizes are left to the game's reader.
  if (record->width > kMaxSide || record->height > kMaxSide) {
    return R::failure(platform::concat(name, ": size ", record->width, " x ", record->height, " is outside 0..", kMaxSide));
  }
  if (record->palette.size() > static_cast<std::size_t>(kMaxPaletteEntries)) {
    return R::failure(platform::concat(name, ": ", record->palette.size(), " palette entries; at most ", kMaxPaletteEntries));
  }
  Picture picture;
  picture.width = record->width;
  picture.height = record->height;
  for (const PaletteEntry& entry : record->palette) picture.palette.push_back(Entry{entry.flag, {entry.red, entry.green, entry.blue}});
  picture.pixels = std::move(record->pixels);
  return R{std::move(picture), {}};
}

Result<Picture> readPackedFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<Picture>::failure(platform::concat(path, ": cannot be opened"));
  // The extra parentheses keep this from being parsed as a function declaration.
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return readPacked(packed, path);
}

}  // namespace picture
