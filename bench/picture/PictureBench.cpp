// How long unpacking and reading a 600 x 600 stage picture takes.
#include <benchmark/benchmark.h>

#include <memory>

#include "Picture.h"  // the picture tool's packer, as the content build packs
#include "picture/PictureRecord.h"
#include "picture/ResourceLoader.h"
#include "platform/base/Resources.h"

namespace {

// A 600 x 600 picture of 8 colours in horizontal bands broken every 37 pixels, so the packed
// form has many short runs as well as long ones.
platform::Bytes packedPicture() {
  platform::Bytes content;
  const auto appendInt = [&content](std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) content.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  appendInt(600);
  appendInt(600);
  appendInt(8);
  for (std::uint32_t i = 0; i < 8; ++i) {
    appendInt(i == 0 ? 1 : 0);
    content.insert(content.end(), {static_cast<std::uint8_t>(i * 30), 40, 200});
  }
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 600; ++x) content.push_back(static_cast<std::uint8_t>((y / 20 + x / 37) % 9 == 8 ? 255 : (y / 20 + x / 37) % 8));
  }
  return picture::packRuns(content);
}

void installPicture() {
  auto memory = std::make_unique<platform::MemoryResources>();
  memory->put("Data/Image/bench.bytes", packedPicture());
  platform::setResources(std::move(memory));
}

void BM_Unpack600(benchmark::State& state) {
  installPicture();
  for (auto _ : state) {
    ResourceLoader loader;
    benchmark::DoNotOptimize(loader.LoadCompress("Data/Image/bench"));
    benchmark::DoNotOptimize(loader.bytes().data());
  }
}
BENCHMARK(BM_Unpack600);

void BM_ReadRecord600(benchmark::State& state) {
  installPicture();
  for (auto _ : state) {
    auto picture = loadPictureRecord("bench");
    benchmark::DoNotOptimize(picture);
  }
}
BENCHMARK(BM_ReadRecord600);

}  // namespace
