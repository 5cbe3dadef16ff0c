// Audio source state on the silent output: play, pause, stop, delayed play, clip ends, loops,
// pitch, activation and copies, and the scene fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "support/TempDir.h"

namespace {

using audiotest::AudioTest;
using platform::AudioSource;

// Plays short tones held in memory through SDL's dummy driver and checks what an AudioSource
// reports about itself. Time passes through run(), which steps the engine by fixed amounts instead
// of waiting, so positions can be compared closely. The base set-up resets the engine and the
// mixer and stores the tones, and it runs before the output is opened; the base tear-down closes
// the output again.
class AudioSourceTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // A fatal failure during set-up keeps the test body from running, so no test goes on without
    // an output.
    ASSERT_TRUE(platform::openAudio("dummy"));
    ASSERT_EQ(platform::audioDriver(), "dummy");
  }
};

TEST_F(AudioSourceTest, PlayPauseUnpauseStop) {
  AudioSource* audio = source();
  ASSERT_NE(audio->clip(), nullptr);
  EXPECT_NEAR(audio->clip()->length(), 0.5F, 1e-3F);
  EXPECT_FALSE(audio->isPlaying());

  audio->play();
  EXPECT_TRUE(audio->isPlaying());
  run(0.1F);
  // run() rounds to whole fixed steps, so positions are compared with a small tolerance.
  EXPECT_NEAR(audio->time(), 0.1F, 0.01F);

  audio->pause();
  EXPECT_FALSE(audio->isPlaying());
  EXPECT_TRUE(audio->isPaused());
  run(1.0F);  // a paused clip does not run out
  EXPECT_NEAR(audio->time(), 0.1F, 0.01F);

  audio->unPause();
  EXPECT_TRUE(audio->isPlaying());
  run(0.2F);
  // Play goes on from the pause point: 0.1 s before it and 0.2 s after it make 0.3 s, and the
  // second spent paused does not count.
  EXPECT_NEAR(audio->time(), 0.3F, 0.01F);

  audio->stop();
  EXPECT_FALSE(audio->isPlaying());
  EXPECT_FALSE(audio->isPaused());
  EXPECT_EQ(audio->time(), 0.0F);
  audio->unPause();  // nothing to go on with
  EXPECT_FALSE(audio->isPlaying());
}

TEST_F(AudioSourceTest, PlayWhileSoundingRestartsFromTheBeginning) {
  AudioSource* audio = source();
  audio->play();
  run(0.3F);
  audio->play();
  EXPECT_TRUE(audio->isPlaying());
  EXPECT_NEAR(audio->time(), 0.0F, 1e-6F);
  run(0.4F);  // would have ended at 0.5 s without the restart
  EXPECT_TRUE(audio->isPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayStartsAfterItsDelay) {
  struct Case {
    float delay;
    float before;       // seconds run before the first check
    bool playingBefore;
    float after;        // further seconds before the second check
    bool playingAfter;
  };
  const Case cases[] = {
      {0.3F, 0.25F, false, 0.1F, true},  // waits, then sounds
      {0.0F, 0.0F, true, 0.1F, true},    // no delay: now
      {-1.0F, 0.0F, true, 0.1F, true},   // a negative delay plays now
      {0.3F, 0.25F, false, 0.6F, false}, // starts at 0.3 s, the 0.5 s clip is over by 0.85 s
  };
  for (const Case& c : cases) {
    // Each case gets its own source, so a clip still sounding from the case before cannot affect
    // the result.
    AudioSource* audio = source();
    audio->playDelayed(c.delay);
    run(c.before);
    EXPECT_EQ(audio->isPlaying(), c.playingBefore) << "delay " << c.delay;
    run(c.after);
    EXPECT_EQ(audio->isPlaying(), c.playingAfter) << "delay " << c.delay << " after " << c.after;
  }
}

TEST_F(AudioSourceTest, StopCancelsAWaitingPlay) {
  AudioSource* audio = source();
  audio->playDelayed(0.2F);
  audio->stop();
  // At 0.4 s the 0.5 s clip would still be sounding if it had started after its 0.2 s delay, so
  // silence here means the start was cancelled and not that the clip has ended.
  run(0.4F);
  EXPECT_FALSE(audio->isPlaying());
}

TEST_F(AudioSourceTest, ClipEndsUnlessLooping) {
  struct Case {
    bool loop;
    float pitch;
    float at;        // seconds after play
    bool playing;
  };
  // Pitch sets how fast the 0.5 s clip runs. At pitch 2 it is over after 0.25 s, so it plays at
  // 0.2 s but not at 0.3 s; at pitch 0.5 it lasts 1 s and still plays at 0.9 s. The looping case
  // is checked at 1.3 s, after two full rounds.
  const Case cases[] = {
      {false, 1.0F, 0.45F, true}, {false, 1.0F, 0.55F, false}, {true, 1.0F, 1.3F, true},
      {false, 2.0F, 0.2F, true},  {false, 2.0F, 0.3F, false},  {false, 0.5F, 0.9F, true},
  };
  for (const Case& c : cases) {
    AudioSource* audio = source();
    audio->setLoop(c.loop);
    audio->setPitch(c.pitch);
    audio->play();
    run(c.at);
    EXPECT_EQ(audio->isPlaying(), c.playing) << "loop " << c.loop << " pitch " << c.pitch << " at " << c.at;
  }
}

TEST_F(AudioSourceTest, LoopingTimeWrapsAround) {
  AudioSource* audio = source();
  audio->setLoop(true);
  audio->play();
  run(0.7F);
  // 0.7 s into a 0.5 s loop is 0.2 s into the second round.
  EXPECT_NEAR(audio->time(), 0.2F, 0.01F);
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakeStarts) {
  AudioSource* audio = source();
  audio->play();
  audio->gameObject().setActive(false);
  EXPECT_FALSE(audio->isPlaying());

  // Set while the object is inactive, so that the activation on the next line is what starts the
  // clip.
  audio->setPlayOnAwake(true);
  audio->gameObject().setActive(true);
  EXPECT_TRUE(audio->isPlaying());
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButNotThePlay) {
  AudioSource* audio = source();
  audio->setVolume(0.25F);
  audio->setGroup(platform::AudioGroup::Music);
  audio->play();
  platform::ComponentRegistry::add<AudioSource>("AudioSource");
  platform::GameObject* copy = platform::GameObject::instantiate(audio->gameObject());
  auto* copied = copy->getComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clip(), audio->clip());
  EXPECT_EQ(copied->volume(), 0.25F);
  EXPECT_EQ(copied->group(), platform::AudioGroup::Music);
  EXPECT_FALSE(copied->isPlaying());
  // The copy has its own play state: making it neither starts the copy nor stops the original.
  EXPECT_TRUE(audio->isPlaying());
  copied->play();
  EXPECT_TRUE(copied->isPlaying());
}

TEST_F(AudioSourceTest, ClipsByPath) {
  platform::ClipRef byFullName = platform::AudioClip::load("Sound/Effect/TONE.wav");
  platform::ClipRef byBareName = platform::AudioClip::load("Sound/Effect/TONE");
  ASSERT_NE(byFullName, nullptr);
  ASSERT_NE(byBareName, nullptr);
  // A path without its extension finds the WAV file, and the clip carries the full name it was
  // found under.
  EXPECT_EQ(byBareName->name(), "Sound/Effect/TONE.wav");

  std::string logged;
  // The sink holds a reference to the local string, so the previous sink must be put back before
  // this test returns.
  auto previous = platform::setLogSink([&logged](platform::LogLevel, std::string_view text) { logged += text; });
  EXPECT_EQ(platform::AudioClip::load("Sound/Effect/NONE"), nullptr);
  // Bytes that are not a WAV still give a clip, one of length 0, whereas a path that is not found
  // gives null.
  platform::ClipRef broken = platform::AudioClip::fromBytes("broken.wav", platform::Bytes{1, 2, 3});
  EXPECT_EQ(broken->length(), 0.0F);
  platform::setLogSink(previous);
  EXPECT_NE(logged.find("Sound/Effect/NONE"), std::string::npos);
  EXPECT_NE(logged.find("broken.wav"), std::string::npos);
}

// A sound in the assets folder is read from its file when first decoded, not when loaded: one whose
// file has gone by then is logged and stays silent.
TEST_F(AudioSourceTest, ClipsOnDiskAreReadWhenFirstDecoded) {
  testing_support::TempDir folder{"tintaro-clips"};
  std::filesystem::create_directories(folder.path() / "Sound");
  for (const char* name : {"kept.wav", "gone.wav"}) {
    const platform::Bytes wav = audiotest::toneWav(0.5F);
    // The unnamed stream closes at the end of the statement, so the whole file is on disk before
    // the clips are loaded.
    std::ofstream(folder.path() / "Sound" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  }
  auto previous = platform::setResources(std::make_unique<platform::FolderResources>(folder.path().string()));
  platform::ClipRef kept = platform::AudioClip::load("Sound/kept");
  platform::ClipRef gone = platform::AudioClip::load("Sound/gone");
  // The earlier resources return before either clip is decoded, so decoding has to find the file
  // without the folder being the current source.
  platform::setResources(std::move(previous));
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(gone, nullptr);
  // Must come after the load and before the first length(), since asking for the length is what
  // makes the clip read its file.
  std::filesystem::remove(folder.path() / "Sound" / "gone.wav");
  EXPECT_NEAR(kept->length(), 0.5F, 0.01F);

  std::string logged;
  auto sink = platform::setLogSink([&logged](platform::LogLevel, std::string_view text) { logged += text; });
  EXPECT_EQ(gone->length(), 0.0F);
  platform::setLogSink(sink);
  EXPECT_NE(logged.find("gone.wav"), std::string::npos) << logged;
}

TEST_F(AudioSourceTest, SourcesSurviveAnOutputChange) {
  AudioSource* audio = source();
  audio->play();
  ASSERT_TRUE(platform::openAudio("dummy"));
  EXPECT_FALSE(audio->isPlaying());  // closing stopped it
  // The same source and clip work on the new output without being set up again.
  audio->play();
  EXPECT_TRUE(audio->isPlaying());
  EXPECT_NEAR(audio->clip()->length(), 0.5F, 1e-3F);
}

TEST_F(AudioSourceTest, SceneFields) {
  struct Case {
    const char* json;
    const char* faultField;  // "" when the entry is sound
  };
  // Each faulty entry has a single fault, so exactly one error is expected and it must name that
  // field. A volume of 1.5 and a pitch of 0 are both out of range.
  const Case cases[] = {
      {R"({"clip": "Sound/Music/LONG", "volume": 0.5, "loop": true, "group": "music", "playOnAwake": true})", ""},
      {R"({"group": "voice"})", "group"},
      {R"({"volume": 1.5})", "volume"},
      {R"({"pitch": 0})", "pitch"},
  };
  for (const Case& c : cases) {
    platform::Json entry = platform::Json::parse(c.json);
    // This source belongs to no scene object; playOnAwake is checked as a stored setting and no
    // sound is started.
    AudioSource audio;
    platform::FieldReader fields(entry, audio, "Test.json", "Speaker", "AudioSource");
    audio.readFields(fields);
    // Called before the errors are looked at, so that any it adds are counted too.
    fields.finish();
    if (std::string(c.faultField).empty()) {
      EXPECT_TRUE(fields.errors().empty()) << c.json;
      ASSERT_NE(audio.clip(), nullptr);
      // A length of 2 s shows that the long music tone was found, not the 0.5 s effect.
      EXPECT_NEAR(audio.clip()->length(), 2.0F, 1e-3F);
      EXPECT_EQ(audio.volume(), 0.5F);
      EXPECT_TRUE(audio.loop());
      EXPECT_EQ(audio.group(), platform::AudioGroup::Music);
      EXPECT_TRUE(audio.playOnAwake());
    } else {
      ASSERT_EQ(fields.errors().size(), 1U) << c.json;
      EXPECT_NE(fields.errors()[0].find(c.faultField), std::string::npos) << fields.errors()[0];
    }
  }
}

}  // namespace
