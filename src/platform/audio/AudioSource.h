// The audio source: a scene component that plays one clip through a mixer group, with its own
// volume, loop and pitch, and play, delayed play, pause, unpause and stop.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Timers.h"

namespace platform {

// Timing follows the engine clock (Time::time()), so a headless run with its fixed step sees the
// same thing a player hears: a delayed play starts in the frame step in which its delay has passed,
// and a clip that is not looping stops being "playing" once its length has passed (divided by the
// pitch). A source plays whether or not its object is active; deactivating or destroying the
// object stops it, and playOnAwake starts it each time it becomes active and enabled.
//
// Pitch resamples the clip, so it changes speed and length together. SDL_mixer cannot change the
// rate of a sound that is already sounding: a new pitch takes effect at the next play.
class AudioSource : public Component {
 public:
  AudioSource();
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const ClipRef& clip() const { return clip_; }
  // A new clip stops the source.
  void setClip(ClipRef clip);
  // 0..1 (clamped), times the group's gain; applies at once to a sounding clip.
  float volume() const { return volume_; }
  void setVolume(float volume);
  bool loop() const { return loop_; }
  // Applies from the next play.
  void setLoop(bool loop) { loop_ = loop; }
  float pitch() const { return pitch_; }
  // Playback rate, 1 normal; kept between 0.1 and 4. Applies from the next play.
  void setPitch(float pitch);
  AudioGroup group() const { return group_; }
  void setGroup(AudioGroup group);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Starts the clip from its beginning now (a sounding clip restarts). Without a clip, logs and
  // does nothing.
  void play();
  // Stops, then starts from the beginning after `seconds`; 0 or less plays now.
  void playDelayed(float seconds);
  // Holds a sounding clip where it is; nothing otherwise.
  void pause();
  // Goes on from where pause() held it; nothing unless paused.
  void unPause();
  // Stops the clip (and a waiting delayed play); the next play starts from the beginning.
  void stop();

  // True while the clip is sounding: started, not paused, not stopped, and (unless looping) its
  // length not yet passed. A delayed play is not playing until its delay has passed.
  bool isPlaying() const;
  // True while held by pause().
  bool isPaused() const;
  // The position in the clip, in seconds (0 when stopped).
  float time() const;

  // Scene fields: "clip" (resource path), "volume", "loop", "pitch", "group" ("music" or
  // "effects", the default), "playOnAwake".
  void readFields(FieldReader& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend void stopAllAudioSources();
  friend void applyGroupVolumes();
  enum class State { Stopped, Waiting, Playing, Paused };

  void startNow();
  // Turns a finished or lost play into Stopped; const because queries settle it lazily.
  void settle() const;
  void applyVolume() const;
  void haltChannel();
  double elapsed() const;

  ClipRef clip_;
  float volume_ = 1.0F;
  bool loop_ = false;
  float pitch_ = 1.0F;
  AudioGroup group_ = AudioGroup::Effects;
  bool playOnAwake_ = false;

  mutable State state_ = State::Stopped;
  TimerId wait_ = 0;            // the timed call of a delayed play
  double startedAt_ = 0.0;      // engine time (s) when the clip last started or went on
  float positionAtStart_ = 0.0F;// clip position (s) at startedAt_
  float playingPitch_ = 1.0F;   // the pitch the current play was started with
  float playingLength_ = 0.0F;  // clip length (s) at pitch 1 for the current play
  int channel_ = -1;            // SDL_mixer channel, held for the source's lifetime once used
};

// Registers "AudioSource" for scene files.
void registerAudioComponents();

}  // namespace platform
