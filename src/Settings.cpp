// The game's settings and their command-line and environment forms.
#include "Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <filesystem>
#include <sstream>
#include <string>

#ifndef TINTARO_VERSION
// Builds a Settings value from defaults, then environment variables, then command-line arguments,
// so a later source overrides an earlier one. One option table drives the environment lookup, the
// recognition of flags and the help text, while apply checks a value and stores it. The first
// error stops parsing and is returned as text beside the settings gathered so far. The remaining
// functions derive the first scene, the development mode, the version and a printable summary from
// the finished settings. The macros here are fallbacks for values the build may define.
#define TINTARO_VERSION "0.0.0"
#endif
#ifndef TINTARO_DEFAULT_ASSETS_DIR
#define TINTARO_DEFAULT_ASSETS_DIR "assets"
#endif
#ifndef TINTARO_INSTALLED_ASSETS_FROM_BIN
// Relative to the folder of the binary, not to the folder the game is started in.
#define TINTARO_INSTALLED_ASSETS_FROM_BIN "../share/tintaro/assets"
#endif

#include "platform/base/Executable.h"

namespace {

// One row of the option table. The flag includes its dashes and is compared whole, so
// abbreviations are not recognised.
struct Option {
  const char* flag;
  const char* env;       // environment variable, or nullptr
  const char* argument;  // name of the value, or nullptr for a switch
  const char* help;
};

// The order here is the order of the help list and of applying environment variables. A new row
// also needs a branch in apply with the same flag text.
const Option kOptions[] = {
    {"--data-dir", "TINTARO_DATA_DIR", "DIR", "the player's data folder (default: the platform's preference path)"},
    {"--assets", "TINTARO_ASSETS", "DIR", "the built-in assets folder (default: share/tintaro/assets beside an installed binary, else the build's)"},
    {"--lang", "TINTARO_LANG", "ko|en", "language of the texts (default: ko)"},
    {"--server", "TINTARO_SERVER", "URL", "the game server's base URL (default: the local server)"},
    {"--store-url", "TINTARO_STORE_URL", "URL", "this game's store page, opened by the review and update prompts"},
    {"--prefs-key", "TINTARO_PREFS_KEY", "KEY", "key material of the preferences store's integrity tags (default: built in)"},
    {"--debug", "TINTARO_DEBUG", nullptr, "show debug-only objects and debug log lines"},
    {"--no-analytics", "TINTARO_NO_ANALYTICS", nullptr, "keep no usage statistics (default: scene names in events.log of the data folder)"},
    {"--ads", "TINTARO_ADS", "ready|none|LIST", "simulated adverts ready: all, none, or named (video1,video2,wall)"},
    {"--window", "TINTARO_WINDOW", "WxH", "window size in points (default: as last time, first 540x960)"},
    {"--fullscreen", "TINTARO_FULLSCREEN", nullptr, "start fullscreen (F11 or Alt+Enter toggles)"},
    {"--scene", nullptr, "NAME", "open assets/Scenes/NAME.json first, without going to the lobby"},
    {"--play", nullptr, "N", "start by playing catalogue stage N in SceneGame, without the lobby"},
    {"--snap", "TINTARO_SNAP", "N", "how close (picture pixels, 1-60) a piece must be dropped to fit; saved (default: 10)"},
    {"--headless", "TINTARO_HEADLESS", nullptr, "run without a display, with a fixed 1/60 s frame step"},
    {"--screen", nullptr, "WxH", "headless screen size in pixels (default: 1080x1920)"},
    {"--frames", nullptr, "N", "stop after N frames (headless: default 60)"},
    {"--screenshot", nullptr, "DIR", "write the last frame as a PNG into DIR"},
    {"--screenshot-every", nullptr, "K", "with --screenshot, also write every K-th frame"},
    {"--input", nullptr, "FILE", "headless: replay the scripted input in FILE"},
    {"--seed", "TINTARO_SEED", "N", "seed the random source, so a run repeats exactly (default: a random seed)"},
    {"--restore-record", nullptr, "FILE", "make the saved game in FILE (one set aside as damaged) the current game"},
    {"--version", nullptr, nullptr, "print the version and exit"},
    {"--help", nullptr, nullptr, "print this list and exit"},
};

// Reads a whole decimal number: digits only, no sign, spaces or other text around them.
bool parseDigits(std::string_view text, int& out) {
  // Checked first because from_chars would accept a minus sign and would stop quietly at trailing
  // text, reading "12a" as 12.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Digits can still be too large for an int: 3000000000 gives a range error and is refused.
  return error == std::errc() && end == text.data() + text.size();
}

// Reads "WxH" with both sides from 1 to 16384.
bool parseSize(const std::string& text, int& width, int& height) {
  // Splits at the first lowercase x: "540x960" gives 540 and 960. A second x falls into the height
  // and fails the digit check, as does an empty side in "540x".
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0;
  int h = 0;
  if (!parseDigits(std::string_view(text).substr(0, x), w) || !parseDigits(std::string_view(text).substr(x + 1), h) ||
      w < 1 || h < 1 || w > 16384 || h > 16384) {
    return false;
  }
  // Written only after both sides pass, so a refused size leaves the previous one whole.
  width = w;
  height = h;
  return true;
}

// Reads a whole number from `min` up.
bool parseCount(const std::string& text, int min, int& out) {
  // Parsed into a local so that a number below the minimum does not overwrite the caller's value.
  int n = 0;
  if (!parseDigits(text, n) || n < min) return false;
  out = n;
  return true;
}

// A switch: given alone it is on; with a value, 1/true/yes/on or 0/false/no/off (any case).
bool parseSwitch(const std::string& value, bool& out) {
  std::string word;
  // The cast to unsigned char is needed because tolower is undefined for negative char values,
  // which bytes outside ASCII can give.
  for (const char c : value) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The empty word is the switch given alone, since parseSettings passes an empty value for it.
  if (word.empty() || word == "1" || word == "true" || word == "yes" || word == "on") {
    out = true;
  } else if (word == "0" || word == "false" || word == "no" || word == "off") {
    out = false;
  } else {
    return false;
  }
  return true;
}

// Scene names are file names under assets/Scenes: letters, digits, "_" and "-" only, so a name
// can neither leave that folder nor put a line break into the log.
bool isSceneName(const std::string& value) {
  return !value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '_' || c == '-';
  });
}

// Applies one option; returns an error message or "".
std::string apply(Settings& s, const std::string& flag, const std::string& value) {
  // Environment values and arguments both arrive here under the flag's name, so they obey the same
  // checks. A flag that no branch matches changes nothing and returns no error; parseSettings
  // therefore looks flags up in the table first.
  if (flag == "--data-dir") {
    s.dataDir = value;
  } else if (flag == "--assets") {
    s.assetsDir = value;
  } else if (flag == "--lang") {
    // The short code and the full name are both accepted, but the full name is what gets stored:
    // "en" becomes "English".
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
    // Adds the final slash when it is missing, so the stored URL ends in one. The prefix check
    // above has already ruled out an empty value, which back() requires.
    s.serverUrl = value.back() == '/' ? value : value + "/";
  } else if (flag == "--store-url") {
    if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
      return "--store-url takes an http:// or https:// URL, not '" + value + "'";
    }
    s.storeUrl = value;
  } else if (flag == "--prefs-key") {
    if (value.empty()) return "--prefs-key takes a non-empty key";
    s.prefsKey = value;
  } else if (flag == "--debug") {
    if (!parseSwitch(value, s.debug)) return "--debug takes 1/0, true/false, yes/no or on/off, not '" + value + "'";
  } else if (flag == "--no-analytics") {
    bool off = false;
    if (!parseSwitch(value, off)) return "--no-analytics takes 1/0, true/false, yes/no or on/off, not '" + value + "'";
    // The option is worded as a negative, so the value is inverted: given alone it turns
    // statistics off, and with "0" it leaves them on.
    s.analytics = !off;
  } else if (flag == "--ads") {
    // The names themselves are checked where the advert service is set up.
    if (value.empty()) return "--ads takes ready, none or a comma list of network names";
    s.ads = value;
  } else if (flag == "--window") {
    if (!parseSize(value, s.windowWidth, s.windowHeight)) return "--window takes WxH, for example 540x960, not '" + value + "'";
  } else if (flag == "--fullscreen") {
    if (!parseSwitch(value, s.fullscreen)) return "--fullscreen takes 1/0, true/false, yes/no or on/off, not '" + value + "'";
  } else if (flag == "--scene") {
    if (!isSceneName(value)) return "--scene takes a scene name (letters, digits, _ and -)";
    s.scene = value;
  } else if (flag == "--play") {
    if (!parseCount(value, 0, s.playStage)) return "--play takes a stage index from 0, not '" + value + "'";
  } else if (flag == "--snap") {
    // parseCount checks just the lower bound and has already stored the number when the upper
    // bound is tested, so 75 must be taken back by the reset below.
    if (!parseCount(value, 1, s.snapDistance) || s.snapDistance > 60) {
      s.snapDistance = 0;
      return "--snap takes a distance from 1 to 60 picture pixels, not '" + value + "'";
    }
  } else if (flag == "--headless") {
    if (!parseSwitch(value, s.headless)) return "--headless takes 1/0, true/false, yes/no or on/off, not '" + value + "'";
  } else if (flag == "--screen") {
    if (!parseSize(value, s.screenWidth, s.screenHeight)) return "--screen takes WxH, for example 1080x1920, not '" + value + "'";
  } else if (flag == "--frames") {
    if (!parseCount(value, 1, s.frames)) return "--frames takes a number of frames from 1, not '" + value + "'";
  } else if (flag == "--screenshot") {
    s.screenshotDir = value;
  } else if (flag == "--screenshot-every") {
    if (!parseCount(value, 1, s.screenshotEvery)) return "--screenshot-every takes a number from 1, not '" + value + "'";
  } else if (flag == "--input") {
    s.inputScript = value;
  } else if (flag == "--seed") {
    if (!parseCount(value, 0, s.seed)) return "--seed takes a whole number from 0, not '" + value + "'";
  } else if (flag == "--restore-record") {
    s.restoreRecord = value;
  } else if (flag == "--version") {
    // Only sets a flag; parsing goes on, so a bad option later in the list is still reported as an
    // error.
    s.showVersion = true;
  } else if (flag == "--help") {
    s.showHelp = true;
  }
  return "";
}

// An installed game finds its assets beside its own binary (bin/../share/tintaro/assets), from
// whatever folder it is started in; a game run from its build folder uses the build's assets.
std::string defaultAssetsDir() {
  std::string binaryFolder = platform::executableFolder();
  // An empty folder name means the binary's place is not known, and the build's default is used.
  if (!binaryFolder.empty()) {
    std::filesystem::path installed = std::filesystem::path(binaryFolder) / TINTARO_INSTALLED_ASSETS_FROM_BIN;
    std::error_code error;
    // Looks for the Scenes folder inside, so an unrelated or empty assets folder is not chosen.
    // The error code keeps a missing path from throwing. Normalising turns
    // "bin/../share/tintaro/assets" into "share/tintaro/assets".
    if (std::filesystem::is_directory(installed / "Scenes", error)) return installed.lexically_normal().string();
  }
  return TINTARO_DEFAULT_ASSETS_DIR;
}

// Returns a pointer into the static table, valid for the whole run, or null for an unknown flag.
const Option* findOption(const std::string& flag) {
  for (const Option& option : kOptions) {
    if (flag == option.flag) return &option;
  }
  return nullptr;
}

}  // namespace

// The lookup function is a parameter so that a caller can supply its own environment; null selects
// the process's. On an error the settings are only partly filled, so callers must test the error
// before using them.
SettingsResult parseSettings(const std::vector<std::string>& args, const char* (*getenv)(const char*)) {
  SettingsResult result;
  result.settings.assetsDir = defaultAssetsDir();
  if (getenv == nullptr) getenv = [](const char* name) -> const char* { return std::getenv(name); };

  // Runs before the arguments, so TINTARO_LANG=en together with "--lang ko" ends in Korean. A bad
  // variable stops parsing here, even when an argument would have replaced its value.
  for (const Option& option : kOptions) {
    if (option.env == nullptr) continue;
    const char* value = getenv(option.env);
    // An empty variable counts as unset. Without this test an empty TINTARO_DEBUG would reach
    // parseSwitch as a switch given alone and turn debugging on.
    if (value == nullptr || *value == '\0') continue;
    std::string error = apply(result.settings, option.flag, value);
    if (!error.empty()) {
      // The variable's name goes in front because the message itself speaks of the flag, which the
      // player did not type.
      result.error = std::string(option.env) + ": " + error;
      return result;
    }
  }

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::string value;
    bool inlineValue = false;
    // Splits at the first equals sign only, so "--prefs-key=a=b" gives the value "a=b".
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
    // A switch does not take the next argument: "--debug=0" turns it off, while in "--debug 0" the
    // "0" is read as an option of its own and refused.
    if (option->argument != nullptr && !inlineValue) {
      if (i + 1 >= args.size()) {
        result.error = flag + " needs a value: " + option->argument;
        return result;
      }
      // Moves the index past the value, so the loop does not read it as an option.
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
    // Pads to column 26 so the help texts line up: "  --lang ko|en" has 14 characters and gets 12
    // spaces. A left part of 26 or more would run straight into its help text.
    for (std::size_t pad = left.size(); pad < 26; ++pad) out << ' ';
    out << option.help;
    if (option.env != nullptr) out << " [env " << option.env << "]";
    out << '\n';
  }
  return out.str();
}

FirstScene firstScene(const Settings& s) {
  // A stage wins over a scene name when both are given. Stage 0 is valid, so an unset stage has to
  // be negative.
  if (s.playStage >= 0) return {"SceneGame", false};
  if (!s.scene.empty()) return {s.scene, false};
  return {"SceneLobby", true};
}

// Needs debug on and adverts not switched off by name; an empty advert setting still counts.
bool developmentHost(const Settings& s) { return s.debug && s.ads != "none"; }

std::string versionString() { return TINTARO_VERSION; }

std::string describeSettings(const Settings& s, bool windowSizeSaved) {
  std::ostringstream out;
  out << "data folder: " << s.dataDir << '\n'
      << "assets:      " << s.assetsDir << '\n'
      << "language:    " << s.language << '\n'
      << "server:      " << s.serverUrl << '\n'
      << "analytics:   " << (s.analytics ? "on" : "off") << '\n'
      << "debug:       " << (s.debug ? "on" : "off") << '\n';
  if (s.headless) {
    // Shows the default count when none was given, so the summary names a real number of frames.
    const int frames = s.frames > 0 ? s.frames : kDefaultHeadlessFrames;
    out << "headless:    " << s.screenWidth << "x" << s.screenHeight << ", " << frames << " frames\n";
  } else {
    std::string size = "540x960 (the first size)";
    // A size from the settings wins over a saved one. Testing the width is enough because
    // parseSize sets both sides together.
    if (s.windowWidth > 0) {
      size = std::to_string(s.windowWidth) + "x" + std::to_string(s.windowHeight);
    } else if (windowSizeSaved) {
      size = "as last time";
    }
    out << "window:      " << size << (s.fullscreen ? ", fullscreen" : "") << '\n';
  }
  return out.str();
}
