// Reading the player's own stages from the data folder.
#include "data/LocalStages.h"

#include <sstream>
#include <string_view>

#include "picture/PictureRecord.h"
#include "platform/base/Log.h"
#include "platform/base/Resources.h"

namespace {

// Turns the text list of the player's own pictures into StageItem entries, which StageManager adds
// behind its catalogue. Each line is trimmed, checked as a plain name and checked for picture
// bytes, then its picture record is loaded to find the palette entries left to play. A line that
// fails a check is logged and skipped, and reading goes on with the next. The "Local/" prefix put
// on mstr_DataName here is the one localStageName() takes off again, so saved progress can use the
// bare name.
constexpr std::size_t kMaxNameLength = 64;
// Play type of a stage in a pack that is free (the ones digit is the free flag).
constexpr std::int32_t kFreePackStage = 101;

// A name becomes part of resource paths, so it is letters, digits, '_' and '-' only.
bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

// Also strips the '\r' that getline leaves on lines ending in CRLF, which isPlainName() would
// reject. A blank line gives an empty string, which the caller skips.
std::string trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

constexpr std::string_view kLocalPrefix = "Local/";

}  // namespace

std::string localStageName(const StageItem& stage) {
  const std::string_view name = stage.mstr_DataName;
  return std::string(name.substr(0, kLocalPrefix.size()) == kLocalPrefix ? name.substr(kLocalPrefix.size()) : name);
}

std::vector<StageItem> loadLocalStages(std::int32_t firstIndex, std::int32_t shopGroup) {
  std::vector<StageItem> stages;
  const std::string prefix = kLocalStageResources;
  const auto list = platform::loadText(prefix + "stages");
  if (!list) return stages;
  std::istringstream lines(*list);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::string name = trimmed(line);
    if (name.empty() || name[0] == '#') continue;
    if (!isPlainName(name)) {
      platform::logError("my stages: line ", number, " of ", kLocalStageFolder, "/stages.txt names '", name,
                         "', which is no plain picture name (letters, digits, _ and -); skipped");
      continue;
    }
    // Tested before the record is loaded, so an absent picture is logged as missing and not as
    // broken.
    if (!platform::loadRawBytes(prefix + name)) {
      platform::logError("my stages: ", kLocalStageFolder, "/", name, ".bytes is missing; skipped");
      continue;
    }
    const auto record = loadPictureRecord(std::string(kLocalPrefix) + name);
    std::vector<std::int32_t> playable;
    if (record) {
      for (std::size_t i = 0; i < record->palette.size(); ++i) {
        if (!record->palette[i].isPrefilled()) playable.push_back(static_cast<std::int32_t>(i));
      }
    }
    // A record that failed to load and one with only prefilled colours both end up here with an
    // empty list.
    if (playable.empty()) {
      platform::logError("my stages: ", kLocalStageFolder, "/", name, ".bytes is broken or has no playable colour; skipped");
      continue;
    }
    StageItem item;
    // Only accepted stages are counted, so a skipped line leaves no gap: from 40, with the second
    // of three lines skipped, the others get 40 and 41. StageManager needs each index to equal its
    // row.
    item.mn_Index = firstIndex + static_cast<std::int32_t>(stages.size());
    item.mstr_DataName = std::string(kLocalPrefix) + name;
    item.mstr_ThumbReady = item.mstr_DataName + "_ready";
    item.mstr_ThumbComplete = item.mstr_DataName + "_complete";
    // The list was filled in ascending order, so its ends are the smallest and largest index.
    // Playable entries 1, 2 and 5 give 1, 5 and a count of 3.
    item.mn_ColorMin = playable.front();
    item.mn_ColorMax = playable.back();
    item.mn_ColorCount = static_cast<std::int32_t>(playable.size());
    item.mn_PlayType = kFreePackStage;
    item.mbln_Open = false;  // opened by their pack, like every pack's stages
    item.mn_ShopGroup = shopGroup;
    platform::logInfo("my stages: added ", name, " as stage ", item.mn_Index);
    stages.push_back(std::move(item));
  }
  return stages;
}
