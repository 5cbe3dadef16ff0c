// Small stage pictures made in memory for the picture model and piece tests: a packer for the
// run-length format and an engine reset with the render and effect components.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "support/RunLength.h"
#include "platform/base/Resources.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"

namespace picture_test {

struct Entry {
  std::int32_t flag;
  std::uint8_t r, g, b;
};

// The packed resource bytes of a width x height picture (pixels bottom row first).
inline platform::Bytes packPicture(std::int32_t width, std::int32_t height, const std::vector<Entry>& palette,
                                   const std::vector<std::uint8_t>& pixels) {
  platform::Bytes content;
  auto putInt = [&content](std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) content.push_back(static_cast<std::uint8_t>(bits >> shift));
  };
  putInt(width);
  putInt(height);
  putInt(static_cast<std::int32_t>(palette.size()));
  for (const Entry& e : palette) {
    putInt(e.flag);
    content.insert(content.end(), {e.r, e.g, e.b});
  }
  content.insert(content.end(), pixels.begin(), pixels.end());
  return testing_support::packRuns(content);
}

// A fresh engine with pictures in memory; errors are collected.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::registerRenderComponents();
    platform::registerEffectComponents();
    platform::registerUiComponents();
  }
  void TearDown() override {
    platform::Engine::reset();
  }

  void putPicture(const std::string& name, std::int32_t width, std::int32_t height, const std::vector<Entry>& palette,
                  const std::vector<std::uint8_t>& pixels) {
    memory_->put("Data/Image/" + name + ".bytes", packPicture(width, height, palette, pixels));
  }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) platform::Engine::step(platform::Time::kFixedDeltaTime);
  }

  testing_support::ResourceSwap<> resources_;  // memory files for the test
  platform::MemoryResources* memory_ = &resources_.files();
  testing_support::LogCapture errorLog_;  // the errors logged during the test
  std::vector<std::string>& errors_ = errorLog_.lines;

 private:
};

}  // namespace picture_test
