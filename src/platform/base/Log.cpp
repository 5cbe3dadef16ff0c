// The engine's one log.
#include "platform/base/Log.h"

#include <cstdio>

namespace platform {
namespace {

// Passes each line that reaches the current level to the one current sink. Both sit in function
// statics made on first use, so logging also works from another file's static initialisers.
const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void stderrSink(LogLevel level, std::string_view text) {
  // A string_view need not end in a null, so its length goes along as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
}

LogSink& currentSink() {
  static LogSink sink = stderrSink;
  return sink;
}

LogLevel& currentLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

}  // namespace

LogSink setLogSink(LogSink sink) {
  LogSink previous = std::move(currentSink());
  // An empty sink brings stderr back, so logLine has something to call.
  currentSink() = sink ? std::move(sink) : LogSink(stderrSink);
  return previous;
}

void setLogLevel(LogLevel level) { currentLevel() = level; }

void logLine(LogLevel level, std::string_view text) {
  // Relies on the enum's order: at Info, Debug lines are dropped.
  if (level < currentLevel()) return;
  currentSink()(level, text);
}

}  // namespace platform
