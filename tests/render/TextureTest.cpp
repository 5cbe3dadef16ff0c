// Textures: pixel order, PNG orientation and round trip, bilinear resampling, misuse.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <array>

#include "platform/render/TextureFiles.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

// Checks that textures keep their pixels from the bottom row up while image files store the top
// row first. PNG output is read back through SDL_image and WebP input comes straight from libwebp,
// so a flip shared by the encoder and decoder under test cannot cancel itself out. The four
// colours give each pixel of a 2 x 2 texture its own value, so a swapped row or column shows at
// once. The later tests cover colour conversion, refused sizes, resampling and loading through the
// global resources.
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kClear{0, 0, 0, 0};

// Needs a surface with four bytes per pixel in r, g, b, a order. Rows are stepped by pitch rather
// than width * 4 because SDL may pad them, and row 0 is the image's top.
Color32 surfacePixel(SDL_Surface* s, int x, int row) {
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + row * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(Texture, PixelZeroIsTheBottomLeftOfTheSavedPng) {
  // 2 x 2: bottom row red, green; top row blue, transparent.
  TextureRef texture = Texture::create(2, 2);
  ASSERT_TRUE(texture->setPixels32({kRed, kGreen, kBlue, kClear}));
  Bytes png = encodePng(*texture);
  ASSERT_FALSE(png.empty());

  // The stream reads the bytes of png in place, so png must outlive it; the last argument makes
  // SDL_image close the stream.
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 names a byte order, not a packed integer, so surfacePixel can read bytes 0 to 3 as r,
  // g, b, a on any platform.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(surfacePixel(rgba, 0, 1), kRed);   // image row 1 is the bottom row
  EXPECT_EQ(surfacePixel(rgba, 1, 1), kGreen);
  EXPECT_EQ(surfacePixel(rgba, 0, 0), kBlue);
  EXPECT_EQ(surfacePixel(rgba, 1, 0), kClear);
  SDL_FreeSurface(rgba);

  TextureRef back = decodePng(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels32(), texture->pixels32());
  EXPECT_EQ(back->pixel(1, 0), kGreen);
}

// A lossless WebP file (as the build stores backgrounds) reads the same way: its first row is the
// texture's top.
TEST(Texture, WebpFilesDecodeBottomRowFirst) {
  const std::array<Color32, 4> topFirst{kBlue, kClear, kRed, kGreen};
  std::uint8_t* encoded = nullptr;
  // The stride of 8 is 2 pixels of 4 bytes. A size of 0 means the encoder failed; the buffer
  // belongs to libwebp and goes back through WebPFree once copied.
  const std::size_t size = WebPEncodeLosslessRGBA(reinterpret_cast<const std::uint8_t*>(topFirst.data()), 2, 2, 8, &encoded);
  ASSERT_GT(size, 0U);
  Bytes webp(encoded, encoded + size);
  WebPFree(encoded);
  TextureRef texture = decodePng(webp);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->pixels32(), (std::vector<Color32>{kRed, kGreen, kBlue, kClear}));
  webp.resize(webp.size() / 2);
  EXPECT_TRUE(decodePng(webp) == nullptr);
}

TEST(Texture, ColoursBecomeRoundedClampedBytes) {
  TextureRef texture = Texture::create(3, 1);
  ASSERT_TRUE(texture->setPixels({{0.5F, 1.5F, -1.0F, 1.0F}, Color::white(), Color::clear()}));
  // 0.5 * 255 = 127.5 rounds up to 128; 1.5 and -1 are clamped to 255 and 0.
  EXPECT_EQ(texture->pixel(0, 0), (Color32{128, 255, 0, 255}));
  EXPECT_EQ(texture->getPixels()[1], Color::white());
  EXPECT_EQ(texture->pixel(5, 0), kClear);  // outside reads transparent
}

TEST(Texture, RefusesWrongSizesAndForgetsItsPixelsWhenDestroyed) {
  TextureRef texture = Texture::create(2, 2);
  ASSERT_TRUE(texture->setPixels32({kRed, kRed, kRed, kRed}));
  // One colour for four pixels is refused as a whole: the old pixels stay.
  EXPECT_FALSE(texture->setPixels32({kBlue}));
  EXPECT_EQ(texture->pixel(0, 0), kRed);
  EXPECT_EQ(Texture::create(0, 5)->width(), 0);
  EXPECT_TRUE(decodePng(Bytes{1, 2, 3}) == nullptr);

  texture->destroy();
  EXPECT_TRUE(texture->isDestroyed());
  EXPECT_EQ(texture->width(), 0);
  EXPECT_TRUE(texture->pixels32().empty());
}

TEST(Texture, Resample) {
  struct Case {
    const char* name;
    int w, h;
    std::vector<std::uint8_t> grey;  // one channel, repeated into r, g, b; alpha 255
    int nw, nh;
    std::vector<std::uint8_t> expected;
  };
  // Values worked by hand from pixel centres. Stretching 2 to 4 samples the source at -0.25, 0.25,
  // 0.75 and 1.25, giving 0, 63.75, 191.25 and 255. Halving the ramp weighs four pixels 0.25,
  // 0.75, 0.75, 0.25, so the first output is (0 + 0 + 75 + 50) / 2 = 62.5, rounded to 63.
  const Case cases[] = {
      {"stretch a black-white pair", 2, 1, {0, 255}, 4, 1, {0, 64, 191, 255}},
      // Shrinking weighs a tent twice the output pixel wide, the edge pixel repeated beyond the end.
      {"halve a ramp", 4, 1, {0, 100, 200, 255}, 2, 1, {63, 215}},
      {"a one-pixel line survives a quarter shrink", 8, 1, {0, 0, 0, 255, 0, 0, 0, 0}, 2, 1, {40, 24}},
      {"one pixel fills any size", 1, 1, {77}, 3, 2, {77, 77, 77, 77, 77, 77}},
      {"vertical blend counts rows from the bottom", 1, 2, {0, 200}, 1, 4, {0, 50, 150, 200}},
      {"same size is unchanged", 2, 2, {1, 2, 3, 4}, 2, 2, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    TextureRef texture = Texture::create(c.w, c.h);
    std::vector<Color32> pixels;
    for (std::uint8_t v : c.grey) pixels.push_back({v, v, v, 255});
    ASSERT_TRUE(texture->setPixels32(pixels)) << c.name;
    ASSERT_TRUE(texture->resample(c.nw, c.nh)) << c.name;
    ASSERT_EQ(texture->width(), c.nw);
    ASSERT_EQ(texture->height(), c.nh);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(texture->pixels32()[i].g, c.expected[i]) << c.name << " at " << i;
      EXPECT_EQ(texture->pixels32()[i].a, 255) << c.name << " at " << i;
    }
  }
  EXPECT_FALSE(Texture::create(2, 2)->resample(0, 3));
}

TEST(Texture, LoadsTextureResourcesByPath) {
  TextureRef source = Texture::create(1, 2);
  ASSERT_TRUE(source->setPixels32({kGreen, kBlue}));
  auto memory = std::make_unique<MemoryResources>();
  memory->put("Data/Background/sky.png", encodePng(*source));
  auto previous = setResources(std::move(memory));

  TextureRef loaded = loadTexture("Data/Background/sky");
  EXPECT_TRUE(loadTexture("Data/Background/none") == nullptr);
  // Restored before the assertions below, since a failing ASSERT returns at once and would leave
  // this test's files installed for later tests.
  setResources(std::move(previous));

  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->height(), 2);
  EXPECT_EQ(loaded->pixel(0, 0), kGreen);
  EXPECT_EQ(loaded->pixel(0, 1), kBlue);
}

}  // namespace
}  // namespace platform
