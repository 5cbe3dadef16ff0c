// The localisation kit: the game's Korean source texts looked up in a per-language table
// ("Localization/<code>.json", a flat object from source text to translation).
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace platform {

class Localization {
 public:
  // Starts in Korean, the source language, with no table.
  Localization();

  // Switches to "Korean" (ko.json) or "English" (en.json). An unknown name, a missing file or a
  // file that is not a flat object of strings logs an error naming it and changes nothing.
  bool setLanguage(const std::string& name);
  // The current language's name, such as "Korean" or "English".
  const std::string& languageName() const { return language_; }
  // The translation of `term`, or nothing when the table has none.
  std::optional<std::string> translate(const std::string& term) const;

 private:
  std::string language_;
  std::unordered_map<std::string, std::string> table_;
};

// The kit the game reads through; one for the whole run.
Localization& localization();

}  // namespace platform
