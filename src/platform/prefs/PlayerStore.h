// Opening the player's store in the data folder so that no damage to it stops the game or loses
// what it held: a damaged file is moved aside (never deleted), what can be read is carried over,
// and the copy made after the last good write stands in for what cannot.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/Preferences.h"

namespace platform {

struct PlayerStore {
  std::unique_ptr<Preferences> store;  // never null
  // False when nothing written in this run will outlast it (the folder cannot be written).
  bool keepsProgress = true;
  // The store file was damaged and has been replaced; `movedAside` names where it went.
  bool recovered = false;
  std::string movedAside;
  // One line per thing that went wrong and what was done about it, for the log.
  std::vector<std::string> notes;
};

// The store file's name in the data folder, and the copy kept beside it.
constexpr const char* kStoreFileName = "prefs.sqlite";
constexpr const char* kStoreCopyName = "prefs.backup.sqlite";

// Opens (or makes) `folder`/prefs.sqlite. A file that is not a store, is damaged, holds something
// else, or is a link that leads out of the folder is renamed to prefs-damaged-<UTC time>.sqlite;
// a new store then takes the entries that can still be read from it, over those of the copy.
// A folder that cannot be written gives an in-memory store with what could be read.
PlayerStore openPlayerStore(const std::string& folder, const std::string& keyMaterial);

// "20261224T101400Z": the present UTC time for names of files set aside.
std::string fileTimeStamp();

}  // namespace platform
