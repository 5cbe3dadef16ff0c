// The game's settings: built-in defaults in one place, overridden by the environment and then by
// the command line. `--help` prints the table below.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Frames a headless run without --frames stops after: one second of fixed steps.
constexpr int kDefaultHeadlessFrames = 60;

struct Settings {
  std::string dataDir;        // the player's data folder; empty: the platform's preference path
  std::string assetsDir;      // the built-in assets folder
  std::string language = "Korean";  // "Korean" or "English"
  std::string serverUrl = "http://127.0.0.1:8080/orvane2/v1/";
  // This game's store page where the system has no store application (desktop builds).
  std::string storeUrl = "https://tintaro.example/store";
  // Key material for the preferences store's integrity tags. Secret: never logged or listed.
  std::string prefsKey = "tintaro-local-prefs-2f9c41d7";
  bool debug = false;
  // Scene names go to events.log in the data folder unless the player turns it off.
  bool analytics = true;
  // Which simulated adverts have an advert ready: "ready" (all), "none", or network names.
  std::string ads = "ready";
  // The window: size in points (0: the size remembered from the last run, else 540 x 960).
  int windowWidth = 0;
  int windowHeight = 0;
  bool fullscreen = false;
  // Headless runs: no window, a software screen of screenWidth x screenHeight pixels, a fixed
  // 1/60 s step, `frames` frames (0: until the game quits in a window, kDefaultHeadlessFrames
  // headless), PNG frames into screenshotDir.
  bool headless = false;
  int screenWidth = 1080;
  int screenHeight = 1920;
  int frames = 0;
  std::string screenshotDir;
  int screenshotEvery = 0;
  std::string inputScript;  // scripted input file for headless runs
  int seed = -1;            // seed of the random source (-1: a random one)
  std::string restoreRecord;  // a saved record's file to make the current game at start-up
  // The first scene to open, as it is (no redirect to the lobby); empty: the lobby.
  std::string scene;
  int playStage = -1;       // catalogue stage index to play first (-1: none)
  // The fit distance in picture pixels to save as the player's choice (0: keep the saved one).
  int snapDistance = 0;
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

// The scene a run opens first, and whether the start-up redirect (a first "Scene..." goes to the
// lobby) runs: the game's own start opens "SceneLobby" with it; --play opens "SceneGame" and
// --scene its scene, both as they are, so development runs and tests reach any scene directly.
struct FirstScene {
  std::string name;
  bool redirect = false;
};
FirstScene firstScene(const Settings& settings);

// Whether the run counts as the development host, where every advert reads as ready and plays at
// once: debug runs, unless --ads none asks for no advert at all.
bool developmentHost(const Settings& settings);

std::string settingsHelp();
std::string versionString();
// One line per setting with its value, for the start-up log. `windowSizeSaved`: a window size
// from an earlier run is kept in the data folder.
std::string describeSettings(const Settings& settings, bool windowSizeSaved = false);
