// Shared set-up of the audio tests: an output on a chosen SDL driver, clips made in memory, and
// sources on fresh scene objects.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Sound.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Resources.h"
#include "support/ResourceSwap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace audiotest {

// A soft sine tone of `seconds` at `hertz`, stereo 44.1 kHz, as WAV bytes.
inline platform::Bytes toneWav(float seconds, float hertz = 440.0F, float level = 0.5F) {
  synth::Sound sound;
  const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(sound.rate));
  sound.samples.resize(frames * 2);
  for (std::size_t f = 0; f < frames; ++f) {
    float value = level * std::sin(6.2831853F * hertz * static_cast<float>(f) / static_cast<float>(sound.rate));
    sound.samples[f * 2] = value;
    sound.samples[f * 2 + 1] = value;
  }
  return synth::encodeWav(sound);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::audioMixer().reset();
    resources_.files().put("Sound/Effect/TONE.wav", toneWav(0.5F));
    resources_.files().put("Sound/Music/LONG.wav", toneWav(2.0F, 220.0F));
  }
  void TearDown() override {
    platform::Engine::reset();
    platform::closeAudio();
    platform::audioMixer().reset();
  }

  // A source on a new object, with the clip at `path`.
  platform::AudioSource* source(const std::string& path = "Sound/Effect/TONE.wav") {
    auto* object = platform::GameObject::create("Speaker");
    auto* audio = object->addComponent<platform::AudioSource>();
    audio->setClip(platform::AudioClip::load(path));
    return audio;
  }

  // Runs fixed frame steps for about `seconds`.
  static void run(float seconds) {
    const int steps = static_cast<int>(std::lround(seconds / platform::Time::kFixedDeltaTime));
    for (int i = 0; i < steps; ++i) platform::Engine::step(platform::Time::kFixedDeltaTime);
  }

 private:
  testing_support::ResourceSwap<> resources_;  // the test tones in memory
};

}  // namespace audiotest
