// Packed picture resources: run-length unpacking, the little-endian cursor, malformed input and
// whole picture records.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "picture/PictureRecord.h"
#include "picture/ResourceLoader.h"
#include "platform/base/Log.h"
#include "platform/base/Resources.h"
#include "support/RunLength.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"

namespace {

using platform::Bytes;

// Installs an in-memory resource provider and collects error lines for the length of a test.
class PictureResources : public ::testing::Test {
 protected:
  // Nothing to set up here: the members below are built with the fixture before SetUp runs and are
  // destroyed after TearDown.
  void SetUp() override {
  }
  void TearDown() override {
  }

  // Adds the ".bytes" ending that the loader's callers leave out, so tests use the same path for
  // putting and loading.
  void put(const std::string& path, const Bytes& bytes) { memory_->put(path + ".bytes", bytes); }

  testing_support::ResourceSwap<> resources_;  // memory files for the test
  // Must stay below resources_, because members are initialised in the order they are declared and
  // this one points into it.
  platform::MemoryResources* memory_ = &resources_.files();
  testing_support::LogCapture errorLog_;  // the errors logged during the test
  // Refers to the log's own list, so clearing errors_ clears the captured lines too. It has to
  // follow errorLog_ for the same reason of order.
  std::vector<std::string>& errors_ = errorLog_.lines;

 private:
};

Bytes pack(const Bytes& content) { return testing_support::packRuns(content); }

// Writes the low byte first, so 256 becomes 00 01 00 00. Going through the unsigned type keeps the
// bit pattern of a negative value: -2 becomes FE FF FF FF.
void appendInt(Bytes& out, std::int32_t value) {
  const auto pattern = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(pattern >> shift));
}

// An unpacked record: header, palette entries (flag, r, g, b), pixels.
Bytes record(std::int32_t width, std::int32_t height, const std::vector<PaletteEntry>& palette, const Bytes& pixels) {
  // The header takes 12 bytes and each palette entry 7, so a 2 x 2 picture with two entries has
  // its pixels at bytes 26 to 29, 30 bytes in all.
  Bytes out;
  appendInt(out, width);
  appendInt(out, height);
  appendInt(out, static_cast<std::int32_t>(palette.size()));
  for (const PaletteEntry& entry : palette) {
    appendInt(out, entry.flag);
    out.insert(out.end(), {entry.red, entry.green, entry.blue});
  }
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

TEST_F(PictureResources, UnpacksRuns) {
  struct Case { const char* what; Bytes packed; Bytes unpacked; };
  // Packed data is a list of pairs, the value and then its count. A count is one byte, so a run of
  // 600 needs three pairs: 255 + 255 + 90.
  const Case cases[] = {
      {"600-run in three pairs", {0x2A, 255, 0x2A, 255, 0x2A, 90}, Bytes(600, 0x2A)},
      {"worked example", {0x05, 0x01, 0x00, 0x03, 0xFF, 0x02}, {0x05, 0x00, 0x00, 0x00, 0xFF, 0xFF}},
      {"empty resource", {}, {}},
      {"zero-count pairs add nothing", {0x07, 0x00, 0x09, 0x01, 0x08, 0x00}, {0x09}},
  };
  // One loader for every case: a reload must not keep the earlier, larger buffer.
  ResourceLoader loader;
  for (const Case& c : cases) {
    put("Data/Image/p", c.packed);
    ASSERT_TRUE(loader.LoadCompress("Data/Image/p")) << c.what;
    EXPECT_EQ(loader.bytes(), c.unpacked) << c.what;
    // Capacity is compared as well as size. The empty case follows larger ones on the same loader,
    // so it passes only if their memory was given up.
    EXPECT_EQ(loader.bytes().capacity(), c.unpacked.size()) << c.what << ": buffer not exactly sized";
    EXPECT_EQ(loader.position(), 0) << c.what;
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PictureResources, MissingAndOddResourcesFail) {
  ResourceLoader loader;
  EXPECT_FALSE(loader.LoadCompress("Data/Image/none"));
  EXPECT_FALSE(loader.Load("Data/Image/none"));
  EXPECT_TRUE(errors_.empty()) << "a missing picture is not reported";

  // One whole pair and then a lone value at offset 2, which is the byte the error must name.
  put("Data/Image/odd", {0x05, 0x01, 0x07});
  EXPECT_FALSE(loader.LoadCompress("Data/Image/odd"));
  // The first pair was complete, yet none of its output is kept after the failure.
  EXPECT_TRUE(loader.bytes().empty());
  ASSERT_EQ(errors_.size(), 1U);
  EXPECT_NE(errors_[0].find("Data/Image/odd"), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find("byte 2"), std::string::npos) << errors_[0];
  EXPECT_FALSE(loader.getByte());
}

TEST_F(PictureResources, LoadKeepsRawBytes) {
  // The same three bytes that fail as packed data are accepted here, because Load does no
  // unpacking and so does not need an even length.
  put("Data/raw", {0x05, 0x01, 0x07});
  ResourceLoader loader;
  ASSERT_TRUE(loader.Load("Data/raw"));
  EXPECT_EQ(loader.bytes(), (Bytes{0x05, 0x01, 0x07}));
}

TEST_F(PictureResources, CursorReadsLittleEndianAndStopsAtTheEnd) {
  struct Case { Bytes bytes; std::int32_t value; };
  // The cases cover the sign bit and the byte order: 00 01 00 00 is 256, and 80 in the last byte
  // gives the smallest 32-bit value.
  const Case cases[] = {
      {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {{0x00, 0x01, 0x00, 0x00}, 256},
      {{0x78, 0x56, 0x34, 0x12}, 0x12345678},
      {{0x00, 0x00, 0x00, 0x80}, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) {
    put("Data/int", c.bytes);
    ResourceLoader loader;
    ASSERT_TRUE(loader.Load("Data/int"));
    EXPECT_EQ(loader.getInt(), c.value);
    EXPECT_EQ(loader.position(), 4);
  }

  put("Data/Image/short", {0x01, 0x05});  // five bytes of 0x01
  ResourceLoader loader;
  ASSERT_TRUE(loader.LoadCompress("Data/Image/short"));
  EXPECT_EQ(loader.getByte(), 0x01);
  EXPECT_EQ(loader.getByte(), 0x01);
  // Two of the five bytes are used, so a four-byte read must fail even though some data is left.
  EXPECT_FALSE(loader.getInt()) << "three bytes left";
  EXPECT_EQ(loader.position(), 2) << "a failed read does not move the cursor";
  ASSERT_EQ(errors_.size(), 1U);
  EXPECT_NE(errors_[0].find("Data/Image/short"), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find("byte 2"), std::string::npos) << errors_[0];
  // The three bytes that were too few for an integer can still be read singly; the read after them
  // finds nothing.
  EXPECT_EQ(loader.getByte(), 0x01);
  EXPECT_EQ(loader.getByte(), 0x01);
  EXPECT_EQ(loader.getByte(), 0x01);
  EXPECT_FALSE(loader.getByte());
}

TEST_F(PictureResources, ReadsAWholeRecord) {
  // The flags are 1, 0, 2 and -1 so the test can show that 1 alone means prefilled, and not just
  // any value other than zero.
  const std::vector<PaletteEntry> palette = {
      {1, 0, 0, 0}, {0, 255, 0, 0}, {2, 0, 255, 0}, {-1, 10, 20, 30}};
  // Six pixels for 3 x 2. The value 255 marks an empty pixel, so it is allowed although the
  // palette has four entries.
  const Bytes pixels = {0, 1, 2, 255, 3, 3};
  Bytes content = record(3, 2, palette, pixels);
  content.push_back(0x77);  // bytes after the pixels are ignored
  put("Data/Image/cat", pack(content));

  // Takes the bare name; the folder and the ending are added on the way to the resource stored
  // above.
  const auto picture = loadPictureRecord("cat");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  ASSERT_EQ(picture->palette.size(), 4U);
  EXPECT_TRUE(picture->palette[0].isPrefilled());
  for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(picture->palette[i].isPrefilled()) << i;
  EXPECT_EQ(picture->palette[3].flag, -1);
  EXPECT_EQ(picture->palette[1].color(), (platform::Color{1.0F, 0.0F, 0.0F, 1.0F}));
  EXPECT_EQ(picture->palette[3].color(), platform::Color::fromBytes(10, 20, 30));
  EXPECT_EQ(picture->pixels, pixels);
  EXPECT_FALSE(picture->findBadPixel());
  EXPECT_TRUE(errors_.empty());

  // A picture that does not exist gives no record and, as with the loader, no error line.
  EXPECT_FALSE(loadPictureRecord("dog"));
  EXPECT_TRUE(errors_.empty());
}

TEST(PictureRecord, PaletteIndicesAreChecked) {
  struct Case { std::size_t paletteSize; Bytes pixels; std::optional<std::size_t> bad; };
  // The expected value is the position of the first bad pixel, not its colour. With two entries,
  // {1, 2, 0} fails at position 1 because 2 is past the last index. 254 fails too, since 255 is
  // the one value exempt from the check.
  const Case cases[] = {
      {0, {255, 255}, std::nullopt},   // no colours: every pixel must be empty
      {0, {255, 0}, 1},
      {2, {1, 0, 255}, std::nullopt},
      {2, {1, 2, 0}, 1},
      {2, {254}, 0},
  };
  for (const Case& c : cases) {
    PictureRecord picture;
    picture.palette.resize(c.paletteSize);
    picture.pixels = c.pixels;
    EXPECT_EQ(picture.findBadPixel(), c.bad) << "palette of " << c.paletteSize;
  }
}

TEST_F(PictureResources, RecordsShorterThanAnnouncedFail) {
  const std::vector<PaletteEntry> palette = {{0, 1, 2, 3}, {1, 4, 5, 6}};
  // 30 bytes: header 0 to 11, palette 12 to 25, pixels 26 to 29. The cuts below are placed by
  // these offsets.
  const Bytes whole = record(2, 2, palette, {0, 1, 1, 0});
  struct Case { const char* what; Bytes content; const char* mentions; };
  // Cutting at 6 leaves the width whole but two bytes of the height, hence "byte 4". The huge size
  // multiplies to 2^32, which would wrap to 0 in 32 bits and look as if it fitted. The bad pixel
  // is number 2, at byte 26 + 2 = 28.
  const Case cases[] = {
      {"empty", {}, "byte 0"},
      {"header cut", Bytes(whole.begin(), whole.begin() + 6), "byte 4"},
      {"palette cut", Bytes(whole.begin(), whole.begin() + 20), "palette count 2"},
      {"last pixel missing", Bytes(whole.begin(), whole.end() - 1), "palette count 2"},
      {"negative width", record(-2, 2, palette, {0, 1, 1, 0}), "width -2"},
      {"negative palette count", [] { Bytes b; appendInt(b, 1); appendInt(b, 1); appendInt(b, -3); b.push_back(0); return b; }(),
       "palette count -3"},
      {"huge size", record(0x10000, 0x10000, palette, {0, 1, 1, 0}), "palette count 2"},
      {"pixel beyond the palette", record(2, 2, palette, {0, 1, 2, 0}), "pixel 2 (byte 28) names palette entry 2"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the count of 1 below means exactly one error for this input.
    errors_.clear();
    put("Data/Image/bad", pack(c.content));
    EXPECT_FALSE(loadPictureRecord("bad")) << c.what;
    ASSERT_EQ(errors_.size(), 1U) << c.what;
    EXPECT_NE(errors_[0].find("Data/Image/bad"), std::string::npos) << c.what << ": " << errors_[0];
    EXPECT_NE(errors_[0].find(c.mentions), std::string::npos) << c.what << ": " << errors_[0];
  }
}

// Random packed bytes must either fail cleanly or give a record whose sizes agree.
TEST_F(PictureResources, RandomBytesNeverReadOutsideTheContent) {
  // The seed is fixed, so a failing round comes up again on the next run.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 48);
  int records = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes packed(static_cast<std::size_t>(length(random)));
    for (auto& b : packed) b = static_cast<std::uint8_t>(byte(random));
    // Small header values now and then, so some inputs get past the size checks.
    if (round % 3 == 0 && packed.size() >= 6) {
      // Bytes 0, 2 and 4 are run values; the counts between them stay random. With counts of 1 and
      // 11 for the first two pairs the header reads width 2, height 0 and no palette.
      packed[0] = 2;
      packed[2] = 0;
      packed[4] = 1;
    }
    put("Data/Image/fuzz", packed);

    ResourceLoader loader;
    const bool loaded = loader.LoadCompress("Data/Image/fuzz");
    // Unpacking fails for an odd length and for nothing else, so any even length, zero included,
    // must load.
    ASSERT_EQ(loaded, packed.size() % 2 == 0);
    if (!loaded) continue;
    const auto picture = readPictureRecord(loader);
    if (!picture) continue;
    ++records;
    ASSERT_GE(picture->width, 0);
    ASSERT_GE(picture->height, 0);
    // Each side is widened before multiplying, so the product cannot overflow an int.
    ASSERT_EQ(picture->pixels.size(), static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height));
    // Header, palette and pixels together must fit in the unpacked bytes. It is not an equality
    // because extra bytes after the pixels are allowed.
    ASSERT_LE(12 + 7 * picture->palette.size() + picture->pixels.size(), loader.bytes().size());
  }
  // Without this the test would pass even if every input were rejected and the checks above had
  // not run once.
  EXPECT_GT(records, 0) << "the loop never produced a readable record";
}

}  // namespace
