// The mixer's exposed volumes: decibels to linear gain, and the two named parameters.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"

namespace {

TEST(AudioMixerTest, DecibelsMapToLinearGain) {
  struct Case {
    float decibels;
    float gain;
  };
  // Gain is 10^(dB/20), so -20 dB gives 0.1. The rows sit on both sides of each end of the range:
  // -79.9 still follows the formula while -80 and below are silent, and +6 is held at 1 instead of
  // amplifying.
  const Case cases[] = {
      {0.0F, 1.0F},        {-6.0206F, 0.5F},  {-20.0F, 0.1F}, {-40.0F, 0.01F},
      {-79.9F, 1.0116e-4F}, {-80.0F, 0.0F},   {-120.0F, 0.0F}, {6.0F, 1.0F},
  };
  for (const Case& c : cases) {
    // The tolerance is 0.1% of the expected gain plus 1e-7, so the rows that expect zero still
    // have a usable bound.
    EXPECT_NEAR(platform::decibelsToGain(c.decibels), c.gain, c.gain * 1e-3F + 1e-7F) << c.decibels << " dB";
  }
}

TEST(AudioMixerTest, ExposedParametersDriveTheirOwnGroup) {
  platform::AudioMixer mixer;
  float value = 1.0F;
  ASSERT_TRUE(mixer.getFloat("BGMVOLUME", value));
  EXPECT_EQ(value, 0.0F);

  EXPECT_TRUE(mixer.setFloat("BGMVOLUME", -80.0F));
  EXPECT_TRUE(mixer.setFloat("EFFECTVOLUME", -20.0F));
  ASSERT_TRUE(mixer.getFloat("BGMVOLUME", value));
  EXPECT_EQ(value, -80.0F);
  EXPECT_EQ(mixer.groupGain(platform::AudioGroup::Music), 0.0F);
  EXPECT_NEAR(mixer.groupGain(platform::AudioGroup::Effects), 0.1F, 1e-6F);

  // The 7 is a marker: a lookup that fails, here because the name differs in case, must leave the
  // caller's value alone.
  value = 7.0F;
  EXPECT_FALSE(mixer.setFloat("MASTERVOLUME", 0.0F));
  EXPECT_FALSE(mixer.getFloat("bgmvolume", value));
  EXPECT_EQ(value, 7.0F);

  mixer.reset();
  EXPECT_EQ(mixer.groupGain(platform::AudioGroup::Music), 1.0F);
}

TEST(AudioMixerTest, GroupNames) {
  // Starting from the other group proves that a successful lookup writes its result; a failed one
  // must keep the last value.
  platform::AudioGroup group = platform::AudioGroup::Effects;
  EXPECT_TRUE(platform::audioGroupByName("music", group));
  EXPECT_EQ(group, platform::AudioGroup::Music);
  EXPECT_EQ(platform::audioGroupName(group), "music");
  EXPECT_TRUE(platform::audioGroupByName("effects", group));
  EXPECT_EQ(group, platform::AudioGroup::Effects);
  EXPECT_FALSE(platform::audioGroupByName("voice", group));
  EXPECT_EQ(group, platform::AudioGroup::Effects);
}

}  // namespace
