// Keeps the engine log's lines for one test, from a chosen level up, and puts the previous sink
// back when it goes. A fixture holds one as a member, so every test starts with an empty list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"

namespace testing_support {

class LogCapture {
 public:
  explicit LogCapture(platform::LogLevel least = platform::LogLevel::Error)
      : previous_(platform::setLogSink([this, least](platform::LogLevel level, std::string_view text) {
          if (level >= least) lines.emplace_back(text);
        })) {}
  ~LogCapture() { platform::setLogSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Every line kept so far, oldest first; a test may clear it.
  std::vector<std::string> lines;

  // The lines kept so far as one text, one per line.
  std::string text() const {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
  }

 private:
  platform::LogSink previous_;
};

}  // namespace testing_support
