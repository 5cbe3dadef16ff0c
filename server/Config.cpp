// Server options, their environment names and their checks.
#include "server/Config.h"

#include <cstdlib>
#include <sstream>

#ifndef TINTARO_VERSION
// Used only when the build does not define the version itself.
#define TINTARO_VERSION "0.0.0"
#endif

namespace server {
namespace {

// One row serves the environment, the command line and the help text. apply() matches flags by
// their text, so a new row also needs a branch there; without one the option is accepted and
// changes nothing.
struct Option {
  const char* flag;
  const char* env;       // nullptr: command line only
  const char* argument;  // nullptr: a switch
  const char* help;
};

const Option kOptions[] = {
    {"--listen", "TINTARO_SERVER_LISTEN", "ADDR", "IP address to listen on (default: 127.0.0.1)"},
    {"--port", "TINTARO_SERVER_PORT", "N", "TCP port (default: 8080, the game's default; 0: any free port)"},
    {"--data-dir", "TINTARO_SERVER_DATA_DIR", "DIR", "folder of the SQLite database (default: ./tintaro-server-data)"},
    {"--database", "TINTARO_SERVER_DATABASE", "URL",
     "sqlite:PATH or postgresql://user@host/dbname (default: sqlite:DIR/tintaro-server.db)"},
    {"--threads", "TINTARO_SERVER_THREADS", "N", "threads serving connections (default: 2)"},
    {"--log-level", "TINTARO_SERVER_LOG_LEVEL", "LEVEL", "debug, info, warning or error (default: info)"},
    {"--current-version", "TINTARO_SERVER_CURRENT_VERSION", "TEXT",
     "the game version login.php names as the current one (default: this build's)"},
    {"--bare", nullptr, nullptr, "answer every page with RESULT 0 without a database (benchmark baseline)"},
    {"--help", nullptr, nullptr, "print this list and exit"},
};

// Digits only, so signs, spaces and decimals fail. At most nine of them keeps std::stol in range
// even where long has 32 bits. On failure out is left as it was.
bool parseNumber(const std::string& text, long min, long max, long& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return false;
  const long value = std::stol(text);
  if (value < min || value > max) return false;
  out = value;
  return true;
}

// Sets one option, for the environment and the command line alike. Returns an empty string on
// success, otherwise the message to show; a value is checked before it is stored, so a refused one
// leaves the config unchanged.
std::string apply(Config& c, const std::string& flag, const std::string& value) {
  long number = 0;
  if (flag == "--listen") {
    if (value.empty()) return "--listen takes an IP address";
    c.listen = value;
  } else if (flag == "--port") {
    if (!parseNumber(value, 0, 65535, number)) return "--port takes a port from 0 to 65535, not '" + value + "'";
    c.port = static_cast<unsigned short>(number);
  } else if (flag == "--data-dir") {
    if (value.empty()) return "--data-dir takes a folder";
    c.dataDir = value;
  } else if (flag == "--database") {
    // rfind from position 0 tests for a prefix; what follows the scheme is not checked here.
    if (value.rfind("sqlite:", 0) != 0 && value.rfind("postgresql://", 0) != 0 && value.rfind("postgres://", 0) != 0) {
      return "--database takes sqlite:PATH or a postgresql:// URL";
    }
    c.database = value;
  } else if (flag == "--threads") {
    if (!parseNumber(value, 1, 256, number)) return "--threads takes a number from 1 to 256, not '" + value + "'";
    c.threads = static_cast<int>(number);
  } else if (flag == "--log-level") {
    if (value == "debug") {
      c.logLevel = platform::LogLevel::Debug;
    } else if (value == "info") {
      c.logLevel = platform::LogLevel::Info;
    } else if (value == "warning") {
      c.logLevel = platform::LogLevel::Warning;
    } else if (value == "error") {
      c.logLevel = platform::LogLevel::Error;
    } else {
      return "--log-level takes debug, info, warning or error, not '" + value + "'";
    }
  } else if (flag == "--current-version") {
    c.currentVersion = value;
  } else if (flag == "--bare") {
    c.bare = true;
  } else if (flag == "--help") {
    c.showHelp = true;
  }
  return "";
}

}  // namespace

// Later sources win: built-in defaults, then the environment, then the arguments from left to
// right. The first error ends parsing with the options before it already applied, so check error
// before using config.
ConfigResult parseConfig(const std::vector<std::string>& args, const char* (*getenv)(const char*)) {
  ConfigResult result;
  result.config.currentVersion = TINTARO_VERSION;
  // The parameter hides the library function of the same name, hence std::getenv inside the
  // lambda. A caller can pass its own lookup instead of the process environment.
  if (getenv == nullptr) getenv = [](const char* name) -> const char* { return std::getenv(name); };
  for (const Option& option : kOptions) {
    if (option.env == nullptr) continue;
    const char* value = getenv(option.env);
    // An empty variable counts as unset: TINTARO_SERVER_PORT= keeps the default port instead of
    // failing the number check.
    if (value == nullptr || *value == '\0') continue;
    if (std::string error = apply(result.config, option.flag, value); !error.empty()) {
      // The message from apply() names the flag, so the variable is put in front to show where the
      // bad value came from.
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
    const Option* option = nullptr;
    for (const Option& o : kOptions) {
      if (flag == o.flag) option = &o;
    }
    if (option == nullptr) {
      result.error = "unknown option '" + args[i] + "' (see --help)";
      return result;
    }
    // An inline value counts even when empty, so --data-dir= does not take the next word but
    // reaches apply(), which refuses it.
    if (option->argument != nullptr && !inlineValue) {
      if (i + 1 >= args.size()) {
        result.error = flag + " needs a value: " + option->argument;
        return result;
      }
      // Moving i on here keeps the loop from reading the value as the next flag.
      value = args[++i];
    }
    if (std::string error = apply(result.config, flag, value); !error.empty()) {
      result.error = error;
      return result;
    }
  }
  return result;
}

std::string configHelp() {
  std::ostringstream out;
  out << "Usage: tintaro-server [options]\n\nThe game server: cloud saves, sign-in and leaderboards.\n\nOptions:\n";
  for (const Option& option : kOptions) {
    std::string left = std::string("  ") + option.flag;
    if (option.argument != nullptr) left += std::string(" ") + option.argument;
    out << left;
    // Pads to column 26: "  --port N" has 10 characters and gets 16 spaces, while the widest row,
    // --current-version TEXT, has 24 and gets 2. A row of 26 or more would run straight into its
    // help text.
    for (std::size_t pad = left.size(); pad < 26; ++pad) out << ' ';
    out << option.help;
    if (option.env != nullptr) out << " [env " << option.env << "]";
    out << '\n';
  }
  return out.str();
}

// An explicit database wins and the data folder then plays no part; otherwise a dataDir of "/srv"
// gives "sqlite:/srv/tintaro-server.db".
std::string databaseUrl(const Config& config) {
  if (!config.database.empty()) return config.database;
  return "sqlite:" + config.dataDir + "/tintaro-server.db";
}

}  // namespace server
