// Stages from raster pictures: the flat colours of a PNG are found and ordered, anti-aliased edges
// are merged into the colours they blend, and a colour that blends nothing is refused by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FindPalette.h"
#include "Image.h"
#include "Pack.h"
#include "support/TempDir.h"

namespace {

using picture::Entry;
using picture::Image;
using picture::Rgb;

constexpr Rgb kInk{0x20, 0x20, 0x30};
constexpr Rgb kRed{0xe0, 0x40, 0x40};
constexpr Rgb kBlue{0x40, 0x60, 0xe0};
// Seven parts red to three parts blue, as a drawing program smooths the edge between them: more
// than the tolerance away from either colour, but on the blend of the two.
constexpr Rgb kRedBlueEdge{0xb0, 0x4a, 0x70};

void paint(Image& image, int x, int y, Rgb colour, std::uint8_t alpha = 255) {
  std::uint8_t* p = image.pixel(x, y);
  p[0] = colour.red;
  p[1] = colour.green;
  p[2] = colour.blue;
  p[3] = alpha;
}

// A 14 x 8 drawing: a one-pixel ink frame round a red field (columns 1-6), a one-pixel smoothed
// edge (column 7) and a blue field (columns 8-12); the top-left corner is transparent.
Image framedFields() {
  Image image(14, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 14; ++x) {
      const bool frame = x == 0 || y == 0 || x == 13 || y == 7;
      paint(image, x, y, frame ? kInk : x < 7 ? kRed : x == 7 ? kRedBlueEdge : kBlue);
    }
  }
  paint(image, 0, 0, kInk, 40);  // below the alpha threshold: no pixel
  return image;
}

// Writes the image as a PNG and packs it through the file path a player's PNG takes.
picture::Result<picture::Picture> packThroughPng(const Image& image, const std::vector<Entry>& palette) {
  testing_support::TempDir dir;
  std::string error;
  const std::string png = (dir.path() / "drawing.png").string();
  const std::string paletteFile = (dir.path() / "drawing.palette.json").string();
  EXPECT_TRUE(picture::saveImage(image, png, error)) << error;
  std::FILE* out = std::fopen(paletteFile.c_str(), "wb");
  const std::string json = picture::paletteJson(palette);
  std::fwrite(json.data(), 1, json.size(), out);
  std::fclose(out);
  std::vector<std::string> warnings;
  return picture::packPng(png, paletteFile, warnings);
}

TEST(FindPalette, SmoothedEdgesMergeIntoTheColoursTheyBlendAndThePngPacksPixelForPixel) {
  const Image image = framedFields();
  picture::FindOptions options;
  options.darkestPrefilled = true;
  auto palette = picture::findPalette(image, options, "fields.png");
  ASSERT_TRUE(palette.value) << palette.error;
  // The ink frame is one pixel wide (no 2 x 2 block) yet flat; the edge colour is none of its own.
  const std::vector<Entry> expected{{1, kInk}, {0, kRed}, {0, kBlue}};
  EXPECT_EQ(*palette.value, expected);

  auto packed = packThroughPng(image, *palette.value);
  ASSERT_TRUE(packed.value) << packed.error;
  const picture::Picture& pic = *packed.value;
  EXPECT_EQ(pic.at(0, 0), picture::kNoPixel) << "a faint pixel is no pixel";
  EXPECT_EQ(pic.at(13, 0), 0) << "frame";
  EXPECT_EQ(pic.at(3, 3), 1) << "red field";
  EXPECT_EQ(pic.at(10, 3), 2) << "blue field";
  EXPECT_EQ(pic.at(7, 3), 1) << "the smoothed edge joins the colour it is nearer on the blend";
  const std::vector<std::size_t> counts{14 * 2 + 6 * 2 - 1, 6 * 6 + 6, 5 * 6};
  EXPECT_EQ(pic.pixelCounts(), counts);
}

TEST(FindPalette, OrdersPlayableColoursByAreaOrAsGiven) {
  const Image image = framedFields();
  struct Case {
    const char* order;  // "" for largest first
    std::vector<Rgb> playable;
    const char* error;  // part of the refusal, or nullptr
  };
  const Case cases[] = {
      {"", {kRed, kBlue}, nullptr},
      {"#4060e0,#e04040", {kBlue, kRed}, nullptr},
      {"#4060e0", {}, "leaves out the playable colour #e04040"},
      {"#4060e0,#e04040,#123456", {}, "names #123456"},
      {"#4060e0,#4060e0", {}, "named twice"},
  };
  for (const Case& c : cases) {
    picture::FindOptions options;
    options.darkestPrefilled = true;
    if (*c.order != '\0') {
      options.ordering = picture::ColourOrder::Given;
      ASSERT_TRUE(picture::parseColourList(c.order, options.order)) << c.order;
    }
    auto palette = picture::findPalette(image, options, "fields.png");
    if (c.error != nullptr) {
      ASSERT_FALSE(palette.value) << c.order;
      EXPECT_NE(palette.error.find(c.error), std::string::npos) << c.order << ": " << palette.error;
      continue;
    }
    ASSERT_TRUE(palette.value) << c.order << ": " << palette.error;
    std::vector<Rgb> playable;
    for (const Entry& entry : *palette.value) {
      if (!entry.prefilled()) playable.push_back(entry.colour);
    }
    EXPECT_EQ(playable, c.playable) << c.order;
  }
}

TEST(FindPalette, RefusesAColourThatBlendsNothingNamingItsPixel) {
  Image image = framedFields();
  paint(image, 4, 2, Rgb{0x10, 0xf0, 0x10});  // a green speck in the red field
  auto palette = picture::findPalette(image, picture::FindOptions{}, "speck.png");
  ASSERT_FALSE(palette.value);
  EXPECT_NE(palette.error.find("speck.png: pixel (4, 2) from the top-left has colour #10f010"), std::string::npos) << palette.error;

  // With a palette given, the packer refuses the same pixel.
  auto packed = packThroughPng(image, {{1, kInk}, {0, kRed}, {0, kBlue}});
  ASSERT_FALSE(packed.value);
  EXPECT_NE(packed.error.find("pixel (4, 2) from the top-left has colour #10f010"), std::string::npos) << packed.error;
}

TEST(FindPalette, RefusesPicturesThatAreNoFlatColourDrawing) {
  Image empty(4, 4);
  EXPECT_NE(picture::findPalette(empty, {}, "empty.png").error.find("no opaque pixel"), std::string::npos);

  // A smooth gradient: every 2 x 2 block a colour of its own, far too many to be a stage.
  Image gradient(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      paint(gradient, x, y, Rgb{static_cast<std::uint8_t>(x / 2 * 8), static_cast<std::uint8_t>(y / 2 * 8), 0x80});
    }
  }
  const auto result = picture::findPalette(gradient, {}, "gradient.png");
  ASSERT_FALSE(result.value);
  EXPECT_NE(result.error.find("flat colours; a stage holds at most 255"), std::string::npos) << result.error;

  // Only the outline: nothing is left to play once it is pre-filled.
  Image ink(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) paint(ink, x, y, kInk);
  }
  picture::FindOptions outline;
  outline.darkestPrefilled = true;
  EXPECT_NE(picture::findPalette(ink, outline, "ink.png").error.find("no playable colour"), std::string::npos);
}

}  // namespace
