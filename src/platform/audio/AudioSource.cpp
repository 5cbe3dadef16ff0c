// Audio source state kept against the engine clock, mirrored onto an SDL_mixer channel.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <SDL_mixer.h>

#include "platform/audio/AudioInternal.h"
#include "platform/base/Log.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace platform {

// Runs each source as a small state machine (stopped, waiting, playing, paused) on the engine
// clock and sends matching commands to one mixer channel. play() and playDelayed() both end in
// startNow(), which gets the chunk for the pitch, claims a channel on first use and records the
// start time. Positions are computed from that time, not asked of the mixer, and settle() turns a
// finished play into stopped when something next asks. Sources register themselves so that group
// volume changes and the closing of the output reach them.
AudioSource::AudioSource() { registerAudioSource(this); }

// A copy takes the settings, not the play: it starts stopped, with no channel of its own yet.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      pitch_(other.pitch_),
      group_(other.group_),
      playOnAwake_(other.playOnAwake_) {
  registerAudioSource(this);
}

AudioSource::~AudioSource() {
  // The timed call captures this source's pointer, so it must not outlive the source.
  if (wait_ != 0) Timers::cancel(wait_);
  releaseAudioChannel(channel_);
  unregisterAudioSource(this);
}

void AudioSource::setClip(ClipRef clip) {
  // Halts the channel before the old clip is let go, since dropping its last reference frees the
  // samples being played.
  stop();
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0F, 1.0F);
  applyVolume();
}

void AudioSource::setPitch(float pitch) { pitch_ = std::clamp(pitch, 0.1F, 4.0F); }

void AudioSource::setGroup(AudioGroup group) {
  group_ = group;
  applyVolume();
}

void AudioSource::play() {
  stop();
  if (!clip_) {
    logError("audio: '", gameObject().path(), "' has no clip to play");
    return;
  }
  startNow();
}

void AudioSource::playDelayed(float seconds) {
  // Written as a negation so that NaN also plays at once.
  if (!(seconds > 0.0F)) {
    play();
    return;
  }
  stop();
  if (!clip_) {
    logError("audio: '", gameObject().path(), "' has no clip to play");
    return;
  }
  state_ = State::Waiting;
  wait_ = Timers::after(nullptr, seconds, [this] {
    // The call has fired, so its id is forgotten before anything can try to cancel it.
    wait_ = 0;
    startNow();
  });
}

// Both callers have checked clip_ and stopped any earlier play before coming here.
void AudioSource::startNow() {
  Mix_Chunk* chunk = clip_->chunk(pitch_);
  if (chunk == nullptr) {
    state_ = State::Stopped;
    return;
  }
  // Claimed only once there is something to play, so silent sources take no channel; it is then
  // kept until the destructor.
  if (channel_ < 0) channel_ = claimAudioChannel();
  // A copy, so that setPitch() during the play does not shift the computed position.
  playingPitch_ = pitch_;
  playingLength_ = clip_->length();
  startedAt_ = Time::time();
  positionAtStart_ = 0.0F;
  state_ = State::Playing;
  // Set before the channel starts, so the first samples already sound at the right volume.
  applyVolume();
  if (Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0) < 0) {
    logError("audio: cannot play '", clip_->name(), "': ", Mix_GetError());
  }
}

void AudioSource::pause() {
  // A clip that has run out becomes stopped first and so cannot be paused.
  settle();
  if (state_ != State::Playing) return;
  // Read while the state is still Playing; once Paused, time() would just return the old
  // positionAtStart_.
  positionAtStart_ = time();
  state_ = State::Paused;
  Mix_Pause(channel_);
}

void AudioSource::unPause() {
  if (state_ != State::Paused) return;
  // Restarts the count from the held position, leaving out the pause: held at 2 s and resumed, a
  // clip at pitch 1 is at 3 s one second later.
  startedAt_ = Time::time();
  state_ = State::Playing;
  Mix_Resume(channel_);
}

void AudioSource::stop() {
  if (wait_ != 0) Timers::cancel(wait_);
  wait_ = 0;
  if (state_ == State::Playing || state_ == State::Paused) haltChannel();
  state_ = State::Stopped;
  positionAtStart_ = 0.0F;
}

void AudioSource::haltChannel() {
  // An empty driver name means the output is closed and there is no channel to halt.
  if (channel_ >= 0 && !audioDriver().empty()) Mix_HaltChannel(channel_);
}

// Counts in clip seconds, not clock seconds: at pitch 2, 1.5 s after the start is 3 s into the
// clip, so a 3 s clip ends then.
double AudioSource::elapsed() const { return (Time::time() - startedAt_) * playingPitch_; }

void AudioSource::settle() const {
  switch (state_) {
    case State::Waiting:
      // The engine was reset under a waiting play: its timed call is gone.
      if (!Timers::isPending(wait_)) state_ = State::Stopped;
      break;
    case State::Playing:
      if (!loop_ && positionAtStart_ + elapsed() >= playingLength_) state_ = State::Stopped;
      break;
    case State::Stopped:
    case State::Paused:
      break;
  }
}

bool AudioSource::isPlaying() const {
  settle();
  return state_ == State::Playing;
}

bool AudioSource::isPaused() const { return state_ == State::Paused; }

float AudioSource::time() const {
  settle();
  switch (state_) {
    case State::Playing: {
      double at = positionAtStart_ + elapsed();
      // A looping 2 s clip that has run for 5 s is at 1 s.
      if (loop_ && playingLength_ > 0.0F) at = std::fmod(at, static_cast<double>(playingLength_));
      return static_cast<float>(at);
    }
    case State::Paused:
      return positionAtStart_;
    case State::Stopped:
    case State::Waiting:
      break;
  }
  return 0.0F;
}

void AudioSource::applyVolume() const {
  if (channel_ < 0 || audioDriver().empty()) return;
  float gain = volume_ * audioMixer().groupGain(group_);
  // Volume 0.5 in a group at -20 dB gives 0.5 * 0.1 * 128 = 6.4, so the channel is set to 6.
  Mix_Volume(channel_, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

void AudioSource::onEnable() {
  // The clip test keeps a source without a sound from logging play()'s error on each enable.
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::readFields(FieldReader& fields) {
  std::string clipPath;
  std::string groupName;
  float volume = volume_;
  float pitch = pitch_;
  fields.read("clip", clipPath);
  fields.read("volume", volume);
  fields.read("loop", loop_);
  fields.read("pitch", pitch);
  fields.read("group", groupName);
  fields.read("playOnAwake", playOnAwake_);
  if (!(volume >= 0.0F && volume <= 1.0F)) fields.error("volume", "must be between 0 and 1");
  if (!(pitch > 0.0F)) fields.error("pitch", "must be above 0");
  // A value out of range is reported above and still clamped, so the source stays usable.
  volume_ = std::clamp(volume, 0.0F, 1.0F);
  // Zero, negative or NaN becomes 1, while a pitch of 8 raises no error and is held to 4.
  setPitch(pitch > 0.0F ? pitch : 1.0F);
  // An unknown name leaves group_ as it was.
  if (!groupName.empty() && !audioGroupByName(groupName, group_)) {
    fields.error("group", "must be \"music\" or \"effects\"");
  }
  // A missing sound is logged but never stops a scene from loading: the source stays silent.
  if (!clipPath.empty()) {
    clip_ = AudioClip::load(clipPath);
    if (!clip_) logError(fields.where("clip"), ": no sound resource '", clipPath, "'");
  }
}

void registerAudioComponents() { ComponentRegistry::add<AudioSource>("AudioSource"); }

}  // namespace platform
