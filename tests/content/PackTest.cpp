// Packing drawn pictures: the record and its runs survive a round trip through the game's reader
// pixel for pixel, the record starts at the bottom row, and bad sources and bad packed pictures are
// refused with messages that name what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pack.h"
#include "Picture.h"
#include "picture/ResourceLoader.h"
#include "support/RunLength.h"

namespace {

// The build must define TINTARO_SOURCE_DIR as a string literal, because it is joined to the path
// at compile time. The closing slash lets a bare fixture name be appended.
const std::string kFixtures = TINTARO_SOURCE_DIR "/tests/fixtures/pictures/";

// A drawing and its palette are paired by name, so packFixture("tiny") reads tiny.svg and
// tiny.palette.json. The helper returns a value, which rules out the ASSERT macros; a failed pack
// is recorded by EXPECT and an empty picture is returned, so callers check the size before they
// index pixels.
picture::Picture packFixture(const std::string& name) {
  std::vector<std::string> warnings;
  auto result = picture::packSvg(kFixtures + name + ".svg", kFixtures + name + ".palette.json", warnings);
  EXPECT_TRUE(result.value) << result.error;
  return result.value.value_or(picture::Picture{});
}

// Packs a fixture drawing with a palette given as text; the error, or empty on success.
std::string packError(const std::string& svg, const std::string& paletteText) {
  // Errors come back from the first step that fails: palette text, then drawing, then matching the
  // two. A fault in the palette text is therefore reported without the drawing being opened.
  auto palette = picture::parsePalette(paletteText, "test.palette.json");
  if (!palette.value) return palette.error;
  auto image = picture::rasteriseSvg(kFixtures + svg + ".svg");
  if (!image.value) return image.error;
  std::vector<std::string> warnings;
  auto result = picture::quantise(*image.value, *palette.value, svg, warnings);
  return result.value ? std::string() : result.error;
}

// Written by the tool, packed by the tests' own packer, read back through the game's reader.
picture::Picture roundTrip(const picture::Picture& original) {
  // Using the tests' packer here keeps this check apart from picture::packRuns, so a mistake in
  // the tool's own run packing cannot cancel out against the reader.
  auto back = picture::readPacked(testing_support::packRuns(picture::encodeRecord(original)), "round trip");
  EXPECT_TRUE(back.value) << back.error;
  return back.value.value_or(picture::Picture{});
}

// Record index and picture position run in opposite vertical directions: a pixel y rows from the
// top sits at (height - 1 - y) * width + x. With 12 x 10 pixels the top row therefore starts at 9
// * 12 = 108, while at() takes y from the top.
TEST(Pack, TinyPictureKeepsPaletteOrderAndStartsAtTheBottomRow) {
  const picture::Picture pic = packFixture("tiny");
  ASSERT_EQ(pic.width, 12);
  ASSERT_EQ(pic.height, 10);
  const std::vector<picture::Entry> palette{{1, {0x20, 0x20, 0x20}}, {0, {0xe0, 0x40, 0x40}}, {0, {0x40, 0xa0, 0xe0}}};
  EXPECT_EQ(pic.palette, palette);
  const std::size_t w = 12;
  EXPECT_EQ(pic.pixels[0], picture::kNoPixel) << "bottom-left is empty";
  EXPECT_EQ(pic.pixels[w - 1], 2) << "bottom-right is the blue corner";
  EXPECT_EQ(pic.pixels[w * 9], 0) << "top-left is outline";
  EXPECT_EQ(pic.at(2, 3), 1);
  EXPECT_EQ(pic.at(8, 3), 2);
  // Outline is a 12 x 8 block less two 5 x 6 fields, 96 - 60 = 36; red fills one field with 30;
  // blue fills the other and adds the 6 pixels of the corner, 36. The remaining 18 of the 120
  // pixels are empty.
  const std::vector<std::size_t> counts{12 * 8 - 2 * 5 * 6, 30, 30 + 6};
  EXPECT_EQ(pic.pixelCounts(), counts);
  EXPECT_EQ(roundTrip(pic), pic);
}

TEST(Pack, LongRowsAreSplitIntoRunsOfAtMost255AndComeBack) {
  const picture::Picture pic = packFixture("runs");
  ASSERT_EQ(pic.pixels.size(), 900u);
  // Record order: the bottom row (two halves), the empty row, the full row.
  for (std::size_t i = 0; i < 900; ++i) {
    // Rows are 300 pixels wide, so the bottom row is 0 to 299 and changes colour at 150, the empty
    // row is 300 to 599 and the full row 600 to 899.
    const std::uint8_t expected = i < 150 ? 0 : i < 300 ? 1 : i < 600 ? picture::kNoPixel : 0;
    ASSERT_EQ(pic.pixels[i], expected) << "record pixel " << i;
  }
  // Packed data is a list of pairs, value first and count second, so the counts stand at the odd
  // offsets that the loop visits.
  const picture::Bytes packed = picture::packRuns(picture::encodeRecord(pic));
  std::size_t longest = 0;
  for (std::size_t k = 1; k < packed.size(); k += 2) {
    EXPECT_GE(packed[k], 1) << "pair " << k / 2 << " adds nothing";
    // The template argument is spelled out because the two operands differ in type, size_t and a
    // byte, and std::max could not deduce one.
    longest = std::max<std::size_t>(longest, packed[k]);
  }
  // A count is one byte, so 300 equal pixels need at least two pairs, such as 255 and 45.
  // Expecting exactly 255 shows that a long run fills the first count before a new pair begins.
  EXPECT_EQ(longest, 255u);
  EXPECT_EQ(roundTrip(pic), pic);
}

TEST(Pack, RunPackingTable) {
  struct Case {
    picture::Bytes content;
    picture::Bytes packed;
  };
  // The cases sit on both sides of the one-byte limit: 255 equal bytes make one pair, 256 spill a
  // single byte into a second, and 600 split into 255, 255 and 90. Parentheses in Bytes(255, 7)
  // mean 255 copies of 7; braces would make a list of two bytes.
  const std::vector<Case> cases{
      {{}, {}},
      {{5, 0, 0, 0, 255, 255}, {5, 1, 0, 3, 255, 2}},
      {picture::Bytes(255, 7), {7, 255}},
      {picture::Bytes(256, 7), {7, 255, 7, 1}},
      {picture::Bytes(600, 9), {9, 255, 9, 255, 9, 90}},
  };
  // The game's reader unpacks what the tool packs.
  ResourceLoader loader;
  // One loader serves all the cases, so each Unpack also has to replace what the case before it
  // left in bytes(). The first case requires empty input to succeed with empty content.
  for (const Case& c : cases) {
    EXPECT_EQ(picture::packRuns(c.content), c.packed) << c.content.size() << " bytes";
    ASSERT_TRUE(loader.Unpack(picture::packRuns(c.content), "table")) << c.content.size() << " bytes";
    EXPECT_EQ(loader.bytes(), c.content);
  }
}

TEST(Pack, MalformedRecordsAreRefusedNamingTheFault) {
  picture::Picture good;
  good.width = 2;
  good.height = 1;
  good.palette = {{0, {1, 2, 3}}};
  good.pixels = {0, picture::kNoPixel};
  // The cases below start from this valid record or from small variations, so that each carries
  // one fault and the expected message can only come from that fault.
  const picture::Bytes record = picture::encodeRecord(good);
  picture::Bytes badIndex = record;
  badIndex[19] = 1;  // the first pixel names entry 1 of a one-entry palette
  picture::Bytes negative = record;
  negative[3] = 0x80;  // width becomes negative
  // This picture is well formed and only one pixel too wide. encodeRecord writes it without
  // complaint, so the limit has to be enforced on reading.
  picture::Picture wide;
  wide.width = picture::kMaxSide + 1;
  wide.height = 1;
  wide.palette = good.palette;
  wide.pixels.assign(static_cast<std::size_t>(wide.width), 0);
  struct Case {
    const char* what;
    picture::Bytes packed;
    const char* fault;  // a piece of the message
  };
  // Most cases are wrapped in valid runs, so unpacking succeeds and the record itself must be
  // found faulty. The odd length case is passed raw, because three bytes cannot form whole pairs.
  const std::vector<Case> cases{
      {"shortened", testing_support::packRuns(picture::Bytes(record.begin(), record.end() - 1)), "remain"},
      {"bad index", testing_support::packRuns(badIndex), "palette entry 1"},
      {"negative width", testing_support::packRuns(negative), "negative"},
      {"short header", testing_support::packRuns(picture::Bytes(11, 0)), "past the end"},
      {"odd length", {1, 2, 3}, "odd length"},
      {"too wide for the tool", testing_support::packRuns(picture::encodeRecord(wide)), "outside 0..4096"},
  };
  for (const Case& c : cases) {
    const auto result = picture::readPacked(c.packed, "bad.bytes");
    EXPECT_FALSE(result.value) << c.what;
    EXPECT_NE(result.error.find("bad.bytes"), std::string::npos) << c.what << ": " << result.error;
    EXPECT_NE(result.error.find(c.fault), std::string::npos) << c.what << ": " << result.error;
  }
  picture::Bytes trailing = record;
  trailing.push_back(42);
  // Comparing the optional with a picture is true only if it holds a value equal to it, so a
  // refusal would fail here as well.
  EXPECT_EQ(picture::readPacked(testing_support::packRuns(trailing), "trailing").value, good)
      << "bytes after the pixels are ignored";
}

TEST(Pack, BadSourcesAreRefusedNamingTheFault) {
  // The generated colours run from #000000 to #0000ff and are all different, so the count of 256
  // is at fault and not a repeat.
  std::string manyColours = R"({"playable": [)";
  for (int i = 0; i < 256; ++i) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "%s\"#%06x\"", i == 0 ? "" : ", ", i);
    manyColours += colour;
  }
  manyColours += "]}";
  struct Case {
    const char* what;
    std::string svg;
    std::string palette;
    std::vector<std::string> mentions;
  };
  // The duplicate case writes one colour in upper and lower case, so the comparison must ignore
  // the case of hex digits. The misspelt member must be refused, not skipped, or its colours would
  // silently go missing.
  const std::vector<Case> cases{
      {"stray colour", "stray", R"({"prefilled": ["#202020"], "playable": ["#e04040"]})", {"pixel (2, 1)", "#00ff00"}},
      {"no playable colour", "tiny", R"({"prefilled": ["#202020", "#e04040", "#40a0e0"]})", {"no playable colour"}},
      {"too many colours", "tiny", manyColours, {"256 colours", "at most 255"}},
      {"duplicate colour", "tiny", R"({"prefilled": ["#202020"], "playable": ["#e04040", "#40A0E0", "#40a0e0"]})",
       {"#40a0e0", "repeats"}},
      {"unused colour", "tiny", R"({"prefilled": ["#202020"], "playable": ["#e04040", "#40a0e0", "#123456"]})",
       {"#123456", "used by no pixel"}},
      {"malformed colour", "tiny", R"({"prefilled": ["#202020"], "playable": ["red"]})", {"\"playable\"[0]", "#rrggbb"}},
      {"unknown member", "tiny", R"({"prefiled": ["#202020"], "playable": ["#e04040"]})", {"prefiled"}},
  };
  for (const Case& c : cases) {
    const std::string error = packError(c.svg, c.palette);
    ASSERT_FALSE(error.empty()) << c.what << " was accepted";
    for (const auto& mention : c.mentions) EXPECT_NE(error.find(mention), std::string::npos) << c.what << ": " << error;
  }
}

TEST(Pack, SizesOutsideTheLimitsAreRefused) {
  const std::vector<picture::Entry> palette{{0, {0, 0, 0}}};
  std::vector<std::string> warnings;
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{4097, 1}, {1, 4097}}) {
    // The image starts out fully transparent, so its one palette entry is also used by no pixel;
    // the size must still be the fault that is named.
    const auto result = picture::quantise(picture::Image(w, h), palette, "big", warnings);
    ASSERT_FALSE(result.value);
    EXPECT_NE(result.error.find("outside 1..4096"), std::string::npos) << result.error;
  }
}

TEST(Pack, ToleranceAndAlphaThreshold) {
  const std::vector<picture::Entry> palette{{0, {100, 100, 100}}, {0, {200, 40, 40}}};
  // One row: within tolerance of entry 0, within of entry 1, alpha just below the threshold, and
  // alpha at the threshold.
  picture::Image image(4, 1);
  // The first pixel is 40, 40 and 0 away from entry 0, just inside the tolerance. The third
  // matches no entry, yet passes because its alpha of 127 makes it empty before its colour
  // matters.
  const std::uint8_t pixels[4][4] = {{140, 60, 100, 255}, {190, 45, 30, 255}, {10, 10, 10, 127}, {100, 100, 100, 128}};
  for (int x = 0; x < 4; ++x) std::copy(pixels[x], pixels[x] + 4, image.pixel(x, 0));
  std::vector<std::string> warnings;
  const auto result = picture::quantise(image, palette, "edges", warnings);
  ASSERT_TRUE(result.value) << result.error;
  EXPECT_EQ(result.value->pixels, (picture::Bytes{0, 1, picture::kNoPixel, 0}));
  ASSERT_FALSE(warnings.empty()) << "one-pixel playable colours deserve a warning";
  // Entry 1 is no closer, 59 away in red. The last pixel still uses entry 0, so the refusal comes
  // from the colour and not from an unused entry.
  image.pixel(0, 0)[0] = 141;  // 41 from entry 0
  EXPECT_FALSE(picture::quantise(image, palette, "edges", warnings).value);
}

TEST(Pack, SpecksOfPlayableColoursAreFoundInReadingOrder) {
  // 12 x 12 of playable entry 0, with entry 1 as a 3 x 3 block (no speck), a lone pixel and a
  // diagonal pair (two specks), and a lone pre-filled pixel (not a piece, so not reported).
  picture::Picture pic;
  pic.width = 12;
  pic.height = 12;
  pic.palette = {{0, {1, 1, 1}}, {0, {2, 2, 2}}, {1, {3, 3, 3}}};
  pic.pixels.assign(144, 0);
  // Takes y from the top and flips it for the bottom-first record: (8, 2) lands at (11 - 2) * 12 +
  // 8 = 116.
  auto set = [&](int x, int yFromTop, std::uint8_t value) { pic.pixels[static_cast<std::size_t>((11 - yFromTop) * 12 + x)] = value; };
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) set(x, y, 1);
  }
  set(5, 9, 1);
  set(6, 10, 1);
  set(8, 2, 1);
  set(10, 0, 2);
  // Specks are gathered into one result per entry. A count of 2 means the diagonal pair was joined
  // into one speck beside the lone pixel. The first is (8, 2), although it was set last and the
  // pair lies earlier in the record, because reading order starts at the top.
  const auto specks = picture::findSpecks(pic);
  ASSERT_EQ(specks.size(), 1u);
  EXPECT_EQ(specks[0].entry, 1);
  EXPECT_EQ(specks[0].count, 2u);
  EXPECT_EQ(specks[0].firstX, 8);
  EXPECT_EQ(specks[0].firstY, 2);
}

}  // namespace
