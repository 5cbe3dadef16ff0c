// The sounds the build synthesises, read from the assets folder by the names the game plays them
// by and decoded by the mixer as the game will.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AudioFixture.h"

namespace {

TEST(BuiltSoundsTest, EveryEffectAndTrackDecodesWithAFittingLength) {
  ASSERT_TRUE(platform::openAudio("dummy"));
  auto previous = platform::setResources(std::make_unique<platform::FolderResources>(TINTARO_ASSETS_DIR));
  const char* effects[] = {"BUTTON",        "POPUPSHOW", "UIINEFFECT",      "TITLEIN",      "SCENECHANGE", "STAGECOMPLETE",
                           "GAMESTART",     "STAGEIN",   "PLAY_TOUCHSTART", "PLAY_SUCCESS", "PLAY_FAIL",   "CLEAR"};
  for (const char* name : effects) {
    platform::ClipRef clip = platform::AudioClip::load(std::string("Sound/Effect/") + name + ".wav");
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

}  // namespace
