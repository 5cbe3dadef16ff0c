// The music collection's playlist over the sound manager's tracks.
#include "data/BGMManager.h"

#include "sound/SoundManager.h"

CollectionManager* BGMManager::pInstance = nullptr;

CollectionManager*& BGMManager::instanceSlot() { return pInstance; }

void BGMManager::Play(std::int32_t nIndex) {
  BGMItem* item = getItem(nIndex);
  if (item == nullptr) return;
  mn_PlayingBGM = nIndex;
  if (SoundManager* sound = SoundManager::getInstance()) sound->PlayBGM(item->mstr_Key, true);
}

void BGMManager::playNext() {
  const std::int32_t count = getCount();
  std::int32_t start = 0;
  if (getPlayingItem() != nullptr) {
    start = mn_PlayingBGM;
  } else {
    start = randomSelectedPosition();
    if (start < 0) return;
  }
  // The modulus is count - 1, not count, on purpose: the walk never reaches the table's last
  // track (only a preview plays it) and ends on the playing track, so a sole selected track repeats.
  for (std::int32_t i = 1; i < count; ++i) {
    const std::int32_t k = (start + i) % (count - 1);
    const BGMItem& item = mlst_Items[static_cast<std::size_t>(k)];
    if (item.mbln_Open && item.mbln_Selected) {
      Play(k);
      return;
    }
  }
}

void BGMManager::update() {
  if (getPlayingItem() == nullptr) return;
  SoundManager* sound = SoundManager::getInstance();
  if (sound != nullptr && !sound->isPlayBGM()) playNext();
}
