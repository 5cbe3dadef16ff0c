// tintaro-server: reads the settings, opens the database, serves until stopped.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/Log.h"
#include "server/Config.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/Pages.h"

// Parses the settings, opens the database unless the server runs bare, then blocks in the HTTP
// server's run until it returns. Bad settings end with status 2, start-up and serving failures
// with 1, and help or a normal stop with 0. The database is declared outside the serving block, so
// it outlives the pages that hold a plain pointer to it.
int main(int argc, char** argv) {
  server::ConfigResult parsed = server::parseConfig(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "tintaro-server: " << parsed.error << '\n';
    return 2;
  }
  const server::Config& config = parsed.config;
  if (config.showHelp) {
    std::cout << server::configHelp();
    return 0;
  }
  platform::setLogLevel(config.logLevel);

  std::unique_ptr<server::Database> database;
  if (!config.bare) {
    const std::string url = server::databaseUrl(config);
    if (config.database.empty()) {
      // A folder that already exists is no error here; the error code form reports failure without
      // throwing.
      std::error_code error;
      std::filesystem::create_directories(config.dataDir, error);
      if (error) {
        platform::logError("cannot create the data folder '", config.dataDir, "': ", error.message());
        return 1;
      }
    }
    try {
      database = server::openDatabase(url);
    } catch (const std::exception& error) {
      platform::logError(error.what());
      return 1;
    }
  }

  try {
    // The pointer is null when bare. Pages is declared before the server that is given it, so the
    // server is destroyed first.
    server::Pages pages({config.currentVersion}, database.get());
    server::HttpServer http(pages, config.listen, config.port, config.threads);
    platform::logInfo("tintaro-server listening on http://", config.listen, ":", http.port(), server::kBasePath, " with ",
                      database ? database->describe() : std::string("no database (bare)"), ", ", config.threads,
                      " threads");
    http.run();
    // Writes still queued are committed before the connections they would answer go away.
    pages.finishWrites();
    platform::logInfo("tintaro-server stopped");
  } catch (const std::exception& error) {
    platform::logError(error.what());
    return 1;
  }
  return 0;
}
