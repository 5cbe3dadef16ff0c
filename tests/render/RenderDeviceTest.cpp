// Drawing through the headless backend: quads land where asked (origin bottom-left), textures
// upload once until applied again, every kind of draw gives the pixels the software renderer gave
// when textures were stored bottom row first, and frames read back and save as PNG.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/app/Backend.h"
#include "platform/render/TextureFiles.h"
#include "support/TempDir.h"

namespace platform {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kGrey{40, 40, 40, 255};

void drawRect(RenderDevice& device, Texture& texture, float x0, float y0, float x1, float y1, Color tint) {
  device.drawTexture(texture, {0, 0, 1, 1}, {x0, y0, x1 - x0, y1 - y0}, tint);
}

// A filtered texture drawn at a quarter of its size shows the mean of what it covers: stripes of
// three white pixels and one black become an even light grey (191), not the white that sampling
// two neighbours of each four picks.
// Drawn again after a change, the smaller copy follows the change.
TEST(RenderDevice, DownscaledFilteredTexturesAreAveraged) {
  auto backend = HeadlessBackend::create(16, 16);
  ASSERT_TRUE(backend);
  RenderDevice& device = backend->device();
  constexpr int kSize = 64;
  std::vector<Color32> stripes(static_cast<std::size_t>(kSize * kSize));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) stripes[static_cast<std::size_t>(y * kSize + x)] = x % 4 != 3 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255};
  }
  TextureRef texture = Texture::create(kSize, kSize);
  texture->setFilterMode(FilterMode::Bilinear);
  texture->setPixels32(stripes);
  texture->apply();
  device.clear(kRed.toColor());
  drawRect(device, *texture, 0, 0, 16, 16, Color::white());
  for (const Color32 p : device.readPixels(2, 2, 12, 12)) {
    EXPECT_NEAR(p.r, 191, 8);
    EXPECT_NEAR(p.g, 191, 8);
  }
  texture->setPixels32(std::vector<Color32>(stripes.size(), kBlue));
  texture->apply();
  drawRect(device, *texture, 0, 0, 16, 16, Color::white());
  EXPECT_EQ(device.readPixels(8, 8, 1, 1)[0], kBlue);
}

// An opaque texture drawn at its size is copied without blending; given clear texels and drawn
// only from a smaller copy afterwards, it must blend again and leave the screen showing through.
TEST(RenderDevice, ATextureThatStopsBeingOpaqueBlendsWhenDrawnSmaller) {
  auto backend = HeadlessBackend::create(16, 16);
  ASSERT_TRUE(backend);
  RenderDevice& device = backend->device();
  constexpr int kSize = 64;
  TextureRef texture = Texture::create(kSize, kSize);
  texture->setFilterMode(FilterMode::Bilinear);
  texture->setPixels32(std::vector<Color32>(static_cast<std::size_t>(kSize * kSize), kBlue));
  texture->apply();
  drawRect(device, *texture, 0, 0, kSize, kSize, Color::white());
  ASSERT_EQ(device.readPixels(8, 8, 1, 1)[0], kBlue);
  texture->setPixels32(std::vector<Color32>(static_cast<std::size_t>(kSize * kSize), Color32{}));
  texture->apply();
  device.clear(kRed.toColor());
  drawRect(device, *texture, 0, 0, 16, 16, Color::white());
  EXPECT_EQ(device.readPixels(8, 8, 1, 1)[0], kRed);
}

// The draw as the software renderer made it from a copy stored bottom row first: the texel
// rectangle counted from the bottom, every draw not mirrored up turned over vertically.
void drawStoredBottomFirst(SDL_Renderer* renderer, const Texture& texture, Rect uv, Rect screen, Color tint, int screenH) {
  SDL_Texture* stored = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(), texture.height());
  SDL_UpdateTexture(stored, nullptr, texture.pixels32().data(), texture.width() * 4);
  SDL_SetTextureBlendMode(stored, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(stored, texture.filterMode() == FilterMode::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const Color32 by = Color32::from(tint);
  SDL_SetTextureColorMod(stored, by.r, by.g, by.b);
  SDL_SetTextureAlphaMod(stored, by.a);
  auto texel = [](float coordinate, int size) { return std::clamp(static_cast<int>(std::lround(coordinate * static_cast<float>(size))), 0, size); };
  const int u0 = texel(uv.xMin(), texture.width());
  const int u1 = texel(uv.xMax(), texture.width());
  const int v0 = texel(uv.yMin(), texture.height());
  const int v1 = texel(uv.yMax(), texture.height());
  const SDL_Rect texels{u0, v0, u1 - u0, v1 - v0};
  const SDL_FRect target{screen.xMin(), static_cast<float>(screenH) - screen.yMax(), std::fabs(screen.width), std::fabs(screen.height)};
  const bool mirrorX = (screen.width < 0.0F) != (uv.width < 0.0F);
  const bool turned = (screen.height < 0.0F) == (uv.height < 0.0F);
  const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (turned ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer, stored, &texels, &target, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_DestroyTexture(stored);
}

// Rows go to the renderer top-first now, scaled or mirrored parts are prepared and kept, opaque
// textures are copied without blending, and the headless screen blends parts into its rows
// itself: the screen must come out as it did, for every kind of draw, drawn once and again from
// what was kept, with a texture that keeps its pixels and one that let them go, through SDL's
// copies and through the device's own blending.
TEST(RenderDevice, EveryKindOfDrawGivesThePixelsOfTheBottomFirstCopy) {
  constexpr int kW = 61;
  constexpr int kH = 47;
  // Colour and alpha ramps with a hard edge, so scaling, blending and mirroring all show.
  std::vector<Color32> pixels;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 13; ++x) {
      pixels.push_back({static_cast<std::uint8_t>(x * 19), static_cast<std::uint8_t>(y * 28), static_cast<std::uint8_t>(x < 6 ? 30 : 220),
                        static_cast<std::uint8_t>(x == 12 ? 0 : 255 - y * 25)});
    }
  }
  // A 6 x 4 middle of one opaque colour in a frame of other colours, as a 9-slice panel has: its
  // middle drawn scaled is a fill, and must cover the same pixels with the same colour.
  std::vector<Color32> framed;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool middle = x >= 2 && x < 8 && y >= 2 && y < 6;
      framed.push_back(middle ? Color32{250, 236, 228, 255}
                              : Color32{static_cast<std::uint8_t>(x * 25), 40, static_cast<std::uint8_t>(y * 30), static_cast<std::uint8_t>(120 + y * 15)});
    }
  }
  const std::vector<Color32> oneColour(static_cast<std::size_t>(10 * 8), Color32{90, 160, 70, 255});
  const std::vector<Color32> halfClear(static_cast<std::size_t>(10 * 8), Color32{90, 160, 70, 128});
  // A half-transparent screen with a checked backdrop, so the blended alpha shows too.
  std::vector<Color32> checks;
  for (int i = 0; i < kW * kH; ++i) checks.push_back(i % 3 == 0 ? Color32{250, 240, 10, 255} : Color32{10, 90, 160, 170});

  struct Case {
    const char* what;
    Rect uv;
    Rect screen;
    Color tint;
    FilterMode filter;
    bool clip;
    bool opaque = false;  // every texel opaque: copied without blending where that gives the same pixels
    const std::vector<Color32>* texels = nullptr;  // 10 x 8 instead of the 13 x 9 ramps
  };
  const Rect middle{0.2F, 0.25F, 0.6F, 0.5F};
  const Case cases[] = {
      {"whole, own size", {0, 0, 1, 1}, {5.5F, 6.2F, 13, 9}, Color::white(), FilterMode::Bilinear, false},
      {"enlarged", {0, 0, 1, 1}, {3.4F, 2.7F, 40.3F, 33.9F}, Color::white(), FilterMode::Bilinear, false},
      {"a part at its own size", {0.25F, 0.3F, 0.5F, 0.6F}, {7, 8, 6.5F, 5.4F}, Color::white(), FilterMode::Bilinear, false},
      {"a part, enlarged", {0.25F, 0.3F, 0.5F, 0.6F}, {1, 1, 50, 30}, Color::white(), FilterMode::Bilinear, false},
      {"mirrored across", {0, 0, 1, 1}, {50, 4, -37, 25}, Color::white(), FilterMode::Bilinear, false},
      {"mirrored up by the texture", {0, 1, 1, -1}, {4, 4, 30, 30}, Color::white(), FilterMode::Bilinear, false},
      {"mirrored up by the screen", {0, 0, 1, 1}, {4, 34, 30, -30}, Color::white(), FilterMode::Bilinear, false},
      {"mirrored both ways", {1, 1, -1, -1}, {4, 4, 30, 30}, Color::white(), FilterMode::Bilinear, false},
      {"tinted, half transparent", {0, 0, 1, 1}, {2, 2, 55, 40}, {0.8F, 0.5F, 1.0F, 0.45F}, FilterMode::Bilinear, false},
      {"partly off screen", {0, 0, 1, 1}, {-20.6F, 30.2F, 50, 40}, Color::white(), FilterMode::Bilinear, false},
      {"clipped", {0, 0, 1, 1}, {3.4F, 2.7F, 40.3F, 33.9F}, Color::white(), FilterMode::Bilinear, true},
      {"point filtered", {0, 0, 1, 1}, {0, 0, 47, 31}, Color::white(), FilterMode::Point, false},
      {"whole, own size, tinted half transparent", {0, 0, 1, 1}, {5.5F, 6.2F, 13, 9}, {0.8F, 0.5F, 1.0F, 0.45F}, FilterMode::Bilinear, false},
      {"whole, own size, partly off screen and clipped", {0, 0, 1, 1}, {-4.6F, 15.2F, 13, 9}, Color::white(), FilterMode::Bilinear, true},
      {"opaque, own size", {0, 0, 1, 1}, {5.5F, 6.2F, 13, 9}, Color::white(), FilterMode::Bilinear, false, true},
      {"opaque, own size, tinted", {0, 0, 1, 1}, {5.5F, 6.2F, 13, 9}, {0.8F, 0.5F, 1.0F, 1.0F}, FilterMode::Bilinear, false, true},
      {"opaque, half transparent", {0, 0, 1, 1}, {5.5F, 6.2F, 13, 9}, {1.0F, 1.0F, 1.0F, 0.45F}, FilterMode::Bilinear, false, true},
      {"opaque, partly off screen and clipped", {0, 0, 1, 1}, {-4.6F, 15.2F, 13, 9}, Color::white(), FilterMode::Bilinear, true, true},
      {"opaque, enlarged", {0, 0, 1, 1}, {3.4F, 2.7F, 40.3F, 33.9F}, Color::white(), FilterMode::Bilinear, false, true},
      {"one-colour middle, enlarged", middle, {3.4F, 2.7F, 40.3F, 33.9F}, Color::white(), FilterMode::Bilinear, false, false, &framed},
      {"one-colour middle, tinted", middle, {2, 2, 55, 40}, {0.8F, 0.5F, 0.9F, 1.0F}, FilterMode::Bilinear, false, false, &framed},
      {"one-colour middle, tinted half transparent", middle, {2, 2, 55, 40}, {0.8F, 0.5F, 1.0F, 0.45F}, FilterMode::Bilinear, false, false, &framed},
      {"one-colour middle, mirrored both ways", {0.8F, 0.75F, -0.6F, -0.5F}, {4, 4, 30, 30}, Color::white(), FilterMode::Bilinear, false, false, &framed},
      {"one-colour middle, partly off screen", middle, {-20.6F, 30.2F, 50, 40}, Color::white(), FilterMode::Point, false, false, &framed},
      {"one-colour middle, clipped", middle, {3.4F, 2.7F, 40.3F, 33.9F}, {0.3F, 0.6F, 0.9F, 1.0F}, FilterMode::Bilinear, true, false, &framed},
      {"one-colour middle, thinner than a pixel", middle, {3.4F, 2.7F, 0.6F, 20.0F}, Color::white(), FilterMode::Bilinear, false, false, &framed},
      {"a frame around a one-colour middle", {0.1F, 0.125F, 0.8F, 0.75F}, {1, 1, 50, 30}, Color::white(), FilterMode::Bilinear, false, false, &framed},
      {"one colour, mirrored up", {0, 1, 1, -1}, {4.5F, 4.2F, 30.6F, 28.1F}, Color::white(), FilterMode::Bilinear, false, false, &oneColour},
      {"one colour, shrunk", {0, 0, 1, 1}, {4.5F, 4.2F, 4.1F, 3.2F}, {0.8F, 0.5F, 0.9F, 1.0F}, FilterMode::Bilinear, false, false, &oneColour},
      {"one colour, half transparent", {0, 0, 1, 1}, {3.4F, 2.7F, 40.3F, 33.9F}, Color::white(), FilterMode::Bilinear, false, false, &halfClear},
  };
  std::vector<Color32> opaque = pixels;
  for (Color32& p : opaque) p.a = 255;
  // Once through SDL's copies, once with the device blending into the screen's rows itself.
  for (const bool own : {false, true}) {
    for (const bool release : {false, true}) {
      for (const Case& c : cases) {
        const std::vector<Color32>& texels = c.texels != nullptr ? *c.texels : c.opaque ? opaque : pixels;
        const int texW = c.texels != nullptr ? 10 : 13;
        const int texH = c.texels != nullptr ? 8 : 9;
        std::vector<Color32> shown[2];
        TextureRef texture = Texture::create(texW, texH);
        texture->setPixels32(texels);
        texture->setFilterMode(c.filter);
        texture->apply();
        const TextureRef reference = Texture::create(texW, texH);
        reference->setPixels32(texels);
        reference->setFilterMode(c.filter);
        for (const bool now : {false, true}) {
          SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
          SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
          ASSERT_NE(renderer, nullptr);
          {
            RenderDevice device(renderer, own ? surface : nullptr);
            TextureRef backdrop = Texture::create(kW, kH);
            backdrop->setPixels32(checks);
            backdrop->apply();
            device.clear({0.2F, 0.4F, 0.6F, 0.5F});
            drawRect(device, *backdrop, 0, 0, kW, kH, Color::white());
            const Rect area{9, 7, 30, 20};
            device.setClip(c.clip ? &area : nullptr);
            for (int twice = 0; twice < 2; ++twice) {
              if (now) {
                if (release && twice == 0) {
                  // Drawn whole once, it hands its pixels over and keeps none; a device blending
                  // into its own screen reads them there and keeps them instead.
                  texture->releasePixelsOnUpload();
                  device.drawTexture(*texture, {0, 0, 1, 1}, {0, 0, static_cast<float>(texW), static_cast<float>(texH)}, Color::clear());
                  EXPECT_EQ(texture->hasPixels(), own) << c.what;
                }
                device.beginFrame();
                device.drawTexture(*texture, c.uv, c.screen, c.tint);
              } else {
                drawStoredBottomFirst(renderer, *reference, c.uv, c.screen, c.tint, kH);
              }
            }
            shown[now ? 1 : 0] = device.readPixels(0, 0, kW, kH);
            texture->setGpu(nullptr);
          }
          SDL_DestroyRenderer(renderer);
          SDL_FreeSurface(surface);
        }
        EXPECT_EQ(shown[1], shown[0]) << c.what << (release ? ", pixels released" : "") << (own ? ", own blending" : "");
      }
    }
  }
}

// The headless screen scales, mirrors and blends parts into its rows itself; on noise (every
// alpha, channels apart) every pixel must come out as SDL's own copies make it: parts kept, made
// once, and made row by row for a texture changing every frame, tinted or not, cut by the screen
// edge and the clip, point filtered, and parts too thin for the linear scaler.
TEST(RenderDevice, PartsBlendedIntoTheScreenMatchSdlsOwnCopies) {
  constexpr int kW = 53;
  constexpr int kH = 41;
  auto backend = HeadlessBackend::create(kW, kH);
  ASSERT_TRUE(backend);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    RenderDevice sdlCopies(renderer);  // knows no surface: every part goes through SDL
    std::mt19937 random(17);
    auto noise = [&random](int n) {
      std::vector<Color32> out(static_cast<std::size_t>(n));
      for (Color32& p : out) {
        p = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
             static_cast<std::uint8_t>(random())};
      }
      return out;
    };
    const std::vector<Color32> screen = noise(kW * kH);
    constexpr int kTexW = 11;
    constexpr int kTexH = 7;
    std::vector<std::vector<Color32>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(noise(kTexW * kTexH));
    // Whole runs of clear and opaque texels too, as pictures have: clear rows, opaque rows, and
    // shapes with clear gaps and margins in their rows.
    for (int i = 0; i < kTexW * 2; ++i) {
      frames[0][static_cast<std::size_t>(i)].a = 0;
      frames[0][static_cast<std::size_t>(kTexW * 4 + i)].a = 255;
    }
    for (int y = 0; y < kTexH; ++y) {
      for (const int x : {0, 4, 5, 6, 9, 10}) frames[1][static_cast<std::size_t>(y * kTexW + x)].a = 0;
      if (y != 3) frames[2][static_cast<std::size_t>(y * kTexW + y)].a = 0;
    }
    struct Case {
      Rect uv;
      Rect screen;
      Color tint;
      FilterMode filter;
      const Rect* clip;
    };
    const Rect clip{6.4F, 4.6F, 30.0F, 21.0F};
    const std::vector<Case> cases = {
        {{0, 0, 1, 1}, {2.5F, 3.2F, 47.3F, 35.9F}, Color::white(), FilterMode::Bilinear, nullptr},
        {{0, 0, 1, 1}, {50, 38, -44, -33}, Color::white(), FilterMode::Bilinear, nullptr},
        {{1, 0, -1, 1}, {1, 1, 29, 37}, {0.6F, 0.9F, 0.3F, 0.7F}, FilterMode::Bilinear, nullptr},
        {{0.2F, 0.1F, 0.7F, 0.8F}, {-12.6F, 20.2F, 40, 31}, {1, 1, 1, 0.5F}, FilterMode::Bilinear, nullptr},
        {{0, 0, 1, 1}, {0, 0, kW, kH}, {0.2F, 0.5F, 1, 1}, FilterMode::Bilinear, &clip},
        {{0, 0, 1, 1}, {3, 40, 46, -37}, Color::white(), FilterMode::Point, &clip},
        {{0, 0, 1, 1}, {4, 5, 7, 4}, Color::white(), FilterMode::Bilinear, nullptr},
        {{0.5F, 0, 0.09F, 1}, {10, 2, 9, 30}, Color::white(), FilterMode::Bilinear, nullptr},
    };
    auto run = [&](RenderDevice& device) {
      std::vector<Color32> shown;
      TextureRef background = Texture::create(kW, kH);
      background->setPixels32(screen);
      background->apply();
      for (const Case& c : cases) {
        TextureRef texture = Texture::create(kTexW, kTexH);
        texture->setFilterMode(c.filter);
        // Drawn in five frames: new, kept, then changed in each of three.
        for (int frame = 0; frame < 5; ++frame) {
          if (frame != 1) {
            texture->setPixels32(frames[static_cast<std::size_t>(frame % 3)]);
            texture->apply();
          }
          device.beginFrame();
          device.clear(kGrey.toColor());
          drawRect(device, *background, 0, 0, kW, kH, Color::white());
          device.setClip(c.clip);
          device.drawTexture(*texture, c.uv, c.screen, c.tint);
          device.setClip(nullptr);
          const std::vector<Color32> now = device.readPixels(0, 0, kW, kH);
          shown.insert(shown.end(), now.begin(), now.end());
        }
      }
      return shown;
    };
    EXPECT_EQ(run(backend->device()), run(sdlCopies));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// A screen large enough that the device splits its copies, blends and fills into bands of rows on
// several threads: a noise backdrop copied opaque (tinted and clipped too), a part enlarged and
// mirrored, made for each draw and then kept, and a dimming fill over it all, each as SDL's own
// copies and fills make them.
TEST(RenderDevice, LargeDrawsSplitIntoBandsMatchSdlsOwn) {
  constexpr int kW = 720;
  constexpr int kH = 540;
  auto backend = HeadlessBackend::create(kW, kH);
  ASSERT_TRUE(backend);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    RenderDevice sdlCopies(renderer);  // knows no surface: every draw goes through SDL
    std::mt19937 random(23);
    auto noise = [&random](int n, bool opaque) {
      std::vector<Color32> out(static_cast<std::size_t>(n));
      for (Color32& p : out) {
        const unsigned pick = random() % 4;
        p = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
             static_cast<std::uint8_t>(opaque || pick == 1 ? 255 : pick == 0 ? 0 : random())};
      }
      return out;
    };
    const std::vector<Color32> backdropTexels = noise(kW * kH, true);
    constexpr int kTexW = 97;
    constexpr int kTexH = 61;
    std::vector<std::vector<Color32>> partTexels;
    for (int i = 0; i < 3; ++i) partTexels.push_back(noise(kTexW * kTexH, false));
    struct Case {
      Color backdropTint;
      const Rect* clip;
      Rect uv;
      Rect screen;
      Color tint;
    };
    const Rect clip{31.4F, 17.6F, 600.0F, 470.0F};
    const Case cases[] = {
        {Color::white(), nullptr, {0, 0, 1, 1}, {3.5F, -20.2F, 713.3F, 590.9F}, Color::white()},
        {{0.6F, 0.9F, 0.3F, 1.0F}, &clip, {1, 0, -1, 1}, {-15.0F, 6.0F, 700.0F, 500.0F}, {0.8F, 0.5F, 1.0F, 0.7F}},
        {{1.0F, 0.7F, 0.85F, 1.0F}, nullptr, {0.1F, 0.2F, 0.8F, 0.7F}, {700.0F, 530.0F, -650.0F, -510.0F}, Color::white()},
    };
    auto run = [&](RenderDevice& device) {
      std::vector<Color32> shown;
      TextureRef backdrop = Texture::create(kW, kH);
      backdrop->setPixels32(backdropTexels);
      backdrop->apply();
      TextureRef dim = Texture::create(1, 1);
      dim->setPixels32({Color32{20, 30, 40, 150}});
      dim->apply();
      for (const Case& c : cases) {
        TextureRef part = Texture::create(kTexW, kTexH);
        // Changed in each of three frames (made for each draw), then the same for four (kept).
        for (int frame = 0; frame < 7; ++frame) {
          if (frame < 3) {
            part->setPixels32(partTexels[static_cast<std::size_t>(frame)]);
            part->apply();
          }
          device.beginFrame();
          device.clear(kGrey.toColor());
          device.setClip(c.clip);
          drawRect(device, *backdrop, 0, 0, kW, kH, c.backdropTint);
          device.drawTexture(*part, c.uv, c.screen, c.tint);
          if (frame == 6) drawRect(device, *dim, -100, -100, kW + 200, kH + 200, {1, 1, 1, 0.8F});
          device.setClip(nullptr);
          if (frame == 0 || frame >= 5) {
            const std::vector<Color32> now = device.readPixels(0, 0, kW, kH);
            shown.insert(shown.end(), now.begin(), now.end());
          }
        }
      }
      return shown;
    };
    EXPECT_EQ(run(backend->device()), run(sdlCopies));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// Tinted draws blended into the screen's rows by the device, four pixels at a time where it can:
// every colour and alpha, clear and opaque texels among them, over a noisy half-transparent
// screen, made and then drawn from what was kept, upright and mirrored, as SDL's copy gives them.
TEST(RenderDevice, TintedPartsBlendAsTheRendererDoesForEveryPixel) {
  constexpr int kW = 53;
  constexpr int kH = 41;
  std::mt19937 random(11);
  auto noise = [&](int count) {
    std::vector<Color32> pixels(static_cast<std::size_t>(count));
    for (Color32& p : pixels) {
      const unsigned pick = random() % 4;
      p = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
           static_cast<std::uint8_t>(pick == 0 ? 0 : pick == 1 ? 255 : random())};
    }
    return pixels;
  };
  const std::vector<Color32> texels = noise(23 * 17);
  const std::vector<Color32> screenNoise = noise(kW * kH);
  struct Case {
    Rect screen;
    Color tint;
  };
  const Case cases[] = {
      {{1.5F, 2.2F, 47.3F, 36.1F}, {0.8F, 0.5F, 1.0F, 0.45F}},
      {{1.5F, 2.2F, 47.3F, 36.1F}, {1.0F, 0.85F, 0.54F, 1.0F}},
      {{50.0F, 3.0F, -46.0F, 35.0F}, {0.3F, 0.2F, 0.9F, 0.7F}},
      {{0.0F, 0.0F, 46.0F, 34.0F}, {1.0F, 1.0F, 1.0F, 0.5F}},
      {{-9.6F, 4.4F, 40.0F, 30.0F}, {0.02F, 1.0F, 0.4F, 0.99F}},
  };
  for (const Case& c : cases) {
    std::vector<Color32> shown[2];
    for (const bool own : {false, true}) {
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
      ASSERT_NE(renderer, nullptr);
      {
        RenderDevice device(renderer, surface);
        TextureRef texture = Texture::create(23, 17);
        texture->setPixels32(texels);
        texture->apply();
        TextureRef backdrop = Texture::create(kW, kH);
        backdrop->setPixels32(screenNoise);
        backdrop->apply();
        for (int frame = 0; frame < 6; ++frame) {
          device.beginFrame();
          device.clear(kGrey.toColor());
          drawRect(device, *backdrop, 0, 0, kW, kH, Color::white());
          if (own) {
            device.drawTexture(*texture, {0, 0, 1, 1}, c.screen, c.tint);
          } else {
            device.endFrame();  // what the device holds lands before SDL's own copy
            drawStoredBottomFirst(renderer, *texture, {0, 0, 1, 1}, c.screen, c.tint, kH);
          }
          // The first frame makes the part, the last draws it from what was kept.
          if (frame == 0 || frame == 5) {
            const std::vector<Color32> pixels = device.readPixels(0, 0, kW, kH);
            if (frame == 0) {
              shown[own ? 1 : 0] = pixels;
            } else {
              EXPECT_EQ(pixels, shown[own ? 1 : 0]) << "kept, tint alpha " << c.tint.a;
            }
          }
        }
        texture->setGpu(nullptr);
      }
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(surface);
    }
    EXPECT_EQ(shown[1], shown[0]) << "tint alpha " << c.tint.a;
  }
}

// Pixels let go after the upload: the texture says it has none, refuses edits, and takes new
// pixels again; a device that never held it cannot draw it and says so. Copied at its own size
// into the headless screen, tinted or not, it is drawn from its pixels, so they stay.
TEST(RenderDevice, ATextureThatReleasedItsPixelsSaysSo) {
  TextureRef texture = Texture::create(2, 2);
  texture->setPixels32({kRed, kRed, kRed, kRed});
  texture->releasePixelsOnUpload();
  texture->apply();
  EXPECT_TRUE(texture->hasPixels());  // until the renderer has them
  // A device blending into its own screen copies it straight from its pixels, which it keeps.
  auto own = HeadlessBackend::create(4, 4);
  ASSERT_TRUE(own);
  drawRect(own->device(), *texture, 0, 0, 2, 2, Color::white());
  drawRect(own->device(), *texture, 0, 0, 2, 2, {1, 1, 1, 0.5F});
  EXPECT_TRUE(texture->hasPixels());
  own.reset();

  // Drawn through SDL's copies, it hands them to the renderer.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    RenderDevice device(renderer, nullptr);
    drawRect(device, *texture, 0, 0, 2, 2, Color::white());
    EXPECT_EQ(device.readPixels(1, 1, 1, 1)[0], kRed);
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_TRUE(texture->pixels32().empty());
    EXPECT_TRUE(texture->getPixels().empty());
    EXPECT_EQ(texture->pixel(0, 0), Color32{});
    EXPECT_FALSE(texture->resample(4, 4));
    texture->setPixelBlock(0, 0, 1, 1, {kBlue});
    EXPECT_FALSE(texture->hasPixels());
    // Still drawn from the renderer's copy, at any size.
    device.clear(kGrey.toColor());
    drawRect(device, *texture, 0, 0, 4, 4, Color::white());
    EXPECT_EQ(device.readPixels(3, 3, 1, 1)[0], kRed);

    // Another device has no copy of it and draws nothing.
    auto other = HeadlessBackend::create(4, 4);
    other->device().clear(kGrey.toColor());
    drawRect(other->device(), *texture, 0, 0, 4, 4, Color::white());
    EXPECT_EQ(other->device().readPixels(1, 1, 1, 1)[0], kGrey);

    ASSERT_TRUE(texture->setPixels32({kBlue, kBlue, kBlue, kBlue}));
    EXPECT_TRUE(texture->hasPixels());
    texture->apply();
    drawRect(other->device(), *texture, 0, 0, 4, 4, Color::white());
    EXPECT_EQ(other->device().readPixels(1, 1, 1, 1)[0], kBlue);
    texture->setGpu(nullptr);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST(RenderDevice, DrawsQuadsUprightAndUploadsOnlyAfterApply) {
  auto backend = HeadlessBackend::create(40, 20);
  ASSERT_TRUE(backend);
  RenderDevice& device = backend->device();
  EXPECT_EQ(device.width(), 40);
  EXPECT_EQ(device.height(), 20);

  // Bottom row red, top row blue, drawn 10 x 10 pixels at the bottom-left corner.
  TextureRef texture = Texture::create(1, 2);
  texture->setFilterMode(FilterMode::Point);
  texture->setPixels32({kRed, kBlue});
  texture->apply();
  device.clear(kGrey.toColor());
  drawRect(device, *texture, 0, 0, 10, 10, Color::white());
  EXPECT_EQ(device.uploadCount(), 1U);

  std::vector<Color32> screen = device.readPixels(0, 0, 40, 20);
  auto at = [&](int x, int y) { return screen[static_cast<std::size_t>(y * 40 + x)]; };
  EXPECT_EQ(at(2, 1), kRed);
  EXPECT_EQ(at(2, 8), kBlue);
  EXPECT_EQ(at(2, 15), kGrey);  // above the quad
  EXPECT_EQ(at(30, 2), kGrey);  // right of it

  // Drawing again without apply uploads nothing; apply uploads once more.
  drawRect(device, *texture, 20, 0, 30, 10, {1, 1, 1, 0.5F});
  EXPECT_EQ(device.uploadCount(), 1U);
  texture->setPixels32({kBlue, kRed});
  texture->apply();
  drawRect(device, *texture, 0, 10, 10, 20, Color::white());
  EXPECT_EQ(device.uploadCount(), 2U);
  Color32 halfRed = device.readPixels(22, 2, 1, 1)[0];
  EXPECT_NEAR(halfRed.r, 147, 2);  // red at half alpha over the grey
  EXPECT_NEAR(halfRed.g, 20, 2);

  // A destroyed texture draws nothing.
  texture->destroy();
  drawRect(device, *texture, 30, 0, 40, 10, Color::white());
  EXPECT_EQ(device.readPixels(35, 5, 1, 1)[0], kGrey);
}

// A scaled part whose texels are one opaque colour is drawn as a fill, judged from the pixels its
// revision was drawn from: edits not yet applied change nothing on screen, as for any other part.
TEST(RenderDevice, AOneColourPartFollowsAppliedPixelsOnly) {
  constexpr Color32 kGreen{0, 255, 0, 255};
  auto backend = HeadlessBackend::create(8, 8);
  ASSERT_TRUE(backend);
  RenderDevice& device = backend->device();
  // 4 x 4: a red frame around a 2 x 2 blue middle; the middle drawn over the whole screen.
  TextureRef texture = Texture::create(4, 4);
  texture->setFilterMode(FilterMode::Point);
  std::vector<Color32> pixels(16, kRed);
  auto setMiddle = [&](Color32 a, Color32 b) {
    for (const int i : {5, 6}) pixels[static_cast<std::size_t>(i)] = a;
    for (const int i : {9, 10}) pixels[static_cast<std::size_t>(i)] = b;
  };
  setMiddle(kBlue, kBlue);
  texture->setPixels32(pixels);
  texture->apply();
  auto drawMiddle = [&] {
    device.beginFrame();
    device.clear(kGrey.toColor());
    device.drawTexture(*texture, {0.25F, 0.25F, 0.5F, 0.5F}, {0, 0, 8, 8}, Color::white());
    const std::vector<Color32> shown = device.readPixels(0, 0, 8, 8);
    return std::vector<Color32>{shown[0], shown[63]};  // bottom-left, top-right
  };
  EXPECT_EQ(drawMiddle(), (std::vector<Color32>{kBlue, kBlue}));
  EXPECT_EQ(device.uploadCount(), 0U);  // a fill needs no copy of the texture

  // Edited in place, not applied: still the blue it was drawn from.
  for (const int i : {5, 6, 9, 10}) texture->editPixels()[static_cast<std::size_t>(i)] = kGreen;
  EXPECT_EQ(drawMiddle(), (std::vector<Color32>{kBlue, kBlue}));
  texture->apply();
  EXPECT_EQ(drawMiddle(), (std::vector<Color32>{kGreen, kGreen}));

  // Two colours applied: drawn from a prepared copy, bottom row green, top row blue, kept once
  // it has stayed the same for a few frames; a one-colour edit not applied then leaves that copy
  // on screen.
  setMiddle(kGreen, kBlue);
  texture->setPixels32(pixels);
  texture->apply();
  for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(drawMiddle(), (std::vector<Color32>{kGreen, kBlue}));
  EXPECT_GT(device.uploadCount(), 0U);
  for (const int i : {5, 6, 9, 10}) texture->editPixels()[static_cast<std::size_t>(i)] = kRed;
  EXPECT_EQ(drawMiddle(), (std::vector<Color32>{kGreen, kBlue}));
}

TEST(RenderDevice, DrawsPartsOfTexturesAndMirrors) {
  // A 2 x 2 texture: bottom row red, blue; top row green, white.
  constexpr Color32 kGreen{0, 255, 0, 255};
  constexpr Color32 kWhite{255, 255, 255, 255};
  TextureRef texture = Texture::create(2, 2);
  texture->setFilterMode(FilterMode::Point);
  texture->setPixels32({kRed, kBlue, kGreen, kWhite});
  texture->apply();
  struct Case {
    const char* name;
    Rect uv;
    Rect screen;
    Color32 bottomLeft, bottomRight, topLeft;
  };
  const Case cases[] = {
      {"whole texture", {0, 0, 1, 1}, {0, 0, 4, 4}, kRed, kBlue, kGreen},
      {"right half", {0.5F, 0, 0.5F, 1}, {0, 0, 4, 4}, kBlue, kBlue, kWhite},
      {"mirrored by a negative screen width", {0, 0, 1, 1}, {4, 0, -4, 4}, kBlue, kRed, kWhite},
      {"mirrored by a negative screen height", {0, 0, 1, 1}, {0, 4, 4, -4}, kGreen, kWhite, kRed},
      {"mirrored by a negative texture width", {1, 0, -1, 1}, {0, 0, 4, 4}, kBlue, kRed, kWhite},
  };
  auto backend = HeadlessBackend::create(4, 4);
  ASSERT_TRUE(backend);
  for (const Case& c : cases) {
    backend->device().clear(kGrey.toColor());
    backend->device().drawTexture(*texture, c.uv, c.screen, Color::white());
    std::vector<Color32> screen = backend->device().readPixels(0, 0, 4, 4);
    EXPECT_EQ(screen[0], c.bottomLeft) << c.name;
    EXPECT_EQ(screen[3], c.bottomRight) << c.name;
    EXPECT_EQ(screen[12], c.topLeft) << c.name;
  }
}

TEST(RenderDevice, AResampledTextureDrawsAtItsNewSize) {
  auto backend = HeadlessBackend::create(4, 1);
  ASSERT_TRUE(backend);
  RenderDevice& device = backend->device();
  TextureRef texture = Texture::create(2, 1);
  texture->setFilterMode(FilterMode::Point);
  texture->setPixels32({kRed, kBlue});
  texture->apply();
  drawRect(device, *texture, 0, 0, 4, 1, Color::white());
  ASSERT_EQ(device.readPixels(3, 0, 1, 1)[0], kBlue);

  // Drawn once at 2 x 1, then grown to 4 x 1: the draw shows all four new texels, ends included.
  ASSERT_TRUE(texture->resample(4, 1));
  texture->apply();
  device.clear(kGrey.toColor());
  drawRect(device, *texture, 0, 0, 4, 1, Color::white());
  std::vector<Color32> row = device.readPixels(0, 0, 4, 1);
  EXPECT_EQ(row, texture->pixels32());
  EXPECT_EQ(row[3], kBlue);
}

TEST(RenderDevice, ClipLimitsDrawingUntilRemoved) {
  auto backend = HeadlessBackend::create(10, 10);
  ASSERT_TRUE(backend);
  RenderDevice& device = backend->device();
  device.clear(kGrey.toColor());
  TextureRef red = Texture::create(1, 1);
  red->setPixels32({kRed});
  red->apply();
  Rect area{2, 6, 3, 2};  // x 2..5, y 6..8 from the bottom
  device.setClip(&area);
  drawRect(device, *red, 0, 0, 10, 10, Color::white());
  auto at = [&](int x, int y) { return device.readPixels(x, y, 1, 1)[0]; };
  EXPECT_EQ(at(2, 6), kRed);
  EXPECT_EQ(at(4, 7), kRed);
  EXPECT_EQ(at(5, 7), kGrey);
  EXPECT_EQ(at(3, 8), kGrey);
  EXPECT_EQ(at(3, 2), kGrey);

  Rect empty{4, 4, 0, 3};
  device.setClip(&empty);
  drawRect(device, *red, 0, 0, 10, 10, Color::white());
  EXPECT_EQ(at(4, 5), kGrey);  // an empty clip lets nothing through

  device.setClip(nullptr);
  drawRect(device, *red, 0, 0, 10, 10, Color::white());
  EXPECT_EQ(at(9, 0), kRed);
}

TEST(RenderDevice, ReadsAreasPartlyOffScreenAndSavesFrames) {
  auto backend = HeadlessBackend::create(8, 8);
  ASSERT_TRUE(backend);
  backend->device().clear(kRed.toColor());
  std::vector<Color32> area = backend->device().readPixels(6, 6, 4, 4);
  ASSERT_EQ(area.size(), 16U);
  EXPECT_EQ(area[0], kRed);              // (6, 6) is on screen
  EXPECT_EQ(area[15], (Color32{}));      // (9, 9) is not

  testing_support::TempDir scratch("tintaro-screenshot");
  std::string path = (scratch.path() / "frame.png").string();
  ASSERT_TRUE(saveScreenshot(backend->device(), path));
  std::ifstream file(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  TextureRef saved = decodePng(bytes);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width(), 8);
  EXPECT_EQ(saved->pixel(7, 7), kRed);
}

TEST(RenderDevice, TexturesOutlivingTheirDeviceAreNotFreedTwice) {
  TextureRef texture = Texture::create(2, 2);
  texture->setFilterMode(FilterMode::Point);
  texture->setPixels32({kRed, kBlue, kBlue, kBlue});
  texture->apply();
  {
    auto first = HeadlessBackend::create(4, 4);
    drawRect(first->device(), *texture, 0, 0, 4, 4, Color::white());
    EXPECT_NE(texture->gpu(), nullptr);
  }
  // A later device uploads it afresh and draws it.
  auto second = HeadlessBackend::create(4, 4);
  second->device().clear(kGrey.toColor());
  drawRect(second->device(), *texture, 0, 0, 4, 4, Color::white());
  EXPECT_EQ(second->device().uploadCount(), 1U);
  EXPECT_EQ(second->device().readPixels(1, 1, 1, 1)[0], kRed);
}

// The headless screen blends one-texel fills (dimming panels) into its rows itself; every pixel
// must come out as SDL's own blended fill makes it: fractional, negative and oversized rectangles,
// clips, any alpha, and in order with the copies drawn before and after.
TEST(RenderDevice, BlendedFillsMatchSdlsOwnFill) {
  constexpr int kW = 37;
  constexpr int kH = 23;
  auto backend = HeadlessBackend::create(kW, kH);
  ASSERT_TRUE(backend);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    RenderDevice sdlFill(renderer);  // knows no surface: every fill goes through SDL
    std::mt19937 random(5);
    std::vector<Color32> noise(static_cast<std::size_t>(kW * kH));
    for (Color32& p : noise) {
      p = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
           static_cast<std::uint8_t>(random())};
    }
    struct Case {
      Rect screen;
      const Rect* clip;
      Color tint;
    };
    const Rect clip{3.4F, 2.6F, 20.0F, 9.0F};
    const Rect offScreen{50, 50, 4, 4};
    const std::vector<Case> cases = {
        {{-8704, -8704, 25600, 25600}, nullptr, {0, 0, 0, 0.5F}},
        {{0.6F, 1.5F, 10.2F, 7.7F}, nullptr, {0.2F, 0.9F, 0.4F, 0.3F}},
        {{-3.5F, -2.2F, 9.9F, 30.0F}, &clip, {1, 1, 1, 1}},
        {{5.0F, 5.0F, 0.3F, 0.2F}, nullptr, {0.7F, 0.1F, 0.5F, 0.8F}},
        {{30.0F, 15.0F, 20.0F, 20.0F}, nullptr, {0.1F, 0.2F, 0.3F, 0.0F}},
        {{0, 0, kW, kH}, &offScreen, {1, 0, 0, 1}},
        {{0, 0, kW, kH}, &clip, {0.5F, 0.5F, 1, 0.66F}},
    };
    auto frame = [&](RenderDevice& device) {
      TextureRef background = Texture::create(kW, kH);
      background->setPixels32(noise);
      background->apply();
      TextureRef white = Texture::create(1, 1);
      white->setPixels32({Color32{255, 255, 255, 200}});
      white->apply();
      device.clear(kGrey.toColor());
      for (const Case& c : cases) {
        drawRect(device, *background, 0, 0, kW, kH, {1, 1, 1, 0.5F});
        device.setClip(c.clip);
        device.drawTexture(*white, {0, 0, 1, 1}, c.screen, c.tint);
        device.setClip(nullptr);
      }
      return device.readPixels(0, 0, kW, kH);
    };
    EXPECT_EQ(frame(backend->device()), frame(sdlFill));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// A frame's draws are held and drawn at its end, each only where no opaque fill drawn after it
// covers the screen: the screen must come out as the same draws made at once give it, frame after
// frame (once a part is known to be one colour it covers too), for opaque fills over blends and
// scaled parts, partly off screen, under a clip, tinted not quite opaquely, with draws after them,
// with a texture changed or let go in the middle of the frame and the screen read in the middle.
TEST(RenderDevice, HeldFramesGiveThePixelsOfDrawsMadeAtOnce) {
  constexpr int kW = 48;
  constexpr int kH = 40;
  enum class Do { Draw, Clip, NoClip, Clear, Edit, Drop, Read };
  // The textures: 0 noise (filtered), 1 a red frame round a blue middle (point), 2 one opaque
  // texel, 3 one half-clear texel, 4 noise the size of the screen, 5 opaque noise, 6 opaque noise
  // the size of the screen.
  struct Step {
    Do what;
    int texture = 0;
    Rect uv = {};
    Rect screen = {};
    Color tint = {};
  };
  const Rect all{0, 0, 1, 1};
  const Rect middle{0.25F, 0.25F, 0.5F, 0.5F};
  const Color white = Color::white();
  const Color dim{0.1F, 0.1F, 0.2F, 0.6F};
  const Step backdrop{Do::Draw, 4, all, {0, 0, kW, kH}, white};
  const Step dimmed{Do::Draw, 3, all, {-30, -20, 120, 90}, dim};
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"an opaque fill over a blend", {backdrop, dimmed, {Do::Draw, 2, all, {10.6F, 8.3F, 20.2F, 14.9F}, white}}},
      {"a one-colour part over a scaled part",
       {backdrop, {Do::Draw, 0, all, {3.5F, 2.5F, 40, 33}, {1, 0.8F, 0.6F, 0.9F}}, dimmed, {Do::Draw, 1, middle, {10, 8, 22, 17}, white}}},
      {"mirrored and partly off screen",
       {backdrop, {Do::Draw, 0, all, {-10, -6, 40, 30}, white}, dimmed, {Do::Draw, 1, middle, {25, 50, -30, -30}, {0.9F, 1, 0.7F, 1}}}},
      {"under a clip",
       {backdrop, dimmed, {Do::Clip, 0, {}, {12.4F, 10, 16, 12.6F}, {}}, {Do::Draw, 2, all, {0, 0, kW, kH}, white}, {Do::NoClip},
        {Do::Draw, 0, all, {20, 4, 25, 30}, white}}},
      {"tinted not quite opaquely",
       {backdrop, {Do::Draw, 0, all, {2, 2, 44, 36}, white}, dimmed, {Do::Draw, 1, middle, {8, 6, 30, 25}, {1, 1, 1, 0.8F}},
        {Do::Draw, 2, all, {4, 4, 36, 30}, {1, 1, 1, 0.99F}}, {Do::Draw, 3, all, {6, 6, 30, 24}, white}}},
      {"draws after the cover",
       {backdrop, dimmed, {Do::Draw, 1, middle, {6, 5, 34, 28}, white}, {Do::Draw, 0, all, {10, 9, 20, 19}, {0.5F, 1, 1, 0.7F}},
        dimmed, {Do::Draw, 2, all, {16, 12, 6, 6}, white}}},
      {"three covers, a clear between",
       {backdrop, {Do::Draw, 2, all, {0, 0, 20, 40}, white}, dimmed, {Do::Clear}, {Do::Draw, 0, all, {1, 1, 46, 38}, white},
        {Do::Draw, 2, all, {30, 0, 18, 40}, {0.2F, 0.6F, 0.9F, 1}}, dimmed, {Do::Draw, 1, middle, {5, 10, 30, 20}, white},
        {Do::Draw, 2, all, {12, 2, 4, 36}, white}}},
      {"covers inside and across each other",
       {backdrop, {Do::Draw, 0, all, {0, 0, 48, 40}, white}, dimmed, {Do::Draw, 2, all, {4, 4, 40, 30}, white},
        {Do::Draw, 0, all, {8, 8, 20, 20}, {1, 1, 1, 0.5F}}, {Do::Draw, 1, middle, {10, 10, 6, 6}, white},
        {Do::Draw, 2, all, {0, 28, 48, 8}, {0.9F, 0.2F, 0.2F, 1}}, {Do::Draw, 1, middle, {30, 2, 10, 36}, white}}},
      {"opaque copies over a clear and blends",
       {{Do::Draw, 6, all, {0, 0, kW, kH}, white}, dimmed, {Do::Draw, 0, all, {2, 3, 30, 30}, white},
        {Do::Draw, 5, all, {5.7F, 4.2F, 20, 16}, white}, {Do::Draw, 5, all, {30, 30, 20, 16}, {1, 0.5F, 0.5F, 1}},
        {Do::Draw, 5, all, {-6, 12, 20, 16}, {1, 1, 1, 0.9F}}, {Do::Draw, 0, all, {10, 10, 20, 20}, white}}},
      {"drawn by SDL between blends",
       {backdrop, {Do::Draw, 0, all, {2, 2, 40, 30}, white}, {Do::Draw, 0, {0, 1, 1, -1}, {10.5F, 6.2F, 25, 20}, white}, dimmed,
        {Do::Draw, 0, {0, 1, 1, -1}, {-5, 20, 30, 30}, {1, 0.7F, 0.7F, 0.8F}}, {Do::Draw, 1, middle, {8, 8, 30, 20}, white}}},
      {"a texture changed, one let go and the screen read",
       {backdrop, {Do::Draw, 0, all, {0, 0, 30, 30}, white}, {Do::Read}, {Do::Edit, 0}, {Do::Draw, 0, all, {18, 10, 30, 30}, white},
        {Do::Draw, 3, all, {5, 5, 20, 20}, white}, {Do::Drop, 3}, {Do::Draw, 2, all, {0, 20, 48, 4}, white}}},
  };
  std::mt19937 random(3);
  auto noise = [&](int count) {
    std::vector<Color32> pixels(static_cast<std::size_t>(count));
    for (Color32& p : pixels) {
      p = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
           static_cast<std::uint8_t>(random() % 3 == 0 ? 255 : random())};
    }
    return pixels;
  };
  const std::vector<Color32> texels = noise(9 * 7);
  const std::vector<Color32> edited = noise(9 * 7);
  const std::vector<Color32> screen = noise(kW * kH);
  auto opaque = [&](int count) {
    std::vector<Color32> pixels = noise(count);
    for (Color32& p : pixels) p.a = 255;
    return pixels;
  };
  const std::vector<Color32> opaqueSmall = opaque(20 * 16);
  const std::vector<Color32> opaqueScreen = opaque(kW * kH);
  std::vector<Color32> framed(16, kRed);
  for (const int i : {5, 6, 9, 10}) framed[static_cast<std::size_t>(i)] = kBlue;
  for (const Case& c : cases) {
    // Four frames each, held between beginFrame and endFrame or drawn at once.
    auto run = [&](bool held) {
      auto backend = HeadlessBackend::create(kW, kH);
      RenderDevice& device = backend->device();
      std::vector<Color32> shown;
      // The same textures every frame, so what was learnt of them holds; one edited or let go in a
      // frame is as it was again at the next.
      std::vector<TextureRef> textures = {Texture::create(9, 7, texels), Texture::create(4, 4, framed), Texture::create(1, 1, {kBlue}),
                                          nullptr, Texture::create(kW, kH, screen), Texture::create(20, 16, opaqueSmall),
                                          Texture::create(kW, kH, opaqueScreen)};
      textures[1]->setFilterMode(FilterMode::Point);
      for (int frame = 0; frame < 4; ++frame) {
        if (textures[0]->pixels32() != texels) {
          textures[0]->setPixels32(texels);
          textures[0]->apply();
        }
        if (!textures[3]) textures[3] = Texture::create(1, 1, {Color32{200, 90, 30, 128}});
        if (held) device.beginFrame();
        device.clear(kGrey.toColor());
        for (const Step& step : c.steps) {
          switch (step.what) {
            case Do::Draw: device.drawTexture(*textures[static_cast<std::size_t>(step.texture)], step.uv, step.screen, step.tint); break;
            case Do::Clip: device.setClip(&step.screen); break;
            case Do::NoClip: device.setClip(nullptr); break;
            case Do::Clear: device.clear({0.3F, 0.5F, 0.1F, 0.4F}); break;
            case Do::Edit:
              textures[static_cast<std::size_t>(step.texture)]->setPixels32(edited);
              textures[static_cast<std::size_t>(step.texture)]->apply();
              break;
            case Do::Drop: textures[static_cast<std::size_t>(step.texture)].reset(); break;
            case Do::Read: {
              const std::vector<Color32> now = device.readPixels(0, 0, kW, kH);
              shown.insert(shown.end(), now.begin(), now.end());
              break;
            }
          }
        }
        if (held) device.endFrame();
        const std::vector<Color32> now = device.readPixels(0, 0, kW, kH);
        shown.insert(shown.end(), now.begin(), now.end());
      }
      return shown;
    };
    EXPECT_EQ(run(true), run(false)) << c.what;
  }
}

}  // namespace
}  // namespace platform
