// The sounds the build synthesises, read from the assets folder by the names the game plays them
// by and decoded by the mixer as the game will; and their levels as the files hold them.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "Measure.h"
#include "Render.h"
#include "Score.h"
#include "Sound.h"

namespace {

TEST(BuiltSoundsTest, EveryEffectAndTrackDecodesWithAFittingLength) {
  ASSERT_TRUE(platform::openAudio("dummy"));
  auto previous = platform::setResources(std::make_unique<platform::FolderResources>(TINTARO_ASSETS_DIR));
  const char* effects[] = {"BUTTON",        "POPUPSHOW", "UIINEFFECT",      "TITLEIN",      "SCENECHANGE", "STAGECOMPLETE",
                           "GAMESTART",     "STAGEIN",   "PLAY_TOUCHSTART", "PLAY_SUCCESS", "PLAY_FAIL",   "CLEAR"};
  for (const char* name : effects) {
    platform::ClipRef clip = platform::AudioClip::load(std::string("Sound/Effect/") + name + ".ogg");
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GE(clip->length(), 0.05F) << name;
    EXPECT_LE(clip->length(), 1.5F) << name;
  }
  for (int track = 1; track <= 6; ++track) {
    std::string path = "Sound/Music/bgm0" + std::to_string(track) + ".ogg";
    platform::ClipRef clip = platform::AudioClip::load(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_GE(clip->length(), 45.0F) << path;
  }
  platform::setResources(std::move(previous));
  platform::closeAudio();
}

// Measured after encoding, so the Vorbis codec's overshoot counts: every track equally loud and
// seamless, every effect a few decibels under the music's loud moments, nothing near clipping.
TEST(BuiltSoundsTest, LevelsAreConsistentAndUnderTheCeiling) {
  const std::string assets = TINTARO_ASSETS_DIR;
  for (int track = 1; track <= 6; ++track) {
    const std::string path = assets + "/Sound/Music/bgm0" + std::to_string(track) + ".ogg";
    synth::Sound sound;
    std::string error;
    ASSERT_TRUE(synth::readSoundFile(path, sound, error)) << error;
    const synth::Levels levels = synth::measure(sound);
    EXPECT_NEAR(levels.rmsDb, -20.0, 0.5) << path;
    EXPECT_LE(levels.peakDb, -1.0) << path;
    EXPECT_LE(levels.seamJump, 1.0) << path;
  }
  for (const char* name : {"BUTTON", "POPUPSHOW", "UIINEFFECT", "TITLEIN", "SCENECHANGE", "STAGECOMPLETE", "GAMESTART",
                           "STAGEIN", "PLAY_TOUCHSTART", "PLAY_SUCCESS", "PLAY_FAIL", "CLEAR"}) {
    const std::string path = assets + "/Sound/Effect/" + name + ".ogg";
    synth::Sound sound;
    std::string error;
    ASSERT_TRUE(synth::readSoundFile(path, sound, error)) << error;
    const synth::Levels levels = synth::measure(sound);
    EXPECT_GE(levels.windowDb, -22.5) << name;
    EXPECT_LE(levels.windowDb, -18.5) << name;
    EXPECT_LE(levels.peakDb, -1.0) << name;
  }
}

// The music as shipped against the synthesiser's own output: the lossy codec may add a little
// noise, but it must keep the length, the loudness and the balance of every octave band.
TEST(BuiltSoundsTest, EncodedMusicStaysCloseToTheSynthesisersOutput) {
  for (int track = 1; track <= 6; ++track) {
    const std::string key = "bgm0" + std::to_string(track);
    SCOPED_TRACE(key);
    synth::Score score;
    std::string error;
    const auto scorePath = std::filesystem::path(TINTARO_SOURCE_DIR) / "content/sounds/music" / (key + ".score");
    ASSERT_TRUE(synth::parseScoreFile(scorePath.string(), score, error)) << error;
    synth::Sound source = synth::render(score);
    synth::normalize(source, score);
    synth::Sound shipped;
    ASSERT_TRUE(synth::readSoundFile(std::string(TINTARO_ASSETS_DIR) + "/Sound/Music/" + key + ".ogg", shipped, error)) << error;
    synth::Difference difference;
    ASSERT_TRUE(synth::compare(source, shipped, difference, error)) << error;
    EXPECT_EQ(difference.lengthMs, 0.0);
    EXPECT_NEAR(difference.rmsDb, 0.0, 0.1);
    EXPECT_LE(difference.worstBandLevelDb, 0.2);
    EXPECT_GE(difference.snrDb, 20.0);
  }
}

}  // namespace
