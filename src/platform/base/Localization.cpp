// The localisation kit: tables read through the resource provider and validated before use.
#include "platform/base/Localization.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/base/Resources.h"

namespace platform {
namespace {

// Keeps one whole JSON table in use at a time and looks source texts up in it. setLanguage turns a
// display name into a file code through the fixed list, reads that file through the current
// resource provider and swaps the table in once every entry has passed. translate searches the
// last accepted table, so it finds nothing until a first setLanguage succeeds.
struct Language {
  const char* name;
  const char* code;
};

const std::array<Language, 2> kLanguages{{{"Korean", "ko"}, {"English", "en"}}};

const Language* findLanguage(const std::string& name) {
  for (const Language& language : kLanguages) {
    // The match is exact, so "english" is unknown.
    if (name == language.name) return &language;
  }
  return nullptr;
}

}  // namespace

Localization::Localization() : language_("Korean") {}

bool Localization::setLanguage(const std::string& name) {
  const Language* language = findLanguage(name);
  if (language == nullptr) {
    logError("localisation: unknown language '", name, "' (use Korean or English)");
    return false;
  }
  const std::string file = concat("Localization/", language->code, ".json");
  std::optional<Bytes> bytes = resources().read(file);
  if (!bytes) {
    logError("localisation: no table ", file, " in the assets for ", name);
    return false;
  }
  // The last argument turns exceptions off: a syntax error gives a discarded value for the next
  // check to catch.
  nlohmann::json parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    logError("localisation: ", file, " is not a JSON object");
    return false;
  }
  // Filled apart from table_, so a bad entry halfway through leaves the old language and its texts
  // in use.
  std::unordered_map<std::string, std::string> table;
  for (const auto& [term, translation] : parsed.items()) {
    if (!translation.is_string()) {
      logError("localisation: ", file, ": the value of \"", term, "\" is not a string");
      return false;
    }
    table.emplace(term, translation.get<std::string>());
  }
  language_ = language->name;
  table_ = std::move(table);
  return true;
}

std::optional<std::string> Localization::translate(const std::string& term) const {
  auto found = table_.find(term);
  if (found == table_.end()) return std::nullopt;
  return found->second;
}

Localization& localization() {
  static Localization kit;
  return kit;
}

}  // namespace platform
