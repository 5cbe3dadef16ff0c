// The sound manager and the music playlist on the silent audio output: effect pools, music
// switching, the mixer switches, and the order in which the playlist plays its tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Sound.h"
#include "platform/audio/Audio.h"
#include "save/SaveTestSupport.h"
#include "sound/SoundManager.h"

namespace {

// A quiet tone of `seconds`, as WAV bytes.
platform::Bytes toneWav(float seconds) {
  synth::Sound sound;
  const auto frames = static_cast<std::size_t>(seconds * static_cast<float>(sound.rate));
  // Samples are stored two to a frame, one for each channel; dividing the index by 2 below gives
  // both the same value.
  sound.samples.resize(frames * 2);
  for (std::size_t f = 0; f < sound.samples.size(); ++f) {
    sound.samples[f] = 0.2F * std::sin(0.05F * static_cast<float>(f / 2));
  }
  return synth::encodeWav(sound);
}

// An effect lasts much longer than the 0.1 s steps between plays, so plays overlap; tracks are
// shorter, so a test reaches several track ends quickly.
constexpr float kEffectSeconds = 1.0F;
constexpr float kTrackSeconds = 0.5F;

// Builds a fresh scene for each test: clips in memory, the dummy audio output, and a SoundManager
// whose BGM and EFFECT children hold the sources. Tests call the manager or the playlist, move
// time on with run(), then read the sources, the pools or the mixer. The raw pointers refer to the
// current scene and must be filled again when a test rebuilds it.
class Sound : public save_test::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    platform::registerAudioComponents();  // pool copies are made by registered type
    // The mixer outlives a single test, so it is reset here and again in TearDown to keep one
    // test's volumes out of the next.
    platform::audioMixer().reset();
    ASSERT_TRUE(platform::openAudio("dummy"));
    memory_->put("Sound/Effect/BUTTON.wav", toneWav(kEffectSeconds));
    memory_->put("Sound/Effect/CLEAR.wav", toneWav(kEffectSeconds));
    // The music table's keys are t0..t3; every track has its own clip.
    for (int i = 0; i < 4; ++i) memory_->put("Sound/Music/t" + std::to_string(i) + ".wav", toneWav(kTrackSeconds));
    // The clips must be in memory by now, because building the scene loads them by name.
    makeSoundManager();
  }
  void TearDown() override {
    SaveFixture::TearDown();
    platform::closeAudio();
    platform::audioMixer().reset();
  }

  static platform::AudioSource* addSource(platform::GameObject* parent, const std::string& name, const std::string& clip) {
    auto* source = platform::GameObject::create(name, parent)->addComponent<platform::AudioSource>();
    source->setClip(platform::AudioClip::load(clip));
    return source;
  }
  void makeSoundManager() {
    platform::GameObject* root = platform::GameObject::create("SoundManager");
    platform::GameObject* music = platform::GameObject::create("BGM", root);
    for (int i = 0; i < 4; ++i) {
      const std::string name = "t" + std::to_string(i);
      tracks_.push_back(addSource(music, name, "Sound/Music/" + name + ".wav"));
    }
    platform::GameObject::create("silent", music);  // no audio source: not a track
    platform::GameObject* effects = platform::GameObject::create("EFFECT", root);
    buttonTemplate_ = addSource(effects, "BUTTON", "Sound/Effect/BUTTON.wav");
    addSource(effects, "CLEAR", "Sound/Effect/CLEAR.wav");
    // The component is added last: it takes its tracks and effect pools from the children, so they
    // have to exist already.
    sound_ = root->addComponent<SoundManager>();
    sound_->AUDIOMIXER = &platform::audioMixer();
  }

  static void run(float seconds) {
    // Time moves in whole fixed steps. Rounding keeps a quotient that lands just under a whole
    // number from losing a step.
    const int steps = static_cast<int>(std::lround(seconds / platform::Time::kFixedDeltaTime));
    for (int i = 0; i < steps; ++i) platform::Engine::step(platform::Time::kFixedDeltaTime);
  }
  int buttonsPlaying() const {
    int playing = 0;
    for (const auto& player : sound_->LIST_EFFECTS.at("BUTTON").mlst_Audios) playing += player->isPlaying() ? 1 : 0;
    return playing;
  }
  static float decibels(const char* parameter) {
    // No test expects 1.0, so a lookup that wrote nothing would show up as a failed comparison.
    float value = 1.0F;
    platform::audioMixer().getFloat(parameter, value);
    return value;
  }
  // The playlist position after each of the next `ends` track ends.
  std::vector<int> nextTracks(int ends) {
    std::vector<int> order;
    for (int i = 0; i < ends; ++i) {
      // The extra 0.05 s lets the track end and the next one start. The overrun adds up, to about
      // 0.35 s after seven calls, and has to stay below the 0.5 s of a track or an end would be
      // missed.
      run(kTrackSeconds + 0.05F);
      BGMItem* playing = music().getPlayingItem();
      order.push_back(playing != nullptr ? playing->mn_Index : -1);
    }
    return order;
  }

  SoundManager* sound_ = nullptr;
  platform::AudioSource* buttonTemplate_ = nullptr;
  std::vector<platform::AudioSource*> tracks_;
};

TEST_F(Sound, ReadsTracksAndEffectPoolsFromItsChildren) {
  EXPECT_EQ(SoundManager::getInstance(), sound_);
  EXPECT_EQ(sound_->LIST_BGMS.size(), 4U);
  EXPECT_EQ(sound_->LIST_BGMS.count("silent"), 0U);
  ASSERT_EQ(sound_->LIST_EFFECTS.size(), 2U);
  const EFFECT_ITEM& button = sound_->LIST_EFFECTS.at("BUTTON");
  ASSERT_EQ(button.mlst_Audios.size(), 3U);
  // Three players under the template, each a copy holding only its own source.
  EXPECT_EQ(buttonTemplate_->gameObject().childCount(), 3U);
  for (const auto& copy : button.mlst_Objects) {
    EXPECT_EQ(copy->parent(), &buttonTemplate_->gameObject());
    // A copy made from the template after an earlier copy was attached to it would bring that one
    // along, and it would be counted here.
    EXPECT_EQ(copy->childCount(), 0U);
  }
  for (const auto& player : button.mlst_Audios) {
    ASSERT_NE(player.get(), nullptr);
    EXPECT_EQ(player->clip(), buttonTemplate_->clip());
  }
}

TEST_F(Sound, EffectPoolOverlapsAtMostThree) {
  const EFFECT_ITEM& button = sound_->LIST_EFFECTS.at("BUTTON");
  for (int play = 1; play <= 3; ++play) {
    sound_->PlayButton();
    run(0.1F);
    EXPECT_EQ(buttonsPlaying(), play);
  }
  // The first player is about 0.3 s into its clip here, so a smaller time after the next call
  // proves a restart.
  const float firstAt = button.mlst_Audios[0]->time();
  sound_->PlayEffect("BUTTON", 0.0F);  // the fourth restarts the player of the first
  EXPECT_EQ(buttonsPlaying(), 3);
  EXPECT_LT(button.mlst_Audios[0]->time(), firstAt);
  // The index is the slot to use next and wraps at three: four plays leave it at 4 mod 3 = 1.
  EXPECT_EQ(button.mn_Index, 1);
  EXPECT_FALSE(buttonTemplate_->isPlaying());
  run(kEffectSeconds + 0.1F);
  EXPECT_EQ(buttonsPlaying(), 0);
}

TEST_F(Sound, DelaysAndUnknownNames) {
  sound_->PlayEffect("BUTTON", -1.0F);
  EXPECT_EQ(buttonsPlaying(), 1);  // a negative delay plays at once
  // The delayed play is still waiting after 0.3 s and has started by 0.6 s, while the first
  // effect, 1 s long, is still sounding.
  sound_->PlayEffect("BUTTON", 0.5F);
  run(0.3F);
  EXPECT_EQ(buttonsPlaying(), 1);
  run(0.3F);
  EXPECT_EQ(buttonsPlaying(), 2);
  sound_->PlayEffect("NO_SUCH_EFFECT", 0.0F);
  EXPECT_TRUE(log_.empty());
}

TEST_F(Sound, EffectsSwitchedOffStartNothingAndQueueNothing) {
  GameData::getInstance().mbln_Effect = false;
  sound_->PlayButton();
  sound_->PlayEffect("BUTTON", 0.2F);
  // The 0.2 s delay runs out while effects are off. They are then switched on for another 0.3 s,
  // so a play that had merely been held back would be heard.
  run(0.3F);
  GameData::getInstance().mbln_Effect = true;
  run(0.3F);
  EXPECT_EQ(buttonsPlaying(), 0);
}

TEST_F(Sound, SwitchesSetTheMixerVolumes) {
  const struct {
    bool music;
    bool effects;
    float musicDb;
    float effectDb;
  } cases[] = {{false, true, -80.0F, 0.0F}, {true, false, 0.0F, -80.0F}, {false, false, -80.0F, -80.0F},
               {true, true, 0.0F, 0.0F}};
  for (const auto& c : cases) {
    GameData::getInstance().mbln_BGM = c.music;
    GameData::getInstance().mbln_Effect = c.effects;
    // Changing the flags alone is not what the test relies on: applySetting carries them to the
    // mixer, as 0 dB for on and -80 dB for off.
    GameData::getInstance().applySetting();
    EXPECT_FLOAT_EQ(decibels("BGMVOLUME"), c.musicDb);
    EXPECT_FLOAT_EQ(decibels("EFFECTVOLUME"), c.effectDb);
  }
  // Music switched off keeps playing, silently, so the playlist still moves on.
  GameData::getInstance().mbln_BGM = false;
  GameData::getInstance().applySetting();
  sound_->PlayBGM("t1", true);
  EXPECT_TRUE(sound_->isPlayBGM());
  // By the usual formula -80 dB is a gain of 0.0001, but the group has to be fully silent, so the
  // lowest volume counts as zero.
  EXPECT_FLOAT_EQ(platform::audioMixer().groupGain(platform::AudioGroup::Music), 0.0F);
  // Without a mixer the switches leave the volumes alone.
  sound_->AUDIOMIXER = nullptr;
  // The volume is still at -80 dB from applySetting, so a switch that reached the mixer would
  // raise it to 0.
  sound_->BGM_On();
  EXPECT_FLOAT_EQ(decibels("BGMVOLUME"), -80.0F);
}

TEST_F(Sound, PlayBGMSwitchesPausesAndRestarts) {
  sound_->PlayBGM("t0", true);
  run(0.2F);
  sound_->SpeedBGM(1.5F);
  EXPECT_FLOAT_EQ(tracks_[0]->pitch(), 1.5F);
  sound_->PlayBGM("t0", true);  // the current track again: from the beginning, pitch 1
  EXPECT_LT(tracks_[0]->time(), 0.05F);
  EXPECT_FLOAT_EQ(tracks_[0]->pitch(), 1.0F);
  sound_->PlayBGM("t1", true);
  EXPECT_TRUE(tracks_[0]->isPaused());
  EXPECT_TRUE(tracks_[1]->isPlaying());
  sound_->PlayBGM("missing", true);  // pauses the current track, which stays current
  EXPECT_TRUE(tracks_[1]->isPaused());
  EXPECT_EQ(sound_->mpt_PlayingBGM.get(), tracks_[1]);
  EXPECT_FALSE(sound_->isPlayBGM());
  sound_->VolumeBGM(0.25F);  // paused: no change
  sound_->SpeedBGM(2.0F);
  EXPECT_FLOAT_EQ(tracks_[1]->volume(), 1.0F);
  EXPECT_FLOAT_EQ(tracks_[1]->pitch(), 1.0F);
  // Playing the paused track again makes it audible to the manager, so the volume call that was
  // ignored above now takes effect.
  sound_->PlayBGM("t1", true);
  sound_->VolumeBGM(0.25F);
  EXPECT_FLOAT_EQ(tracks_[1]->volume(), 0.25F);
}

TEST_F(Sound, ALaterSoundManagerRemovesItself) {
  platform::GameObject* copy = platform::GameObject::create("SoundManager");
  copy->addComponent<SoundManager>();
  EXPECT_TRUE(copy->isGone());
  EXPECT_EQ(SoundManager::getInstance(), sound_);
}

TEST_F(Sound, PlaylistWalksWithModulusCountMinusOne) {
  for (int i = 0; i < 4; ++i) {
    music().getItem(i)->setOpen();
    music().getItem(i)->mbln_Selected = true;
  }
  music().Play(0);
  // The next position is (i + 1) % (4 - 1), so 0 leads to 1, 1 to 2, and 2 back to 0. Starting
  // from 0, the walk does not reach track 3.
  EXPECT_EQ(nextTracks(7), (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
  EXPECT_FALSE(tracks_[3]->isPlaying());
}

TEST_F(Sound, PlaylistRepeatsASoleSelectedTrack) {
  // Tracks 0 and 1 start out selected, so this leaves only track 0, which has to follow itself.
  music().getItem(1)->mbln_Selected = false;
  music().Play(0);
  EXPECT_EQ(nextTracks(3), (std::vector<int>{0, 0, 0}));
}

TEST_F(Sound, PlaylistStartsAfterARandomSelectedTrack) {
  // Only tracks 0 and 1 are open and selected: whichever is drawn, the other one plays first.
  std::vector<int> firsts;
  // The draw is random, so the scene is rebuilt twelve times to see both outcomes. If both are
  // equally likely, all twelve agree about once in 2048 runs.
  for (int draw = 0; draw < 12; ++draw) {
    platform::Engine::reset();
    resetSingletons();
    // addSource appends, so without this the pointers from the dropped scene would stay in front
    // of the new ones.
    tracks_.clear();
    makeManagers();
    makeSoundManager();
    ASSERT_EQ(music().getPlayingItem(), nullptr);
    music().playNext();
    ASSERT_NE(music().getPlayingItem(), nullptr);
    firsts.push_back(music().getPlayingItem()->mn_Index);
    EXPECT_TRUE(sound_->isPlayBGM());
  }
  EXPECT_NE(std::find(firsts.begin(), firsts.end(), 0), firsts.end());
  EXPECT_NE(std::find(firsts.begin(), firsts.end(), 1), firsts.end());
  EXPECT_EQ(std::find(firsts.begin(), firsts.end(), 2), firsts.end());
}

TEST_F(Sound, PlaylistWithNothingToPlay) {
  music().getItem(0)->mbln_Selected = false;
  music().getItem(1)->mbln_Selected = false;
  music().playNext();
  EXPECT_EQ(music().getPlayingItem(), nullptr);
  // A one-track table never moves on by itself.
  memory_->put("Data/orvane_bgm.txt", std::string("1^0^a^t0^0"));
  // The table has to be read again after its file is replaced in memory.
  music().LoadData();
  music().playNext();
  EXPECT_EQ(music().getPlayingItem(), nullptr);
  music().Play(0);
  // Track 0 is still the playing item after its end, although its source has stopped and
  // isPlayBGM() says so.
  EXPECT_EQ(nextTracks(1), (std::vector<int>{0}));
  EXPECT_FALSE(sound_->isPlayBGM());
}

}  // namespace
