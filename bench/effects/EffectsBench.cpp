// One redraw of each sprite effect on a 600 x 600 picture (the largest stage picture), with the
// masks already made as they are after the first frame; and the masks' own one-off cost.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/effects/EffectImage.h"
#include "platform/effects/SpriteEffectStack.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace platform;

constexpr int kSide = 600;

// A 600 x 600 picture: a large disc of flat colour regions on transparent ground, like a stage.
std::vector<Color32> stagePicture() {
  std::vector<Color32> pixels(static_cast<std::size_t>(kSide) * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      float u = (static_cast<float>(x) - 300.0F) / 280.0F;
      float v = (static_cast<float>(y) - 300.0F) / 280.0F;
      if (u * u + v * v > 1.0F) continue;
      auto band = static_cast<std::uint8_t>(((x / 60) + (y / 45)) % 5 * 50);
      pixels[static_cast<std::size_t>(y * kSide + x)] = Color32{band, static_cast<std::uint8_t>(255 - band), 120, 255};
    }
  }
  return pixels;
}

// Redraws `effect` onto a fresh copy of the picture each iteration, at a moving clock.
void redraw(benchmark::State& state, SpriteEffect& effect) {
  EffectImage image;
  image.assign(stagePicture(), kSide, 0, 0, kSide, kSide, 16);
  image.noise();
  image.distance();
  std::vector<Color32> canvas;
  double seconds = 0.25;
  for (auto _ : state) {
    canvas = image.pixels();
    effect.render(image, canvas, seconds);
    seconds += 1.0 / 30.0;
    benchmark::DoNotOptimize(canvas.data());
  }
}

void BM_Dissolve(benchmark::State& state) {
  PixelDissolveEffect effect;
  effect.setAmount(0.5F);
  redraw(state, effect);
}
void BM_TeleportIn(benchmark::State& state) {
  TeleportInEffect effect;
  effect.setFade(0.6F);
  effect.setAlpha(0.8F);
  redraw(state, effect);
}
void BM_PlasmaRainbow(benchmark::State& state) {
  PlasmaRainbowEffect effect;
  effect.setAlpha(1.0F);
  redraw(state, effect);
}
void BM_ShinyReflection(benchmark::State& state) {
  ShinyReflectionEffect effect;
  redraw(state, effect);
}
void BM_Outline(benchmark::State& state) {
  OutlineEffect effect;
  effect.setColor({1.0F, 0.8F, 0.2F, 1.0F});
  effect.setSpread(0.02F);
  redraw(state, effect);
}
void BM_PixelDie(benchmark::State& state) {
  PixelDieEffect effect;
  effect.setAmount(0.5F);
  redraw(state, effect);
}

// The one-off work when a new picture arrives: the copy with its spans, then the noise order
// (dissolve, pixel-die) or the distance field (outline), each made only when an effect asks.
void BM_NewPicture(benchmark::State& state) {
  const std::vector<Color32> picture = stagePicture();
  EffectImage image;
  for (auto _ : state) {
    image.assign(picture, kSide, 0, 0, kSide, kSide, 16);
    benchmark::DoNotOptimize(image.runs().data());
  }
}
void BM_NewPictureNoise(benchmark::State& state) {
  const std::vector<Color32> picture = stagePicture();
  EffectImage image;
  for (auto _ : state) {
    image.assign(picture, kSide, 0, 0, kSide, kSide, 16);
    benchmark::DoNotOptimize(image.noise().data());
  }
}
void BM_NewPictureDistance(benchmark::State& state) {
  const std::vector<Color32> picture = stagePicture();
  EffectImage image;
  for (auto _ : state) {
    image.assign(picture, kSide, 0, 0, kSide, kSide, 16);
    benchmark::DoNotOptimize(image.distance().data());
  }
}

// A whole animated frame on a scene object: the rainbow and the reflection together, as on the piece
// while it completes, drawn and handed to the texture (copy and apply; the GPU upload is not in it).
void BM_StackFrame(benchmark::State& state) {
  Engine::reset();
  GameObject* object = GameObject::create("Piece");
  auto* renderer = object->addComponent<SpriteRenderer>();
  TextureRef texture = Texture::create(kSide, kSide);
  texture->setPixels32(stagePicture());
  texture->apply();
  renderer->setSprite(Sprite::create(texture, {0.0F, 0.0F, kSide, kSide}, {0.5F, 0.5F}, 1.0F));
  object->addComponent<PlasmaRainbowEffect>()->setEnable(true);
  object->addComponent<ShinyReflectionEffect>()->setEnable(true);
  SpriteEffectStack& stack = SpriteEffectStack::on(*object);
  stack.refresh();
  for (auto _ : state) {
    stack.markChanged();
    stack.refresh();
  }
  Engine::reset();
}

}  // namespace

BENCHMARK(BM_StackFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dissolve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeleportIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlasmaRainbow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShinyReflection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixelDie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewPictureNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewPictureDistance)->Unit(benchmark::kMillisecond);
