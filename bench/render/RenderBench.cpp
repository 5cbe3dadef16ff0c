// What drawing costs on the headless 1080 x 1920 screen: an idle frame of a picture-sized sprite,
// a picture refresh (new pixels, upload, draw), and the PNG and resample paths of a picture export.
#include <benchmark/benchmark.h>

#include "platform/app/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawPass.h"
#include "platform/render/TextureFiles.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using namespace platform;

// A 600 x 600 picture-like texture of colour bands.
std::vector<Color32> bands(int shift) {
  std::vector<Color32> pixels(600 * 600);
  for (int i = 0; i < 600 * 600; ++i) {
    // The integer division i / 600 gives the row and a further / 20 the band, so each band is 20
    // rows high. The cast keeps only the low eight bits: with shift 0, row 180 is in band 9, and 9
    // * 30 = 270 is stored as 14.
    auto band = static_cast<std::uint8_t>(((i / 600) / 20 + shift) * 30);
    pixels[static_cast<std::size_t>(i)] = {band, 120, static_cast<std::uint8_t>(255 - band), 255};
  }
  return pixels;
}

// The members are made before the constructor body runs and destroyed after the destructor body,
// so the engine's objects are reset while the backend and texture still exist.
struct Scene {
  std::unique_ptr<HeadlessBackend> backend = HeadlessBackend::create(1080, 1920);
  TextureRef texture = Texture::create(600, 600);
  Scene() {
    Engine::reset();
    GameObject* cameraObject = GameObject::create("Main Camera");
    cameraObject->setLocalPosition({0, 0, -10});
    // This is half of a view height of 600 * 1920 / 1080 = 1066.7, about 533.3. On the 1080 x 1920
    // screen that makes the view 600 units wide, the width of the picture.
    cameraObject->addComponent<Camera>()->setOrthographicSize(600.0F * 1920.0F / 1080.0F * 0.5F);
    texture->setPixels32(bands(0));
    texture->apply();
    auto* renderer = GameObject::create("Picture")->addComponent<SpriteRenderer>();
    renderer->setSprite(Sprite::create(texture, {0, 0, 600, 600}, {0.5F, 0.5F}, 1.0F));
  }
  ~Scene() { Engine::reset(); }
};

void IdleFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) drawFrame(scene.backend->device());
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMillisecond);

void PictureRefresh(benchmark::State& state) {
  Scene scene;
  // Both pictures are built before the loop, so making their pixels is not timed.
  std::vector<Color32> a = bands(0);
  std::vector<Color32> b = bands(1);
  bool flip = false;
  for (auto _ : state) {
    // The scene starts with bands(0), so the first pass sets b, and each later pass again sets
    // pixels that differ from those on show.
    scene.texture->setPixels32(flip ? a : b);
    scene.texture->apply();
    drawFrame(scene.backend->device());
    flip = !flip;
  }
}
BENCHMARK(PictureRefresh)->Unit(benchmark::kMillisecond);

void ExportPng(benchmark::State& state) {
  TextureRef texture = Texture::create(600, 600);
  texture->setPixels32(bands(0));
  for (auto _ : state) {
    // A new scratch texture is needed in each pass because resample changes the texture it is
    // called on. The creation and the full-size copy are therefore part of the measured time.
    TextureRef scratch = Texture::create(600, 600);
    scratch->setPixels32(texture->pixels32());
    scratch->resample(300, 300);
    benchmark::DoNotOptimize(encodePng(*scratch));
  }
}
BENCHMARK(ExportPng)->Unit(benchmark::kMillisecond);

}  // namespace
