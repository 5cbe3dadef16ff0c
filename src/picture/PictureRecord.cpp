// Reading and checking a picture record from an unpacked picture resource.
#include "picture/PictureRecord.h"

#include "picture/ResourceLoader.h"
#include "platform/base/Log.h"

namespace {

constexpr std::int64_t kPaletteEntryBytes = 7;  // flag (4), red, green, blue

// A size field must be non-negative and its announced content must still be there, so a
// damaged header never makes the reader allocate or walk beyond the unpacked bytes.
bool checkAnnounced(const ResourceLoader& loader, const char* field, std::int32_t value, std::int64_t bytesNeeded) {
  if (value < 0) {
    platform::logError("picture resource '", loader.name(), "': ", field, " ", value, " before byte ",
                       loader.position(), " is negative");
    return false;
  }
  if (bytesNeeded > static_cast<std::int64_t>(loader.remaining())) {
    platform::logError("picture resource '", loader.name(), "': ", field, " ", value, " announces ",
                       bytesNeeded, " bytes from byte ", loader.position(), " but only ", loader.remaining(),
                       " remain");
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::size_t> PictureRecord::findBadPixel() const {
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] != kNoPixel && pixels[i] >= palette.size()) return i;
  }
  return std::nullopt;
}

std::optional<PictureRecord> readPictureRecord(ResourceLoader& loader) {
  const auto width = loader.getInt();
  if (!width) return std::nullopt;
  const auto height = loader.getInt();
  if (!height) return std::nullopt;
  const auto count = loader.getInt();
  if (!count) return std::nullopt;
  if (!checkAnnounced(loader, "width", *width, 0) || !checkAnnounced(loader, "height", *height, 0)) {
    return std::nullopt;
  }
  const std::int64_t pixelCount = std::int64_t{*width} * *height;
  if (!checkAnnounced(loader, "palette count", *count, kPaletteEntryBytes * *count + pixelCount)) {
    return std::nullopt;
  }

  // Every read below is covered by the check above, so none of them can fail.
  PictureRecord record;
  record.width = *width;
  record.height = *height;
  record.palette.resize(static_cast<std::size_t>(*count));
  for (PaletteEntry& entry : record.palette) {
    entry.flag = *loader.getInt();
    entry.red = *loader.getByte();
    entry.green = *loader.getByte();
    entry.blue = *loader.getByte();
  }
  const auto from = loader.bytes().begin() + loader.position();
  record.pixels.assign(from, from + static_cast<std::ptrdiff_t>(pixelCount));
  // A pixel naming a palette entry that is not there would draw as nothing: refuse the picture.
  if (const auto bad = record.findBadPixel()) {
    platform::logError("picture resource '", loader.name(), "': pixel ", *bad, " (byte ",
                       loader.position() + static_cast<std::int64_t>(*bad), ") names palette entry ",
                       int{record.pixels[*bad]}, " of a palette of ", *count);
    return std::nullopt;
  }
  return record;
}

std::optional<PictureRecord> loadPictureRecord(const std::string& name) {
  ResourceLoader loader;
  if (!loader.LoadCompress("Data/Image/" + name)) return std::nullopt;
  return readPictureRecord(loader);
}
