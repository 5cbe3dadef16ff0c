// The content list (content/catalogue.json): stage packs with their stages, music tracks,
// backdrops and stage backgrounds, with names and star counts; and the data tables made from it.
#pragma once

#include <string>
#include <vector>

#include "Picture.h"

namespace picture {

struct PackInfo {
  std::string name;       // Korean source text, the localisation key
  std::string englishName;
  std::string thumbnail;  // banner picture key of the pack entry, may be empty
  bool open = false;      // its stages are open from the first start
  bool free = false;      // its stages can be played without owning the pack
  std::vector<std::string> stages;  // picture names, in stage order
};

struct CollectionItem {
  std::string key;
  std::string name;  // Korean source text
  std::string englishName;
  int stars = 0;     // completed stages needed to open it
};

struct Catalogue {
  std::string tutorial;  // picture played by the tutorial; in no table
  std::vector<PackInfo> packs;
  std::vector<CollectionItem> music;
  std::vector<CollectionItem> backdrops;
  std::vector<CollectionItem> stageBackgrounds;
};

// Reads and checks the catalogue: names and keys are plain file names (a-z, 0-9, "_"), no text
// holds "^" (the tables' separator), no stage is listed twice, star counts are not negative.
Result<Catalogue> readCatalogue(const std::string& path);
Result<Catalogue> parseCatalogue(const std::string& text, const std::string& nameForMessages);

// Writes "orvane_stage.txt", "orvane_shop.txt", "orvane_bgm.txt", "orvane_background.txt" and
// "orvane_backgroundclear.txt" into `outDir`. Stages whose packed picture "<name>.bytes" is not in
// `pictureDir` are left out (a warning each), and so is a pack left with no stage, so the tables
// list exactly what the build made. The colour columns of a stage: the palette index of its first
// and of its last playable colour, and the number of playable colours.
bool writeTables(const Catalogue& catalogue, const std::string& pictureDir, const std::string& outDir,
                 std::vector<std::string>& warnings, std::string& error);

// Table text: the row count, then every row's tokens, all joined by "^"; each row on a line of its
// own, the line break placed before the row's first (integer) token where it is read past.
std::string tableText(const std::vector<std::vector<std::string>>& rows);

}  // namespace picture
