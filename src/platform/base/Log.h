// The engine's one log: debug lines, warnings and errors, to stderr or to a sink a test installs.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

// Receives every line. The default sink writes "[level] text" to stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; returns the previous one so a caller can put it back.
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped before they reach the sink (default Info; --debug lowers it).
void setLogLevel(LogLevel level);
void logLine(LogLevel level, std::string_view text);

// Joins the arguments with operator<< into one line: logError("no table ", path, " at ", pos).
template <typename... Args>
std::string concat(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}
template <typename... Args> void logDebug(const Args&... args) { logLine(LogLevel::Debug, concat(args...)); }
template <typename... Args> void logInfo(const Args&... args) { logLine(LogLevel::Info, concat(args...)); }
template <typename... Args> void logWarning(const Args&... args) { logLine(LogLevel::Warning, concat(args...)); }
template <typename... Args> void logError(const Args&... args) { logLine(LogLevel::Error, concat(args...)); }

}  // namespace platform
