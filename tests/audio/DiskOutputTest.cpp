// Real mixing through SDL's file-writing driver: an effect leaves samples in the file, and a
// group held at -80 dB or a source at volume 0 leaves none.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "support/TempDir.h"

namespace {

using audiotest::AudioTest;

// Counts the 16-bit samples in the written file that are not zero.
std::size_t loudSamples(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t loud = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto low = static_cast<std::uint8_t>(bytes[i]);
    auto high = static_cast<std::uint8_t>(bytes[i + 1]);
    if ((low | high) != 0) ++loud;
  }
  return loud;
}

TEST_F(AudioTest, DiskDriverHearsEffectsUnlessMuted) {
  struct Case {
    const char* parameter;
    float decibels;
    float volume;  // the source's own
    bool sound;
  };
  const Case cases[] = {
      {"EFFECTVOLUME", 0.0F, 1.0F, true},
      {"EFFECTVOLUME", -80.0F, 1.0F, false},
      {"BGMVOLUME", -80.0F, 1.0F, true},  // muting music leaves effects alone
      {"EFFECTVOLUME", 0.0F, 0.0F, false},
  };
  testing_support::TempDir scratch("tintaro-audio");
  int run = 0;
  for (const Case& c : cases) {
    const std::string path = (scratch.path() / ("mix-" + std::to_string(run++) + ".raw")).string();
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    ASSERT_TRUE(platform::openAudio("disk"));
    ASSERT_EQ(platform::audioDriver(), "disk");
    platform::audioMixer().reset();
    platform::audioMixer().setFloat(c.parameter, c.decibels);

    platform::AudioSource* effect = source();
    effect->setVolume(c.volume);
    effect->play();
    SDL_Delay(300);  // the driver's thread mixes and writes in real time
    platform::closeAudio();
    effect->gameObject().destroy();
    platform::Engine::step(platform::Time::kFixedDeltaTime);

    std::size_t loud = loudSamples(path);
    std::remove(path.c_str());
    if (c.sound) {
      EXPECT_GT(loud, 1000U) << c.parameter << " " << c.decibels << " volume " << c.volume;
    } else {
      EXPECT_EQ(loud, 0U) << c.parameter << " " << c.decibels << " volume " << c.volume;
    }
  }
}

}  // namespace
