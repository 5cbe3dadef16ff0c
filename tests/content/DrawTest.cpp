// Drawing packed pictures: the uncoloured, finished and one-colour looks, and thumbnails that are
// fitted and centred, with a downscale that keeps edge colours clean.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Draw.h"
#include "Image.h"
#include "Picture.h"
#include "support/TempDir.h"

namespace {

using Rgba = std::array<int, 4>;

Rgba at(const picture::Image& image, int x, int y) {
  const std::uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// A 3 x 1 picture: pre-filled black, playable red, no pixel; plus a playable blue on a second row.
picture::Picture sample() {
  picture::Picture pic;
  pic.width = 3;
  pic.height = 2;
  pic.palette = {{1, {0, 0, 0}}, {0, {255, 0, 0}}, {0, {0, 0, 255}}};
  // Bottom row first: the bottom row is blue, empty, empty; the top row black, red, empty.
  pic.pixels = {2, picture::kNoPixel, picture::kNoPixel, 0, 1, picture::kNoPixel};
  return pic;
}

TEST(Draw, LooksTable) {
  const Rgba black{0, 0, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  const Rgba veiled{255, 255, 255, 204}, none{0, 0, 0, 0};
  struct Case {
    picture::Look look;
    int ordinal;
    std::array<Rgba, 4> expected;  // top-left, top-middle, top-right, bottom-left
  };
  const std::vector<Case> cases{
      {picture::Look::Uncoloured, 0, {black, veiled, none, veiled}},
      {picture::Look::Finished, 0, {black, red, none, blue}},
      {picture::Look::OneColour, 0, {none, red, none, none}},
      {picture::Look::OneColour, 1, {none, none, none, blue}},
  };
  for (const Case& c : cases) {
    const picture::Image image = picture::draw(sample(), c.look, c.ordinal);
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    const std::array<Rgba, 4> got{at(image, 0, 0), at(image, 1, 0), at(image, 2, 0), at(image, 0, 1)};
    EXPECT_EQ(got, c.expected) << "look " << static_cast<int>(c.look) << " ordinal " << c.ordinal;
  }
}

TEST(Draw, ParseLook) {
  picture::Look look = picture::Look::Finished;
  int ordinal = -1;
  EXPECT_TRUE(picture::parseLook("colour=3", look, ordinal));
  EXPECT_EQ(look, picture::Look::OneColour);
  EXPECT_EQ(ordinal, 3);
  for (const char* bad : {"colour=", "colour=-1", "colour=2x", "color=1", "Finished"}) {
    EXPECT_FALSE(picture::parseLook(bad, look, ordinal)) << bad;
  }
}

TEST(Draw, DownscaleAveragesOnlyCoveredColour) {
  // Opaque red beside fully transparent black: half coverage, still pure red, no dark fringe.
  picture::Image image(2, 1);
  image.pixel(0, 0)[0] = 255;
  image.pixel(0, 0)[3] = 255;
  const picture::Image half = picture::resample(image, 1, 1);
  EXPECT_EQ(at(half, 0, 0), (Rgba{255, 0, 0, 128}));
  // A uniform area stays uniform at a fractional scale.
  picture::Image grey(7, 5);
  for (std::size_t i = 0; i < grey.rgba.size(); ++i) grey.rgba[i] = i % 4 == 3 ? 255 : 90;
  const picture::Image scaled = picture::resample(grey, 3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(scaled, x, y), (Rgba{90, 90, 90, 255})) << x << ", " << y;
  }
}

TEST(Draw, ThumbnailIsSquareWithThePictureFittedAndCentred) {
  picture::Picture wide;
  wide.width = 40;
  wide.height = 20;
  wide.palette = {{0, {10, 200, 30}}};
  wide.pixels.assign(800, 0);
  const picture::Image thumb = picture::thumbnail(wide, picture::Look::Finished, 16);
  ASSERT_EQ(thumb.width, 16);
  ASSERT_EQ(thumb.height, 16);
  // 40 x 20 fits as 16 x 8, rows 4..11.
  for (int y = 0; y < 16; ++y) {
    const bool inside = y >= 4 && y < 12;
    EXPECT_EQ(at(thumb, 0, y)[3], inside ? 255 : 0) << "row " << y;
    EXPECT_EQ(at(thumb, 15, y)[3], inside ? 255 : 0) << "row " << y;
  }
  EXPECT_EQ(at(thumb, 8, 8), (Rgba{10, 200, 30, 255}));
}

// The build stores thumbnails and backgrounds as lossless WebP: every pixel comes back, also the
// colour under a transparent pixel, which the texture filter blends into soft edges.
TEST(Draw, WebpKeepsEveryPixelAndThePngStaysReadable) {
  picture::Image image(37, 19);
  for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>((i * 7919U) >> 3U);
  for (int x = 0; x < image.width; ++x) image.pixel(x, 0)[3] = 0;  // transparent, with colour
  testing_support::TempDir dir;
  for (const std::string name : {"image.webp", "image.png"}) {
    const std::string path = (dir.path() / name).string();
    std::string error;
    ASSERT_TRUE(picture::saveImage(image, path, error)) << error;
    auto read = picture::loadImage(path);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->rgba, image.rgba) << name;
  }
}

}  // namespace
