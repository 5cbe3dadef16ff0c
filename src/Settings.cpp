// The game's settings and their command-line and environment forms.
#include "Settings.h"

#include <cstdlib>
#include <sstream>

#ifndef TINTARO_VERSION
#define TINTARO_VERSION "0.0.0"
#endif
#ifndef TINTARO_DEFAULT_ASSETS_DIR
#define TINTARO_DEFAULT_ASSETS_DIR "assets"
#endif

namespace {

struct Option {
  const char* flag;
  const char* env;       // environment variable, or nullptr
  const char* argument;  // name of the value, or nullptr for a switch
  const char* help;
};

const Option kOptions[] = {
    {"--data-dir", "TINTARO_DATA_DIR", "DIR", "the player's data folder (default: the platform's preference path)"},
    {"--assets", "TINTARO_ASSETS", "DIR", "the built-in assets folder (default: the build's assets)"},
    {"--lang", "TINTARO_LANG", "ko|en", "language of the texts (default: ko)"},
    {"--server", "TINTARO_SERVER", "URL", "the game server's base URL (default: the local server)"},
    {"--debug", "TINTARO_DEBUG", nullptr, "show debug-only objects and debug log lines"},
    {"--version", nullptr, nullptr, "print the version and exit"},
    {"--help", nullptr, nullptr, "print this list and exit"},
};

// Applies one option; returns an error message or "".
std::string apply(Settings& s, const std::string& flag, const std::string& value) {
  if (flag == "--data-dir") {
    s.dataDir = value;
  } else if (flag == "--assets") {
    s.assetsDir = value;
  } else if (flag == "--lang") {
    if (value == "ko" || value == "Korean") {
      s.language = "Korean";
    } else if (value == "en" || value == "English") {
      s.language = "English";
    } else {
      return "--lang takes ko or en, not '" + value + "'";
    }
  } else if (flag == "--server") {
    if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
      return "--server takes an http:// or https:// URL, not '" + value + "'";
    }
    s.serverUrl = value.back() == '/' ? value : value + "/";
  } else if (flag == "--debug") {
    s.debug = value != "0" && value != "false";
  } else if (flag == "--version") {
    s.showVersion = true;
  } else if (flag == "--help") {
    s.showHelp = true;
  }
  return "";
}

const Option* findOption(const std::string& flag) {
  for (const Option& option : kOptions) {
    if (flag == option.flag) return &option;
  }
  return nullptr;
}

}  // namespace

SettingsResult parseSettings(const std::vector<std::string>& args, const char* (*getenv)(const char*)) {
  SettingsResult result;
  result.settings.assetsDir = TINTARO_DEFAULT_ASSETS_DIR;
  if (getenv == nullptr) getenv = [](const char* name) -> const char* { return std::getenv(name); };

  for (const Option& option : kOptions) {
    if (option.env == nullptr) continue;
    const char* value = getenv(option.env);
    if (value == nullptr || *value == '\0') continue;
    std::string error = apply(result.settings, option.flag, value);
    if (!error.empty()) {
      result.error = std::string(option.env) + ": " + error;
      return result;
    }
  }

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::string value;
    bool inlineValue = false;
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      inlineValue = true;
    }
    const Option* option = findOption(flag);
    if (option == nullptr) {
      result.error = "unknown option '" + args[i] + "' (see --help)";
      return result;
    }
    if (option->argument != nullptr && !inlineValue) {
      if (i + 1 >= args.size()) {
        result.error = flag + " needs a value: " + option->argument;
        return result;
      }
      value = args[++i];
    }
    std::string error = apply(result.settings, flag, value);
    if (!error.empty()) {
      result.error = error;
      return result;
    }
  }
  return result;
}

std::string settingsHelp() {
  std::ostringstream out;
  out << "Usage: tintaro [options]\n\nOptions:\n";
  for (const Option& option : kOptions) {
    std::string left = std::string("  ") + option.flag;
    if (option.argument != nullptr) left += std::string(" ") + option.argument;
    out << left;
    for (std::size_t pad = left.size(); pad < 26; ++pad) out << ' ';
    out << option.help;
    if (option.env != nullptr) out << " [env " << option.env << "]";
    out << '\n';
  }
  return out.str();
}

std::string versionString() { return TINTARO_VERSION; }

std::string describeSettings(const Settings& s) {
  std::ostringstream out;
  out << "data folder: " << s.dataDir << '\n'
      << "assets:      " << s.assetsDir << '\n'
      << "language:    " << s.language << '\n'
      << "server:      " << s.serverUrl << '\n'
      << "debug:       " << (s.debug ? "on" : "off") << '\n';
  return out.str();
}
