// Sound effects by name (three overlapping players each), music tracks by name, and the music and
// effect switches acting on the mixer's two volumes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectRef.h"

// A pool of identical players for one effect, used in turn, so up to EFFECT_MAX plays overlap.
class EFFECT_ITEM {
 public:
  static constexpr int EFFECT_MAX = 3;

  // Makes EFFECT_MAX copies of the template object under it; the template itself never plays.
  void set(platform::GameObject& templateObject);
  // Starts the next player from the beginning (restarting it if it still sounds).
  void Play();
  // The same, starting `delay` seconds from now.
  void PlayDelayed(float delay);

  int mn_Index = 0;  // the player of the next play
  std::vector<platform::ComponentRef<platform::AudioSource>> mlst_Audios;
  std::vector<platform::ObjectRef> mlst_Objects;
};

class SoundManager : public platform::Component {
 public:
  // Mixer volumes in decibels for a switch that is on and off.
  static constexpr float kOnDecibels = 0.0F;
  static constexpr float kOffDecibels = platform::AudioMixer::kSilentDecibels;

  SoundManager() = default;
  SoundManager(const SoundManager& other) = default;

  // The live manager, or null before its scene object exists.
  static SoundManager* getInstance() { return pInstance; }

  // The music and effect switches. The saved game owns them and installs where they are read
  // (GameData::getInstance), so this folder does not depend on the data folder; without a
  // source both are on.
  struct Switches {
    bool music = true;
    bool effects = true;
  };
  static void setSwitchSource(std::function<Switches()> source) { switchSource_ = std::move(source); }
  static Switches switches() { return switchSource_ ? switchSource_() : Switches{}; }

  // Plays the named effect now, or after `delay` seconds when delay > 0. Nothing while effects are
  // switched off, or for a name with no effect.
  void PlayEffect(const std::string& name, float delay);
  void PlayButton();
  // Pauses the current music and plays the named track (from its beginning when blnReset). An
  // unknown name leaves the current track paused and current.
  void PlayBGM(const std::string& name, bool blnReset);
  bool isPlayBGM() const;
  // The current track's own volume 0..1 / pitch, only while it plays.
  void VolumeBGM(float volume);
  void SpeedBGM(float speed);
  // Applies the saved game's music and effect switches.
  void ApplySoundState();
  void BGM_On();
  void BGM_Off();
  void EFFECT_On();
  void EFFECT_Off();
  // Kept for callers of the failure sound; there is none.
  void PlayFail() {}

  // Scene field "AUDIOMIXER": true gives the manager the engine's mixer; without it the switches
  // leave the volumes alone.
  void readFields(platform::FieldReader& fields) override;

  std::map<std::string, platform::ComponentRef<platform::AudioSource>> LIST_BGMS;
  std::map<std::string, EFFECT_ITEM> LIST_EFFECTS;
  platform::AudioMixer* AUDIOMIXER = nullptr;
  platform::ComponentRef<platform::AudioSource> mpt_PlayingBGM;

 protected:
  // The first manager stays for the whole run and reads its "BGM" and "EFFECT" children; a later
  // copy removes its object.
  void awake() override;
  void onDestroy() override;

 private:
  void setVolume(const char* parameter, float decibels);

  static SoundManager* pInstance;
  static std::function<Switches()> switchSource_;
};
