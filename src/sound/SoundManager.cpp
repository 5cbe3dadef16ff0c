// The sound manager over the engine's audio sources and mixer.
#include "sound/SoundManager.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/KeptInstance.h"

// Plays effects and music by name from tables that awake builds out of the scene children "EFFECT"
// and "BGM". PlayEffect passes a play to the effect's EFFECT_ITEM, which rotates through its
// copies; PlayBGM switches the single current track, on which the volume and speed calls act. The
// on/off switches are read through switchSource_ and reach the mixer when ApplySoundState runs.
SoundManager* SoundManager::pInstance = nullptr;
std::function<SoundManager::Switches()> SoundManager::switchSource_;

// Call once per item: a second call would append three more players that mn_Index, wrapping at
// EFFECT_MAX, never reaches.
void EFFECT_ITEM::set(platform::GameObject& templateObject) {
  // All copies are made before any is placed under the template, so none copies another.
  for (int i = 0; i < EFFECT_MAX; ++i) {
    platform::GameObject* copy = platform::GameObject::instantiate(templateObject);
    copy->setLocalPosition({});
    mlst_Objects.push_back(copy->ref());
    mlst_Audios.push_back(copy->getComponentRef<platform::AudioSource>());
  }
  for (const platform::ObjectRef& copy : mlst_Objects) copy->setParent(&templateObject);
}

void EFFECT_ITEM::Play() { PlayDelayed(0.0F); }

void EFFECT_ITEM::PlayDelayed(float delay) {
  // Before set has run there is no player to index.
  if (mlst_Audios.empty()) return;
  if (platform::AudioSource* player = mlst_Audios[static_cast<std::size_t>(mn_Index)].get()) {
    // playDelayed stops a sounding player first, so the oldest play is cut rather than stacked.
    player->playDelayed(delay);
  }
  // Runs 0, 1, 2, 0, so a fourth play reuses the first player. The turn passes even when a player
  // is gone, so the others still sound.
  mn_Index = (mn_Index + 1) % EFFECT_MAX;
}

void SoundManager::readFields(platform::FieldReader& fields) {
  bool useMixer = false;
  fields.read("AUDIOMIXER", useMixer);
  // The mixer belongs to the engine; a null pointer turns setVolume into a no-op.
  AUDIOMIXER = useMixer ? &platform::audioMixer() : nullptr;
}

void SoundManager::awake() {
  if (!platform::keepFirstInstance(pInstance, *this)) return;
  LIST_BGMS.clear();
  LIST_EFFECTS.clear();
  if (const platform::GameObject* music = gameObject().findChild("BGM")) {
    for (std::size_t i = 0; i < music->childCount(); ++i) {
      const platform::GameObject* track = music->child(i);
      auto source = track->getComponentRef<platform::AudioSource>();
      // Children without an audio source are left out, and emplace keeps the first of two tracks
      // sharing a name.
      if (source) LIST_BGMS.emplace(track->name(), source);
    }
  }
  if (const platform::GameObject* effects = gameObject().findChild("EFFECT")) {
    // The copies go under each template, not under "EFFECT", so this walk sees only templates.
    for (std::size_t i = 0; i < effects->childCount(); ++i) {
      platform::GameObject* templateObject = effects->child(i);
      EFFECT_ITEM item;
      item.set(*templateObject);
      LIST_EFFECTS.emplace(templateObject->name(), std::move(item));
    }
  }
}

void SoundManager::onDestroy() {
  platform::releaseInstance(pInstance, *this);
}

void SoundManager::PlayEffect(const std::string& name, float delay) {
  // Read at each call, so a changed switch counts from the next play.
  if (!switches().effects) return;
  const auto found = LIST_EFFECTS.find(name);
  if (found == LIST_EFFECTS.end()) return;
  if (delay > 0.0F) {
    found->second.PlayDelayed(delay);
  } else {
    found->second.Play();
  }
}

void SoundManager::PlayButton() { PlayEffect("BUTTON", 0.0F); }

void SoundManager::PlayBGM(const std::string& name, bool blnReset) {
  if (platform::AudioSource* current = mpt_PlayingBGM.get()) current->pause();
  const auto found = LIST_BGMS.find(name);
  if (found == LIST_BGMS.end()) return;
  mpt_PlayingBGM = found->second;
  platform::AudioSource* track = mpt_PlayingBGM.get();
  if (track == nullptr) return;
  // Undoes a pitch left by SpeedBGM; the volume is not reset.
  track->setPitch(1.0F);
  // Asking for the track already playing, without reset, pauses it above and resumes it here at
  // the same position. A track that is not paused starts from its beginning.
  if (!blnReset && track->isPaused()) {
    track->unPause();
    return;
  }
  track->stop();
  track->play();
}

bool SoundManager::isPlayBGM() const {
  const platform::AudioSource* track = mpt_PlayingBGM.get();
  return track != nullptr && track->isPlaying();
}

void SoundManager::VolumeBGM(float volume) {
  // isPlayBGM has already checked that the reference resolves.
  if (isPlayBGM()) mpt_PlayingBGM->setVolume(volume);
}

void SoundManager::SpeedBGM(float speed) {
  if (isPlayBGM()) mpt_PlayingBGM->setPitch(speed);
}

void SoundManager::ApplySoundState() {
  const Switches on = switches();
  if (on.music) {
    BGM_On();
  } else {
    BGM_Off();
  }
  if (on.effects) {
    EFFECT_On();
  } else {
    EFFECT_Off();
  }
}

void SoundManager::setVolume(const char* parameter, float decibels) {
  if (AUDIOMIXER != nullptr) AUDIOMIXER->setFloat(parameter, decibels);
}

void SoundManager::BGM_On() { setVolume("BGMVOLUME", kOnDecibels); }
// Only the mixer volume drops; the track itself is neither paused nor stopped.
void SoundManager::BGM_Off() { setVolume("BGMVOLUME", kOffDecibels); }
void SoundManager::EFFECT_On() { setVolume("EFFECTVOLUME", kOnDecibels); }
void SoundManager::EFFECT_Off() { setVolume("EFFECTVOLUME", kOffDecibels); }
