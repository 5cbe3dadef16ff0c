// Record encoding and the run-length packing of stage pictures.
#include "Picture.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/base/Log.h"

namespace picture {

std::string hexColour(const Rgb& colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
  return text;
}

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
    if (p < counts.size()) ++counts[p];
  }
  return counts;
}

namespace {

void putInt(Bytes& out, std::int32_t value) {
  const auto pattern = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(pattern >> shift));
}

// A cursor over the record that refuses to read past its end.
class Reader {
 public:
  explicit Reader(const Bytes& bytes) : bytes_(bytes) {}
  bool has(std::size_t count) const { return bytes_.size() - pos_ >= count; }
  std::size_t position() const { return pos_; }
  std::int32_t getInt() {
    std::uint32_t pattern = 0;
    for (int j = 0; j < 4; ++j) pattern |= static_cast<std::uint32_t>(bytes_[pos_ + static_cast<std::size_t>(j)]) << (8 * j);
    pos_ += 4;
    return static_cast<std::int32_t>(pattern);
  }
  std::uint8_t getByte() { return bytes_[pos_++]; }

 private:
  const Bytes& bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

Bytes encodeRecord(const Picture& picture) {
  Bytes out;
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

Result<Picture> decodeRecord(const Bytes& record) {
  using R = Result<Picture>;
  Reader in(record);
  if (!in.has(12)) return R::failure(platform::concat("record of ", record.size(), " bytes is shorter than its 12-byte header"));
  Picture picture;
  picture.width = in.getInt();
  picture.height = in.getInt();
  const std::int32_t count = in.getInt();
  if (picture.width < 0 || picture.height < 0 || picture.width > kMaxSide || picture.height > kMaxSide) {
    return R::failure(platform::concat("record announces a size of ", picture.width, " x ", picture.height,
                                       " pixels, outside 0..", kMaxSide));
  }
  if (count < 0 || count > kMaxPaletteEntries) {
    return R::failure(platform::concat("record announces ", count, " palette entries, outside 0..", kMaxPaletteEntries));
  }
  for (std::int32_t i = 0; i < count; ++i) {
    if (!in.has(7)) return R::failure(platform::concat("palette entry ", i, " at byte ", in.position(), " runs past the end"));
    Entry entry;
    entry.flag = in.getInt();
    entry.colour.red = in.getByte();
    entry.colour.green = in.getByte();
    entry.colour.blue = in.getByte();
    picture.palette.push_back(entry);
  }
  const auto total = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  if (!in.has(total)) {
    return R::failure(platform::concat("record holds ", record.size() - in.position(), " pixel bytes at byte ",
                                       in.position(), " but announces ", total));
  }
  picture.pixels.reserve(total);
  for (std::size_t i = 0; i < total; ++i) {
    const std::uint8_t p = in.getByte();
    if (p != kNoPixel && p >= picture.palette.size()) {
      return R::failure(platform::concat("pixel ", i, " (x ", i % static_cast<std::size_t>(picture.width), ", y ",
                                         i / static_cast<std::size_t>(picture.width), " from the bottom) names palette entry ",
                                         int{p}, " of ", count));
    }
    picture.pixels.push_back(p);
  }
  return R{std::move(picture), {}};
}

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

Result<Bytes> unpackRuns(const Bytes& packed) {
  if (packed.size() % 2 != 0) {
    return Result<Bytes>::failure(platform::concat("odd length of ", packed.size(), " bytes: the last pair has no count"));
  }
  std::size_t total = 0;
  for (std::size_t k = 1; k < packed.size(); k += 2) total += packed[k];
  Bytes out;
  out.reserve(total);
  for (std::size_t k = 0; k < packed.size(); k += 2) out.insert(out.end(), packed[k + 1], packed[k]);
  return Result<Bytes>{std::move(out), {}};
}

bool writePackedFile(const std::string& path, const Picture& picture, std::string& error) {
  const Bytes packed = packRuns(encodeRecord(picture));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
  out.close();
  if (!out) {
    error = platform::concat(path, ": cannot be written");
    return false;
  }
  return true;
}

Result<Picture> readPackedFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<Picture>::failure(platform::concat(path, ": cannot be opened"));
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto content = unpackRuns(packed);
  if (!content.value) return Result<Picture>::failure(platform::concat(path, ": ", content.error));
  auto picture = decodeRecord(*content.value);
  if (!picture.value) picture.error = platform::concat(path, ": ", picture.error);
  return picture;
}

}  // namespace picture
