// The music collection and its playlist: which tracks are open and selected, and which plays next
// when the current one ends.
#pragma once

#include <cstdint>

#include "data/CollectionManager.h"

class BGMManager : public CollectionManager {
 public:
  BGMManager() : CollectionManager("Data/orvane_bgm") {}
  BGMManager(const BGMManager& other) = default;

  // The live manager, or null before its scene object exists.
  static BGMManager* getInstance() { return static_cast<BGMManager*>(pInstance); }

  // Makes item nIndex the playing item and plays its track from the beginning.
  void Play(std::int32_t nIndex);
  // Moves the playlist on to the next open and selected track.
  void playNext();
  // The item being played; null until a track is first played.
  BGMItem* getPlayingItem() { return getItem(mn_PlayingBGM); }

 protected:
  CollectionManager*& instanceSlot() override;
  // Starts the next track once the playing one has ended.
  void update() override;

 private:
  static CollectionManager* pInstance;
  // List position of the playing item (-1 for none); a position, not a pointer, so a table reload
  // cannot leave it dangling.
  std::int32_t mn_PlayingBGM = -1;
};
