// The server's settings: built-in defaults, overridden by TINTARO_SERVER_* environment variables
// and then by the command line.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace server {

// The port the game's default server URL points at.
constexpr unsigned short kDefaultPort = 8080;

struct Config {
  std::string listen = "127.0.0.1";
  unsigned short port = kDefaultPort;
  std::string dataDir = "tintaro-server-data";
  std::string database;  // empty: the SQLite file in dataDir
  int threads = 2;
  platform::LogLevel logLevel = platform::LogLevel::Info;
  std::string currentVersion;
  bool bare = false;
  bool showHelp = false;
};

struct ConfigResult {
  Config config;
  std::string error;  // empty when parsing succeeded
};

// `getenv` is injectable for tests.
ConfigResult parseConfig(const std::vector<std::string>& args, const char* (*getenv)(const char*) = nullptr);
std::string configHelp();
// The database URL the settings name: `database`, or "sqlite:" and the file in the data folder.
std::string databaseUrl(const Config& config);

}  // namespace server
