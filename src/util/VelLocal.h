// The game's one entry to the localisation kit: every text it shows passes through get().
#pragma once

#include <string>

class VelLocal {
 public:
  // The translation of `value` with its line feeds removed; `value` itself (line feeds kept)
  // when the current language has none.
  static std::string get(const std::string& value);
  // The current language's name, such as "Korean" or "English".
  static std::string getLanguage();
};
