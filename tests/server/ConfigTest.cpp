// The program's settings and start-up failures: help, bad options, a port in use, a database
// that cannot be opened.
#include <gtest/gtest.h>

#include <cstdio>

#include "ServerHarness.h"
#include "server/Config.h"

namespace server_test {
namespace {

// Checks the server's settings at two levels. parseConfig is called directly, with a lambda in
// place of the process environment, to see which source wins and what is rejected. The built
// server program is also run through the shell, and its exit code and printed text are compared
// with what a failed start should report.
struct RunResult {
  int exitCode;
  std::string output;
};

// Reads until the program closes its output, so it suits only arguments that make the server exit;
// one that keeps running goes in a ServerProcess.
RunResult runServer(const std::string& args) {
  // popen captures standard output alone, so error messages are merged into it.
  const std::string command = std::string(TINTARO_SERVER_BIN) + " " + args + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose waits for the child and returns a wait status, which must be decoded. A child that did
  // not exit normally gives -1, matching no code expected here.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Config, EnvironmentThenFlags) {
  auto env = [](const char* name) -> const char* {
    if (std::string(name) == "TINTARO_SERVER_PORT") return "9001";
    if (std::string(name) == "TINTARO_SERVER_THREADS") return "4";
    if (std::string(name) == "TINTARO_SERVER_DATABASE") return "postgresql://game@db/tintaro";
    return nullptr;
  };
  // The port is set twice, and the flag's 9002 beats the environment's 9001; threads has no flag,
  // so the environment's 4 stands. Both spellings of a flag are covered, with a space and with an
  // equals sign.
  server::ConfigResult parsed = server::parseConfig({"--port", "9002", "--log-level=debug"}, env);
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.config.port, 9002);
  EXPECT_EQ(parsed.config.threads, 4);
  EXPECT_EQ(server::databaseUrl(parsed.config), "postgresql://game@db/tintaro");
  EXPECT_EQ(parsed.config.logLevel, platform::LogLevel::Debug);

  server::ConfigResult defaults = server::parseConfig({"--data-dir", "/srv/t"}, [](const char*) -> const char* { return nullptr; });
  EXPECT_EQ(defaults.config.listen, "127.0.0.1");
  // With no database given, the URL is built from the data directory.
  EXPECT_EQ(server::databaseUrl(defaults.config), "sqlite:/srv/t/tintaro-server.db");

  // The last case is an option with its value left out.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--port", "70000"}, {"--threads", "0"}, {"--database", "mysql://x"}, {"--log-level", "loud"}, {"--nope"}, {"--port"}}) {
    EXPECT_NE(server::parseConfig(bad, [](const char*) -> const char* { return nullptr; }).error, "") << bad[0];
  }
}

TEST(Config, TheGamesDefaultServerUrlPointsAtTheDefaultPort) {
  // Searches the game's source text, so changing the port on one side only fails here.
  const std::string settings = readFile(std::string(TINTARO_SOURCE_DIR) + "/src/Settings.h");
  EXPECT_NE(settings.find("http://127.0.0.1:" + std::to_string(server::kDefaultPort) + "/orvane2/v1/"), std::string::npos);
}

TEST(Config, StartUpFailuresSayWhatAndExitNonZero) {
  RunResult help = runServer("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--listen", "--port", "--data-dir", "--database", "--threads", "--log-level", "TINTARO_SERVER_PORT"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  // Bad options exit with 2, failures while starting with 1.
  EXPECT_EQ(runServer("--threads=none").exitCode, 2);

  testing_support::TempDir folder("tintaro-config");
  // Port 0 lets the system pick a free one; this server must stay alive to hold it while the
  // second tries.
  ServerProcess first(folder.str(), {"--port=0", "--data-dir=" + folder.str()});
  RunResult taken = runServer("--port=" + std::to_string(first.port()) + " --data-dir=" + folder.str());
  EXPECT_EQ(taken.exitCode, 1);
  EXPECT_NE(taken.output.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())), std::string::npos) << taken.output;

  // A plain file stands where the database path needs a directory. The temporary stream closes at
  // the end of the statement.
  std::ofstream(folder.path() / "not-a-folder") << "x";
  RunResult noDatabase = runServer("--port=0 --database=sqlite:" + folder.str() + "/not-a-folder/db.sqlite");
  EXPECT_EQ(noDatabase.exitCode, 1);
  EXPECT_NE(noDatabase.output.find("cannot open the SQLite database"), std::string::npos) << noDatabase.output;
  // libpq takes a host that begins with a slash as a socket directory, so this fails without any
  // network.
  RunResult noPostgres = runServer("--port=0 --database=postgresql:///x?host=" + folder.str() + "/nowhere");
  EXPECT_EQ(noPostgres.exitCode, 1);
  EXPECT_NE(noPostgres.output.find("cannot connect to PostgreSQL"), std::string::npos) << noPostgres.output;
}

}  // namespace
}  // namespace server_test
