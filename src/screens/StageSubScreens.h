// Opening and closing the stage screen's sub-screens: the three collection screens (music,
// backgrounds, stage backgrounds), the store, its buy panel and the upgrade screen. The stage
// screen's buttons run these; each collection screen shows its two tutorial messages the first
// time it opens, and closing it applies and saves the choice.
#pragma once

namespace platform {
class GameObject;
}

class CollectionManager;

enum class COLLECTIONSCREEN { BGM, BACKGROUND, BACKGROUNDCLEAR };

namespace StageSubScreens {

// The collection a screen shows; null while its manager does not exist.
CollectionManager* collectionOf(COLLECTIONSCREEN which);

// Shows the screen over the faded stage screen and hides the collection's "New" mark
// (`newMark`, may be null); the first opening queues and shows its tutorial and saves.
void openCollection(COLLECTIONSCREEN which, platform::GameObject* newMark);
// Keeps one background (or stage background) on, with a popup when none was; applies the choice,
// hides the screen, fades the stage screen back, saves, and shows `newMark` while an entry is new.
void closeCollection(COLLECTIONSCREEN which, platform::GameObject* newMark);

// The store: the first opening is recorded and saved.
void openStore();
void closeStore();
void closeStoreBuy();
void openUpgrade();
void closeUpgrade();

// Debug aids of the music screen: open every track, or put every track back to its first-start
// state; the list is rebuilt, nothing is saved.
void debugOpenAllMusic();
void debugResetMusic();

}  // namespace StageSubScreens
