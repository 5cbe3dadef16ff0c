// Reading the content list and writing the game's data tables from it.
#include "Catalogue.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/base/Log.h"

namespace picture {

namespace {

using nlohmann::json;

// Turns the JSON content list into a checked Catalogue and writes the data tables from it.
// parseCatalogue() reads the tutorial name first, because readPacks() needs it to refuse the same
// name as a stage; the first reader that fails sets `error` and ends the parse. writeTables() then
// builds the stage and shop rows side by side, since a shop row refers to its stages by row
// number, and tableText() turns the rows into text. A stage that was not built gives only a
// warning, while an unreadable picture or a failed write is an error.
bool plainKey(const std::string& key) {
  if (key.empty()) return false;
  for (const char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Reads member `member` of `object` as a string into `out`; `where` names the object in messages.
bool readText(const json& object, const char* member, bool required, std::string& out, const std::string& where,
              std::string& error) {
  if (!object.contains(member)) {
    if (required) error = platform::concat(where, ": missing \"", member, "\"");
    // A missing optional member counts as success and leaves `out` untouched, so the caller's
    // default stands.
    return !required;
  }
  if (!object[member].is_string()) {
    error = platform::concat(where, ": \"", member, "\" is not text");
    return false;
  }
  out = object[member].get<std::string>();
  // tableText() joins tokens without escaping, so a single "^" inside a name would become two
  // tokens and shift the rest of the table.
  if (out.find('^') != std::string::npos) {
    error = platform::concat(where, ": \"", member, "\" holds \"^\", which separates table tokens");
    return false;
  }
  return true;
}

// A missing flag keeps the value `out` came with, which is false for a new PackInfo. Only JSON
// true and false are taken; 0, 1 and "true" in quotes are errors.
bool readFlag(const json& object, const char* member, bool& out, const std::string& where, std::string& error) {
  if (!object.contains(member)) return true;
  if (!object[member].is_boolean()) {
    error = platform::concat(where, ": \"", member, "\" is not true or false");
    return false;
  }
  out = object[member].get<bool>();
  return true;
}

// Keys must be unique within one list only, as `keys` starts empty on each call. The items keep
// the order of the JSON, and that position becomes their row number in collectionRows(), so moving
// an entry renumbers the table.
bool readItems(const json& root, const char* list, std::vector<CollectionItem>& items, const std::string& name,
               std::string& error) {
  if (!root.contains(list) || !root[list].is_array()) {
    error = platform::concat(name, ": missing the list \"", list, "\"");
    return false;
  }
  std::set<std::string> keys;
  for (std::size_t i = 0; i < root[list].size(); ++i) {
    const json& object = root[list][i];
    const std::string where = platform::concat(name, ": ", list, "[", i, "]");
    if (!object.is_object()) {
      error = platform::concat(where, " is not an object");
      return false;
    }
    CollectionItem item;
    if (!readText(object, "key", true, item.key, where, error) || !readText(object, "name", true, item.name, where, error) ||
        !readText(object, "name_en", true, item.englishName, where, error)) {
      return false;
    }
    // The insert is the duplicate test as well: `second` is false when an earlier item already has
    // the key.
    if (!plainKey(item.key) || !keys.insert(item.key).second) {
      error = platform::concat(where, ": key \"", item.key, "\" is not a new plain name (a-z, 0-9, _)");
      return false;
    }
    // The type is tested before get<int>(), which would throw on text. A number written as 2.0 is
    // a floating-point value in JSON and is refused too.
    if (!object.contains("stars") || !object["stars"].is_number_integer() || object["stars"].get<int>() < 0) {
      error = platform::concat(where, ": \"stars\" must be a whole number from 0");
      return false;
    }
    item.stars = object["stars"].get<int>();
    items.push_back(item);
  }
  return true;
}

bool readPacks(const json& root, Catalogue& catalogue, const std::string& name, std::string& error) {
  if (!root.contains("packs") || !root["packs"].is_array()) {
    error = platform::concat(name, ": missing the list \"packs\"");
    return false;
  }
  // One set serves all packs and starts with the tutorial picture, so a stage can neither appear
  // in two packs nor repeat the tutorial.
  std::set<std::string> stages{catalogue.tutorial};
  for (std::size_t i = 0; i < root["packs"].size(); ++i) {
    const json& object = root["packs"][i];
    const std::string where = platform::concat(name, ": packs[", i, "]");
    if (!object.is_object()) {
      error = platform::concat(where, " is not an object");
      return false;
    }
    PackInfo pack;
    if (!readText(object, "name", true, pack.name, where, error) ||
        !readText(object, "name_en", true, pack.englishName, where, error) ||
        !readText(object, "thumbnail", false, pack.thumbnail, where, error) ||
        !readFlag(object, "open", pack.open, where, error) || !readFlag(object, "free", pack.free, where, error)) {
      return false;
    }
    if (!object.contains("stages") || !object["stages"].is_array()) {
      error = platform::concat(where, ": missing the list \"stages\"");
      return false;
    }
    for (const json& stage : object["stages"]) {
      // An entry that is not text is turned back into JSON here, so that the message can still
      // show what stood in the list.
      const std::string text = stage.is_string() ? stage.get<std::string>() : stage.dump();
      if (!stage.is_string() || !plainKey(text) || !stages.insert(text).second) {
        error = platform::concat(where, ": stage ", text, " is not a new plain picture name (a-z, 0-9, _)");
        return false;
      }
      pack.stages.push_back(text);
    }
    catalogue.packs.push_back(pack);
  }
  return true;
}

bool writeFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  // Binary mode keeps each line break a single byte on every platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the test flushes the buffer, so a write that fails only at the end, as on a
  // full disk, is still reported.
  out.close();
  if (!out) {
    error = platform::concat(path.string(), ": cannot be written");
    return false;
  }
  return true;
}

// The row number leads each row, followed by name, key and star count; the English name is not
// written.
std::vector<std::vector<std::string>> collectionRows(const std::vector<CollectionItem>& items) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    rows.push_back({std::to_string(i), items[i].name, items[i].key, std::to_string(items[i].stars)});
  }
  return rows;
}

}  // namespace

Result<Catalogue> parseCatalogue(const std::string& text, const std::string& name) {
  using R = Result<Catalogue>;
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, which the
  // next line reports.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return R::failure(platform::concat(name, ": not a JSON object"));
  Catalogue catalogue;
  std::string error;
  if (!readText(root, "tutorial", true, catalogue.tutorial, name, error)) return R::failure(error);
  if (!plainKey(catalogue.tutorial)) return R::failure(platform::concat(name, ": \"tutorial\" is not a plain picture name"));
  if (!readPacks(root, catalogue, name, error) || !readItems(root, "music", catalogue.music, name, error) ||
      !readItems(root, "backdrops", catalogue.backdrops, name, error) ||
      !readItems(root, "stage_backgrounds", catalogue.stageBackgrounds, name, error)) {
    return R::failure(error);
  }
  return R{std::move(catalogue), {}};
}

Result<Catalogue> readCatalogue(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<Catalogue>::failure(platform::concat(path, ": cannot be opened"));
  std::ostringstream text;
  text << in.rdbuf();
  return parseCatalogue(text.str(), path);
}

// The rows {0, a} and {1, b} give "2^", "0^a^" and "1^b" on three lines. The "^" that closes a
// line is written with the next row, so the text has none at its end. Without rows the result is
// just "0".
std::string tableText(const std::vector<std::vector<std::string>>& rows) {
  std::string text = std::to_string(rows.size());
  for (const auto& row : rows) {
    text += "^\n";
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '^';
      text += row[i];
    }
  }
  return text;
}

bool writeTables(const Catalogue& catalogue, const std::string& pictureDir, const std::string& outDir,
                 std::vector<std::string>& warnings, std::string& error) {
  std::vector<std::vector<std::string>> stageRows;
  std::vector<std::vector<std::string>> shopRows;
  std::string missing;
  for (const PackInfo& pack : catalogue.packs) {
    const int first = static_cast<int>(stageRows.size());
    // The group number counts only packs that received a shop row. A pack left out uses up no
    // number and no stage row refers to it, so the groups stay without gaps.
    const auto group = std::to_string(shopRows.size());
    for (const std::string& stage : pack.stages) {
      const auto path = std::filesystem::path(pictureDir) / (stage + ".bytes");
      if (!std::filesystem::exists(path)) {
        missing += (missing.empty() ? "" : ", ") + stage;
        continue;
      }
      auto picture = readPackedFile(path.string());
      // A picture that exists but cannot be read ends the run before any table is written, unlike
      // a missing one, which is skipped.
      if (!picture.value) {
        error = picture.error;
        return false;
      }
      const auto playable = picture.value->playableEntries();
      // A picture without playable colours gets -1 in both colour columns and a count of 0.
      const int colourMin = playable.empty() ? -1 : playable.front();
      const int colourMax = playable.empty() ? -1 : playable.back();
      // Ones digit: free to play without the pack; hundreds digit: the stage belongs to a pack.
      const int playType = 100 + (pack.free ? 1 : 0);
      stageRows.push_back({std::to_string(stageRows.size()), stage, stage + "_ready", stage + "_complete",
                           std::to_string(colourMin), std::to_string(colourMax), std::to_string(playable.size()),
                           std::to_string(playType), pack.open ? "1" : "0", group});
    }
    // The stages of a pack lie in consecutive rows, so two numbers describe them. With 3 rows
    // already there and 2 stages built, `first` is 3 and `last` is 4; with none built, `last` is
    // 2, which is below `first` and marks the pack as empty.
    const int last = static_cast<int>(stageRows.size()) - 1;
    if (last < first) {
      warnings.push_back(platform::concat("pack ", pack.englishName, " left out of the tables: none of its stages was built"));
      continue;
    }
    shopRows.push_back({group, pack.name, std::to_string(first), std::to_string(last), "-", pack.thumbnail, "-", "-"});
  }
  if (!missing.empty()) {
    warnings.push_back(platform::concat("stages left out of the tables, no packed picture in ", pictureDir, ": ", missing));
  }
  const std::filesystem::path out(outDir);
  std::error_code ec;
  // The error code is not looked at: if the folder could not be made, the first writeFile() fails
  // and names the path.
  std::filesystem::create_directories(out, ec);
  // The chain stops at the first write that fails, and the tables written before it stay on disk.
  return writeFile(out / "orvane_stage.txt", tableText(stageRows), error) &&
         writeFile(out / "orvane_shop.txt", tableText(shopRows), error) &&
         writeFile(out / "orvane_bgm.txt", tableText(collectionRows(catalogue.music)), error) &&
         writeFile(out / "orvane_background.txt", tableText(collectionRows(catalogue.backdrops)), error) &&
         writeFile(out / "orvane_backgroundclear.txt", tableText(collectionRows(catalogue.stageBackgrounds)), error);
}

}  // namespace picture
