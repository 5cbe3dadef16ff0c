// Opening and closing the SDL_mixer output, the channel table, and the mixer's exposed volumes.
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

// Opens and closes the one SDL_mixer output and keeps, in a single process-wide state, which
// channels are taken and which sources and clips exist. Those tables outlive a close, so a source
// keeps its channel number across a reopen. Opening tries the requested driver, then the silent
// one; closing stops the sources, then has the clips drop their decoded samples, and only then
// shuts the mixer down. Group volumes are held in decibels and pushed to the registered sources
// when the shared mixer changes.
constexpr int kFrequency = 44100;
constexpr int kChunkSamples = 1024;   // about 23 ms per mixing buffer
// Enough for the game's effect pools (three players per effect) and its music tracks at once.
constexpr int kFirstChannelCount = 64;

struct AudioState {
  bool open = false;
  std::string driver;
  // The index is the SDL_mixer channel number, and the size is the count the mixer is told to
  // allocate, so the two must grow together.
  std::vector<bool> channelUsed = std::vector<bool>(kFirstChannelCount, false);
  // Not owned: sources and clips add themselves when constructed and remove themselves when
  // destroyed.
  std::vector<AudioSource*> sources;
  std::vector<AudioClip*> clips;
};

// Never destroyed: sources and clips owned by other statics may still unregister during exit.
AudioState& state() {
  static auto* instance = new AudioState();
  return *instance;
}

bool openDriver(const std::string& driver) {
  // The hint outranks SDL_AUDIODRIVER from the environment only for this open.
  if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!ok) {
    logWarning("audio: cannot start the SDL audio driver '", driver.empty() ? "default" : driver, "': ", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSamples) != 0) {
    logWarning("audio: cannot open the output on driver '", SDL_GetCurrentAudioDriver(), "': ", Mix_GetError());
    // Balances the SDL_InitSubSystem above, so that the fallback can start the subsystem again
    // with another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  AudioState& s = state();
  // Sized from the table rather than the constant: it may have grown before this open, and sources
  // still hold the higher numbers.
  Mix_AllocateChannels(static_cast<int>(s.channelUsed.size()));
  s.open = true;
  const char* name = SDL_GetCurrentAudioDriver();
  s.driver = name != nullptr ? name : driver;
  // Has to follow the driver name being set, because applyVolume does nothing while audioDriver()
  // is empty. Channels a source already holds get its volume again here, as fresh ones start at
  // full.
  applyGroupVolumes();
  return true;
}

}  // namespace

bool openAudio(const std::string& driver) {
  closeAudio();
  if (openDriver(driver)) return true;
  // When "dummy" itself was asked for and failed, it is not tried a second time.
  if (driver != "dummy" && openDriver("dummy")) {
    logWarning("audio: no sound device; playing silently");
    return true;
  }
  logError("audio: cannot open any output, not even the silent one");
  return false;
}

void closeAudio() {
  AudioState& s = state();
  if (!s.open) return;
  // Comes before the driver name is cleared: haltChannel skips the mixer when audioDriver() is
  // empty.
  stopAllAudioSources();
  Mix_HaltChannel(-1);
  // The samples are in this output's format, so they are freed while the mixer is still open and
  // decoded anew for the next one.
  for (AudioClip* clip : s.clips) clip->release();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  s.driver.clear();
}

void stopAudioForExit() {
  AudioState& s = state();
  if (!s.open) return;
  stopAllAudioSources();
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  // With every channel halted the mixing thread plays silence until the process ends.
  for (AudioClip* clip : s.clips) clip->release();
}

std::string audioDriver() { return state().driver; }

bool ensureAudioOpen() {
  if (state().open) return true;
  logInfo("audio: no output opened yet; using the silent one");
  return openAudio("dummy");
}

bool audioOutputFormat(AudioOutputFormat& out) {
  if (!state().open) return false;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return false;
  out = {frequency, format, channels};
  return true;
}

// Gives the lowest free channel. When all are taken the table doubles: with 64 in use it grows to
// 128 and channel 64 is returned. Works with the output closed too, since openDriver allocates by
// the table's size.
int claimAudioChannel() {
  AudioState& s = state();
  auto free = std::find(s.channelUsed.begin(), s.channelUsed.end(), false);
  if (free == s.channelUsed.end()) {
    std::size_t old = s.channelUsed.size();
    s.channelUsed.resize(old * 2, false);
    if (s.open) Mix_AllocateChannels(static_cast<int>(s.channelUsed.size()));
    // The resize invalidated the iterator, so it is rebuilt at the first new slot.
    free = s.channelUsed.begin() + static_cast<std::ptrdiff_t>(old);
  }
  *free = true;
  return static_cast<int>(free - s.channelUsed.begin());
}

void releaseAudioChannel(int channel) {
  AudioState& s = state();
  // A source that never played passes -1, which is ignored here.
  if (channel < 0 || channel >= static_cast<int>(s.channelUsed.size())) return;
  if (s.open) Mix_HaltChannel(channel);
  s.channelUsed[static_cast<std::size_t>(channel)] = false;
}

void registerAudioSource(AudioSource* source) { state().sources.push_back(source); }
void unregisterAudioSource(AudioSource* source) { std::erase(state().sources, source); }
void registerAudioClip(AudioClip* clip) { state().clips.push_back(clip); }
void unregisterAudioClip(AudioClip* clip) { std::erase(state().clips, clip); }

void stopAllAudioSources() {
  // The loop walks the live vector, so stop() must not create or destroy a source.
  for (AudioSource* source : state().sources) source->stop();
}

void applyGroupVolumes() {
  for (AudioSource* source : state().sources) source->applyVolume();
}

bool audioGroupByName(std::string_view name, AudioGroup& out) {
  if (name == "music") {
    out = AudioGroup::Music;
    return true;
  }
  if (name == "effects") {
    out = AudioGroup::Effects;
    return true;
  }
  return false;
}

std::string_view audioGroupName(AudioGroup group) {
  switch (group) {
    case AudioGroup::Music:
      return "music";
    case AudioGroup::Effects:
      return "effects";
  }
  return "effects";
}

float decibelsToGain(float decibels) {
  if (!(decibels > AudioMixer::kSilentDecibels)) return 0.0F;  // NaN is silence too
  if (decibels >= 0.0F) return 1.0F;
  // For example -40 dB gives 10^-2 = 0.01. Just above the -80 dB cut the gain is about 0.0001,
  // which rounds to mixer volume 0 anyway.
  return std::pow(10.0F, decibels / 20.0F);
}

bool AudioMixer::setFloat(std::string_view name, float decibels) {
  if (name == "BGMVOLUME") {
    // Stored as given, without clamping: 6 dB reads back as 6 although its gain is 1.
    musicDecibels_ = decibels;
  } else if (name == "EFFECTVOLUME") {
    effectDecibels_ = decibels;
  } else {
    logError("audio mixer: no exposed parameter '", name, "' (there are BGMVOLUME and EFFECTVOLUME)");
    return false;
  }
  // Sources take their gain from audioMixer(), so a change to any other instance has nothing to
  // push.
  if (this == &audioMixer()) applyGroupVolumes();
  return true;
}

bool AudioMixer::getFloat(std::string_view name, float& decibels) const {
  if (name == "BGMVOLUME") {
    decibels = musicDecibels_;
    return true;
  }
  if (name == "EFFECTVOLUME") {
    decibels = effectDecibels_;
    return true;
  }
  return false;
}

float AudioMixer::groupGain(AudioGroup group) const {
  return decibelsToGain(group == AudioGroup::Music ? musicDecibels_ : effectDecibels_);
}

void AudioMixer::reset() {
  musicDecibels_ = 0.0F;
  effectDecibels_ = 0.0F;
  if (this == &audioMixer()) applyGroupVolumes();
}

AudioMixer& audioMixer() {
  static AudioMixer mixer;
  return mixer;
}

}  // namespace platform
