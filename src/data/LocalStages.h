// The player's own stages: pictures made with `tintaro-picture stage`, kept in the data folder's
// "stages" folder with a list "stages.txt" (one picture name a line), played as a pack of their
// own after the catalogue's packs without rebuilding the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/StageItem.h"

// The data folder's sub-folder that holds them.
inline constexpr const char* kLocalStageFolder = "stages";
// Where they appear among the resources: picture "Data/Image/Local/<name>", its thumbnails
// "Data/Image/Local/<name>_ready" and "..._complete", the list "Data/Image/Local/stages".
inline constexpr const char* kLocalStageResources = "Data/Image/Local/";
// The pack's name, shown through the localisation lookup.
inline constexpr const char* kLocalStagePackName = "내 스테이지";

// The name an own stage has in stages.txt ("whale" for the picture "Local/whale").
std::string localStageName(const StageItem& stage);

// Reads the list and checks every picture in it as every picture is checked; a name that is no
// plain file name, a missing picture or a broken one is skipped with a logged message naming it.
// The stages are numbered from `firstIndex` in list order, open, in pack `shopGroup`.
std::vector<StageItem> loadLocalStages(std::int32_t firstIndex, std::int32_t shopGroup);
