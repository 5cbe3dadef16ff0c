// The saved record: building it, checking and applying it, and keeping it (with the record before
// it) in the keyed preferences store.
#include "data/GameData.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <system_error>
#include <utility>

#include "data/BGMManager.h"
#include "data/BackgroundManager.h"
#include "data/ClearBackgroundManager.h"
#include "data/DataLoader.h"
#include "data/ShopManager.h"
#include "data/StageManager.h"
#include "platform/app/Application.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/engine/Commands.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/PlayerStore.h"
#include "platform/prefs/Preferences.h"
#include "sound/SoundManager.h"
#include "util/VelJson.h"
#include "util/VelLocal.h"
#include "util/VelText.h"

std::unique_ptr<GameData> GameData::pInstance;
std::vector<std::string> GameData::mlst_Notices;

std::string GameData::mstr_PackageName = "com.tintaro.puzzle";
std::string GameData::mstr_AddressAOS = "market://details?id=com.tintaro.puzzle";
std::string GameData::mstr_AddressIOS = "https://tintaro.example/store/ios";
std::string GameData::mstr_AddressONE = "https://tintaro.example/store/one";
std::string GameData::mstr_AddressMarketAOS = "https://tintaro.example/store/android";
std::string GameData::mstr_AddressMarketIOS = "https://tintaro.example/store/ios";
bool GameData::mbln_Debug = false;
bool GameData::mbln_Debug_AD = false;

namespace {

// A key's value as text: a string as it is, a number in its decimal form; nothing when the reader
// is not an object, lacks the key, or holds another kind of value there.
std::optional<std::string> valueText(const GameData::Json* reader, const std::string& key) {
  if (!VelJson::JsonDataContainsKey(reader, key)) return std::nullopt;
  const GameData::Json& value = (*reader)[key];
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return value.dump();
  return std::nullopt;
}

template <typename T>
std::optional<T> parseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

template <typename T>
T readNumber(const GameData::Json* reader, const std::string& key, T fallback) {
  const std::optional<std::string> text = valueText(reader, key);
  if (!text) return fallback;
  return parseNumber<T>(*text).value_or(fallback);
}

int flag(bool value) { return value ? 1 : 0; }

std::string subString(const CollectionManager* manager, const char* key) {
  if (manager != nullptr) return manager->getSaveString();
  platform::logError("saved game: no ", key, " object exists; its part of the record is left empty");
  return "";
}

void applySubString(CollectionManager* manager, const char* key, const std::string& value) {
  if (manager != nullptr) {
    manager->setSaveString(value);
  } else {
    platform::logError("saved game: no ", key, " object exists; its part of the record is not applied");
  }
}

// The saved record, a row a key in the order it is written: the kind of value and where it lives.
// Writing, checking and reading a record all walk this one table.
enum class KeyKind { Flag, Gold, ScrollPosition, Part };
struct RecordKey {
  const char* name;
  KeyKind kind;
  bool GameData::*flag = nullptr;  // a flag's field, and its value in a fresh game
  bool fresh = false;
  std::string (*save)() = nullptr;  // a part's writer and reader (a collection's sub-string)
  void (*apply)(const std::string&) = nullptr;
  bool leftOutWhenEmpty = false;  // a part written only when its writer has something to say
};

const RecordKey kRecordKeys[] = {
    {.name = "BGM", .kind = KeyKind::Flag, .flag = &GameData::mbln_BGM, .fresh = true},
    {.name = "EFFECT", .kind = KeyKind::Flag, .flag = &GameData::mbln_Effect, .fresh = true},
    {.name = "EVAL", .kind = KeyKind::Flag, .flag = &GameData::mbln_Evaluation},
    {.name = "GOLD", .kind = KeyKind::Gold},
    {.name = "STAGEPOS", .kind = KeyKind::ScrollPosition},
    // Stages before packs: the packs open their stages again over the rebuilt open-stage list.
    {.name = "STAGES",
     .kind = KeyKind::Part,
     .save = [] { return StageManager::getInstance().getSaveString(); },
     .apply = [](const std::string& value) { StageManager::getInstance().setSaveString(value); }},
    {.name = "SHOP",
     .kind = KeyKind::Part,
     .save = [] { return ShopManager::getInstance().getSaveString(); },
     .apply = [](const std::string& value) { ShopManager::getInstance().setSaveString(value); }},
    {.name = "BGMMANAGER",
     .kind = KeyKind::Part,
     .save = [] { return subString(BGMManager::getInstance(), "BGMManager"); },
     .apply = [](const std::string& value) { applySubString(BGMManager::getInstance(), "BGMManager", value); }},
    {.name = "BACKGROUNDMANAGER",
     .kind = KeyKind::Part,
     .save = [] { return subString(BackgroundManager::getInstance(), "BackgroundManager"); },
     .apply = [](const std::string& value) { applySubString(BackgroundManager::getInstance(), "BackgroundManager", value); }},
    {.name = "CLEARBACKGROUND",
     .kind = KeyKind::Part,
     .save = [] { return subString(ClearBackgroundManager::getInstance(), "ClearBackgroundManager"); },
     .apply =
         [](const std::string& value) {
           applySubString(ClearBackgroundManager::getInstance(), "ClearBackgroundManager", value);
         }},
    {.name = "TUTORIAL", .kind = KeyKind::Flag, .flag = &GameData::mbln_TutorialComplete},
    {.name = "TUTORIALBGM", .kind = KeyKind::Flag, .flag = &GameData::mbln_TutorialBGM},
    {.name = "TUTORIALBACKGROUND", .kind = KeyKind::Flag, .flag = &GameData::mbln_TutorialBackground},
    {.name = "TUTORIALBACKGROUNDCLEAR", .kind = KeyKind::Flag, .flag = &GameData::mbln_TutorialBackgroundClear},
    {.name = "TUTORIALSHOP", .kind = KeyKind::Flag, .flag = &GameData::mbln_TutorialShop},
    // The player's own stages by name, after "STAGES" (which still has them by position, for
    // records made before names were kept); only a player with own stages has the key.
    {.name = "MYSTAGES",
     .kind = KeyKind::Part,
     .save = [] { return StageManager::getInstance().getLocalSaveString(); },
     .apply = [](const std::string& value) { StageManager::getInstance().setLocalSaveString(value); },
     .leftOutWhenEmpty = true},
};

}  // namespace

GameData& GameData::getInstance() {
  if (!pInstance) {
    pInstance.reset(new GameData());
    // Both catalogues exist before the fresh record is taken: making the pack catalogue opens its
    // stages, which would otherwise be missing from the fresh record's open-stage list.
    StageManager::getInstance();
    ShopManager::getInstance();
    pInstance->make_Default();
    platform::Application::setSuspendHook([] {
      if (pInstance && pInstance->mbln_StoreRead) pInstance->save();
    });
    // The sound manager reads the switches live from whichever saved game is current.
    SoundManager::setSwitchSource([] {
      const GameData& data = getInstance();
      return SoundManager::Switches{data.mbln_BGM, data.mbln_Effect};
    });
  }
  return *pInstance;
}

void GameData::resetForTests() {
  pInstance.reset();
  mlst_Notices.clear();
  platform::Application::setSuspendHook(nullptr);
}

GameData::GameData() = default;

std::string GameData::save_string() const {
  Json record = Json::object();
  for (const RecordKey& key : kRecordKeys) {
    switch (key.kind) {
      case KeyKind::Flag: record[key.name] = flag(this->*key.flag); break;
      case KeyKind::Gold: record[key.name] = msv_Gold.get(); break;
      // The JSON writer puts ".0" after a whole number, as the record wants.
      case KeyKind::ScrollPosition: record[key.name] = static_cast<double>(mf_StageScrollPosition); break;
      case KeyKind::Part:
        if (std::string part = key.save(); !part.empty() || !key.leftOutWhenEmpty) record[key.name] = std::move(part);
        break;
    }
  }
  return record.dump();
}

bool GameData::isValidRecord(const Json& record, std::string& why) {
  if (!record.is_object()) return true;  // every key reads as missing
  for (const RecordKey& key : kRecordKeys) {
    if (!record.contains(key.name)) continue;
    const Json& value = record[key.name];
    switch (key.kind) {
      case KeyKind::Flag:
        if (!value.is_number_integer() || !parseNumber<std::int32_t>(value.dump())) {
          why = platform::concat("\"", key.name, "\" is ", value.dump(), ", not an integer 1 or 0");
          return false;
        }
        break;
      case KeyKind::Gold: {
        SVBigInt check;
        if (!(value.is_string() || value.is_number_integer()) ||
            !check.set(value.is_string() ? value.get<std::string>() : value.dump())) {
          why = platform::concat("\"", key.name, "\" is ", value.dump(), ", not a decimal integer");
          return false;
        }
        break;
      }
      case KeyKind::ScrollPosition:
        if (!value.is_number()) {
          why = platform::concat("\"", key.name, "\" is ", value.dump(), ", not a number");
          return false;
        }
        break;
      case KeyKind::Part:
        if (!value.is_string()) {
          why = platform::concat("\"", key.name, "\" is ", value.dump(), ", not a string");
          return false;
        }
        break;
    }
  }
  return true;
}

bool GameData::load_string(const std::string& data) {
  if (data.empty()) return false;
  // No value a record can hold may stop the game: anything the checks let through that a reader
  // still throws on refuses the record, with the fresh game put back if it was half applied.
  bool applying = false;
  try {
    const Json record = Json::parse(data, nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded()) {
      platform::logError("saved game: the record is not valid JSON; nothing applied");
      return false;
    }
    std::string why;
    if (!isValidRecord(record, why)) {
      platform::logError("saved game: the record is refused: ", why, "; nothing applied");
      return false;
    }
    applying = true;
    applyRecord(record);
    return true;
  } catch (const std::exception& error) {
    platform::logError("saved game: the record is refused: reading it failed (", error.what(), ")",
                       applying ? "; the fresh game is put back" : "; nothing applied");
    if (applying && data != mstr_DefaultString) load_string(mstr_DefaultString);
    return false;
  }
}

void GameData::applyRecord(const Json& record) {
  const Json* reader = &record;
  // The game's own fields first, then the collections' parts, in the table's order.
  for (const RecordKey& key : kRecordKeys) {
    switch (key.kind) {
      case KeyKind::Flag: this->*key.flag = JsonGetBool(reader, key.name, key.fresh); break;
      case KeyKind::Gold: msv_Gold.set(JsonGetString(reader, key.name, "0")); break;
      case KeyKind::ScrollPosition: mf_StageScrollPosition = JsonGetFloat(reader, key.name, kNoScrollPosition); break;
      case KeyKind::Part: break;
    }
  }
  for (const RecordKey& key : kRecordKeys) {
    if (key.kind == KeyKind::Part) key.apply(JsonGetString(reader, key.name, ""));
  }
}

std::optional<std::string> GameData::readStored(const std::string& key, std::string& why) {
  why.clear();
  platform::Preferences& store = platform::preferences();
  const std::optional<std::string> stored = store.getString(key);
  if (!stored) {
    if (store.getUnchecked(key)) why = "it fails its integrity check (changed outside the game, or another key)";
    return std::nullopt;
  }
  if (stored->empty()) {
    why = "it is empty";
    return std::nullopt;
  }
  std::optional<std::string> text = VelText::Base64Decode(*stored);
  if (!text || text->empty()) {
    why = "not valid Base64";
    return std::nullopt;
  }
  try {
    const Json record = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded()) {
      why = "not valid JSON (cut short or damaged)";
      return std::nullopt;
    }
    if (!isValidRecord(record, why)) return std::nullopt;
  } catch (const std::exception& error) {
    why = platform::concat("checking it failed (", error.what(), ")");
    return std::nullopt;
  }
  return text;
}

std::string GameData::setAside(const std::string& key) {
  platform::Preferences& store = platform::preferences();
  const std::optional<std::string> bytes = store.getUnchecked(key);
  if (!bytes) return "";
  const std::string stamp = platform::fileTimeStamp();
  std::string name;
  for (int n = 1; name.empty() || DataLoader::BinaryExist(name); ++n) {
    name = platform::concat("record-damaged-", stamp, "-", key, n > 1 ? platform::concat("-", n) : "", ".txt");
  }
  // The bytes exactly as stored (the Base64 text), so nothing of the record is lost in the copy.
  if (!DataLoader::BinarySave(name, platform::Bytes(bytes->begin(), bytes->end()))) return "";
  store.deleteKey(key);
  return platform::dataFolder() + "/" + name;
}

bool GameData::save() {
  if (mbln_KeepStored) {
    platform::logError("saved game: not saved, the damaged record in the store could not be set aside first");
    return false;
  }
  // Without a collection manager its part of the record would be written empty, resetting that
  // collection at the next load: keep the stored record instead.
  if (BGMManager::getInstance() == nullptr || BackgroundManager::getInstance() == nullptr ||
      ClearBackgroundManager::getInstance() == nullptr) {
    platform::logError("saved game: not saved, a collection manager is missing (the scene lacks the persistent root)");
    return false;
  }
  const std::string encoded = VelText::Base64Encode(save_string());
  platform::PreferenceEntries entries;
  // The record being replaced becomes the previous generation, but only when it is sound: a
  // damaged one must never push out the good record kept before it.
  std::string why;
  if (readStored(kDataKey, why)) {
    entries.emplace_back(kPreviousDataKey, *platform::preferences().getString(kDataKey));
  }
  entries.emplace_back(kDataKey, encoded);
  mf_SaveTimer = kSaveInterval;
  mbln_StoreRead = true;
  if (!platform::preferences().setStrings(entries)) {
    platform::logError("saved game: the preferences store refused the record; the last saved one stays");
    return false;
  }
  return true;
}

bool GameData::load() {
  mn_LoginState = LOGINSTATE::NOCONNECT;
  load_string(mstr_DefaultString);
  mbln_StoreRead = true;
  // The newest sound generation is applied; every damaged one is set aside before anything can
  // write over it.
  const char* applied = nullptr;
  bool currentDamaged = false;
  std::string keptIn;
  for (const char* key : {kDataKey, kPreviousDataKey}) {
    std::string why;
    const std::optional<std::string> text = readStored(key, why);
    if (text && applied != nullptr) continue;
    if (text) {
      if (load_string(*text)) {
        applied = key;
        continue;
      }
      why = "it cannot be applied";
    }
    if (why.empty()) continue;  // simply not there
    const std::string file = setAside(key);
    if (file.empty()) {
      mbln_KeepStored = true;
      platform::logError("saved game: the record under ", key, " cannot be read: ", why,
                         "; it cannot be set aside either, so nothing is saved in this run");
    } else {
      platform::logError("saved game: the record under ", key, " cannot be read: ", why, "; it is kept in ", file);
    }
    if (key == std::string(kDataKey)) {
      currentDamaged = true;
      keptIn = file.substr(file.rfind('/') + 1);  // the player is shown the name in the data folder
    }
  }
  const bool previousUsed = applied != nullptr && applied != std::string(kDataKey);
  if (previousUsed) platform::logError("saved game: loading the previous record from ", kPreviousDataKey);
  if (applied == nullptr && currentDamaged) platform::logError("saved game: no stored record is usable; starting a fresh game");
  if (currentDamaged) {
    addNotice(mbln_KeepStored ? noticeText(kNoticeNotKept)
                              : noticeText(previousUsed ? kNoticePrevious : kNoticeFresh, keptIn));
  }
  if (applied == nullptr) return false;
  applySetting();
  mf_SaveTimer = kSaveInterval;
  return true;
}

void GameData::addNotice(const std::string& text) { mlst_Notices.push_back(text); }

std::string GameData::takeNotice() {
  if (mlst_Notices.empty()) return "";
  std::string text = mlst_Notices.front();
  mlst_Notices.erase(mlst_Notices.begin());
  return text;
}

std::string GameData::noticeHeader() { return VelLocal::get(kNoticeHeader); }

std::string GameData::noticeText(const char* key, const std::string& file) {
  std::string text = VelLocal::get(key);
  if (const std::size_t slot = text.find("{0}"); slot != std::string::npos) text.replace(slot, 3, file);
  return text;
}

bool GameData::restoreRecord(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    error = platform::concat("cannot read ", file);
    return false;
  }
  while (!bytes.empty() && std::isspace(static_cast<unsigned char>(bytes.back())) != 0) bytes.pop_back();
  const std::string text = VelText::Base64Decode(bytes).value_or(bytes);
  std::string why;
  try {
    const Json record = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded() || !record.is_object()) why = "it holds no saved record (not a JSON object)";
    if (why.empty()) isValidRecord(record, why);
  } catch (const std::exception& fault) {
    why = fault.what();
  }
  if (!why.empty()) {
    error = platform::concat(file, ": ", why);
    return false;
  }
  platform::Preferences& store = platform::preferences();
  platform::PreferenceEntries entries;
  if (const auto current = store.getString(kDataKey)) entries.emplace_back(kPreviousDataKey, *current);
  entries.emplace_back(kDataKey, VelText::Base64Encode(text));
  if (!store.setStrings(entries)) {
    error = "the preferences store refused the record";
    return false;
  }
  return true;
}

void GameData::make_Default() { mstr_DefaultString = save_string(); }

void GameData::restore_Default() {
  mn_LoginState = LOGINSTATE::NOCONNECT;
  load_string(mstr_DefaultString);
}

void GameData::update() {
  mf_SaveTimer -= platform::Time::kFixedDeltaTime;
  if (mf_SaveTimer < 0.0F) save();
}

void GameData::applySetting() {
  if (SoundManager* sound = SoundManager::getInstance()) sound->ApplySoundState();
}

bool GameData::checkReviewPageShow() {
  if (mbln_Evaluation) return false;
  const std::int32_t clears = StageManager::getInstance().getClearStageCount();
  if (clears != 3 && clears != 6 && clears != 9) return false;
  mbln_Evaluation = true;
  save();
  return true;
}

void GameData::openStorePage() {
  // The server client sits above the saved game, so it is reached by its keep-alive object and a
  // named command rather than by a call.
  platform::deliver(platform::GameObject::find(kNetworkManagerObject), "cmd_Move_Market");
}

// The game services sit above the saved game too: reached by their keep-alive object by name.
void GameData::SubmitRanking() { platform::deliver(platform::GameObject::find(kSocialManagerObject), "cmd_SubmitRanking"); }

void GameData::SubmitAndShowRanking() {
  platform::deliver(platform::GameObject::find(kSocialManagerObject), "cmd_SubmitAndShowRanking");
}

void GameData::ShowReviewPage() {
  openStorePage();
  mbln_Evaluation = true;
  save();
}

bool GameData::setGold(const std::string& amount) {
  SVBigInt value;
  if (!value.set(amount)) return false;
  msv_Gold = value;
  return true;
}

std::string GameData::getGoldString() const { return VelText::getCommaNumber(msv_Gold.get()); }

std::string GameData::JsonGetString(const Json* reader, const std::string& keyvalue, const std::string& strDefault) {
  return valueText(reader, keyvalue).value_or(strDefault);
}

bool GameData::JsonGetBool(const Json* reader, const std::string& keyvalue, bool blnDefault) {
  const std::optional<std::string> text = valueText(reader, keyvalue);
  if (!text) return blnDefault;
  const std::optional<std::int32_t> value = parseNumber<std::int32_t>(*text);
  return value ? *value != 0 : blnDefault;
}

std::int32_t GameData::JsonGetInt(const Json* reader, const std::string& keyvalue, std::int32_t nDefault) {
  return readNumber<std::int32_t>(reader, keyvalue, nDefault);
}

std::int64_t GameData::JsonGetLong(const Json* reader, const std::string& keyvalue, std::int64_t nDefault) {
  return readNumber<std::int64_t>(reader, keyvalue, nDefault);
}

std::uint64_t GameData::JsonGetULong(const Json* reader, const std::string& keyvalue) {
  return readNumber<std::uint64_t>(reader, keyvalue, 0);
}

float GameData::JsonGetFloat(const Json* reader, const std::string& keyvalue, float fDefault) {
  return readNumber<float>(reader, keyvalue, fDefault);
}
