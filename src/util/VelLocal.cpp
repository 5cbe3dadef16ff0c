// Localised texts: source texts are looked up without their line feeds, so a wrapped Korean
// text and its one-line key meet.
#include "util/VelLocal.h"

#include <algorithm>
#include <optional>

#include "platform/base/Localization.h"

std::string VelLocal::get(const std::string& value) {
  std::string term = value;
  term.erase(std::remove(term.begin(), term.end(), '\n'), term.end());
  std::optional<std::string> translation = platform::localization().translate(term);
  return translation ? *translation : value;
}

std::string VelLocal::getLanguage() { return platform::localization().languageName(); }
