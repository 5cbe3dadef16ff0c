// The game's settings: built-in defaults in one place, overridden by the environment and then by
// the command line. `--help` prints the table below.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Settings {
  std::string dataDir;        // the player's data folder; empty: the platform's preference path
  std::string assetsDir;      // the built-in assets folder
  std::string language = "Korean";  // "Korean" or "English"
  std::string serverUrl = "http://127.0.0.1:8080/orvane2/v1/";
  bool debug = false;
  bool showHelp = false;
  bool showVersion = false;
};

// What parsing produced: the settings, or a message naming the bad option.
struct SettingsResult {
  Settings settings;
  std::string error;  // empty when parsing succeeded
};

// Reads TINTARO_* environment variables, then the command line. `getenv` is injectable for tests.
SettingsResult parseSettings(const std::vector<std::string>& args,
                             const char* (*getenv)(const char*) = nullptr);

std::string settingsHelp();
std::string versionString();
// One line per setting with its value, for the start-up log.
std::string describeSettings(const Settings& settings);
