// Shared set-up for the sprite effect tests: a fresh engine, a sample picture in code, an object
// that shows it through a world sprite renderer, and the pixels that renderer would draw.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/effects/SpriteEffectStack.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/LogCapture.h"

namespace effectstest {

using platform::Color32;

constexpr Color32 kBody{230, 90, 60, 255};
constexpr Color32 kCap{40, 120, 220, 255};
constexpr Color32 kEye{20, 20, 30, 255};

// A w x h picture, bottom row first: a round body with a cap and an eye on transparent ground,
// at least a fifth of each side away from the edges (so an outline has room).
inline std::vector<Color32> samplePicture(int w, int h) {
  std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Centre-relative, in units of 30% of each side.
      float u = (static_cast<float>(x) + 0.5F - static_cast<float>(w) * 0.5F) / (static_cast<float>(w) * 0.3F);
      float v = (static_cast<float>(y) + 0.5F - static_cast<float>(h) * 0.5F) / (static_cast<float>(h) * 0.3F);
      Color32 c{};
      if (u * u + v * v <= 1.0F) c = v > 0.35F ? kCap : kBody;
      if ((u - 0.3F) * (u - 0.3F) + (v - 0.05F) * (v - 0.05F) <= 0.02F) c = kEye;
      pixels[static_cast<std::size_t>(y * w + x)] = c;
    }
  }
  return pixels;
}

// What a renderer draws, in the plain picture's coordinates (an effect border sits around it).
struct Drawn {
  int width = 0;   // the plain picture's size
  int height = 0;
  int pad = 0;
  int stride = 0;
  std::vector<Color32> pixels;

  // (x, y) from the plain picture's bottom-left; transparent outside the drawn texture.
  Color32 at(int x, int y) const {
    int tx = x + pad;
    int ty = y + pad;
    if (tx < 0 || ty < 0 || tx >= stride || ty >= height + 2 * pad) return {};
    return pixels[static_cast<std::size_t>(ty * stride + tx)];
  }
  bool covered(int x, int y) const { return at(x, y).a != 0; }
  std::size_t coveredCount() const {
    std::size_t n = 0;
    for (const Color32& p : pixels) n += p.a != 0 ? 1 : 0;
    return n;
  }
};

// The sample picture's size in the tests, pixels.
constexpr int kW = 60;
constexpr int kH = 50;

class EffectsTest : public ::testing::Test {
 protected:

  void SetUp() override {
    platform::Engine::reset();
  }
  void TearDown() override {
    platform::Engine::reset();
  }

  // An object showing the sample picture (pivot at the centre, 1 pixel per world unit).
  platform::SpriteRenderer* picture(const char* name = "Picture", int w = kW, int h = kH) {
    platform::GameObject* object = platform::GameObject::create(name);
    auto* renderer = object->addComponent<platform::SpriteRenderer>();
    renderer->setSprite(makeSprite(samplePicture(w, h), w, h));
    return renderer;
  }

  static platform::SpriteRef makeSprite(const std::vector<Color32>& pixels, int w, int h) {
    platform::TextureRef texture = platform::Texture::create(w, h);
    texture->setPixels32(pixels);
    texture->apply();
    return platform::Sprite::create(texture, {0.0F, 0.0F, static_cast<float>(w), static_cast<float>(h)},
                                    {0.5F, 0.5F}, 1.0F);
  }

  static void steps(int count) {
    for (int i = 0; i < count; ++i) platform::Engine::step(platform::Time::kFixedDeltaTime);
  }

  // The renderer's sprite as drawn, measured against the plain picture `w` x `h`.
  static Drawn drawn(const platform::SpriteRenderer& renderer, int w = kW, int h = kH) {
    Drawn out;
    const platform::SpriteRef& sprite = renderer.sprite();
    if (!sprite || !sprite->texture) return out;
    out.width = w;
    out.height = h;
    out.stride = sprite->texture->width();
    out.pad = (sprite->texture->width() - w) / 2;
    out.pixels = sprite->texture->pixels32();
    return out;
  }

  static std::vector<Color32> plain(int w = kW, int h = kH) { return samplePicture(w, h); }

  testing_support::LogCapture errorLog_;  // the errors logged during the test
  std::vector<std::string>& errors_ = errorLog_.lines;

 private:
};

}  // namespace effectstest
