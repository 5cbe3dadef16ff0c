// TINTARO's start-up: read the settings, point the engine at the assets and the data folder.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Settings.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/base/Resources.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SettingsResult parsed = parseSettings(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tintaro: %s\n", parsed.error.c_str());
    return 2;
  }
  Settings& settings = parsed.settings;
  if (settings.showHelp) {
    std::fputs(settingsHelp().c_str(), stdout);
    return 0;
  }
  if (settings.showVersion) {
    std::printf("tintaro %s\n", versionString().c_str());
    return 0;
  }
  if (settings.debug) platform::setLogLevel(platform::LogLevel::Debug);
  if (settings.dataDir.empty()) settings.dataDir = platform::defaultDataFolder();
  if (!platform::setDataFolder(settings.dataDir)) return 1;
  platform::setResources(std::make_unique<platform::FolderResources>(settings.assetsDir));

  std::printf("tintaro %s\n%s", versionString().c_str(), describeSettings(settings).c_str());
  return 0;
}
