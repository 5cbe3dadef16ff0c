// The analytics provider of the run and the desktop events file.
#include "platform/services/Analytics.h"

#include <ctime>
#include <fstream>

#include "platform/base/Log.h"

namespace platform {

namespace {

// Holds the run's analytics provider, falling back to one that drops each scene name, and
// implements the provider that appends timestamped lines to a file.
class NoAnalytics final : public AnalyticsProvider {
 public:
  void sceneHit(const std::string&) override {}
};

std::unique_ptr<AnalyticsProvider>& slot() {
  static std::unique_ptr<AnalyticsProvider> provider;
  return provider;
}

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  // The result takes 20 characters plus the terminator, well within the 32 bytes.
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace

FileAnalytics::FileAnalytics(std::string path) : path_(std::move(path)) {}

void FileAnalytics::sceneHit(const std::string& sceneName) {
  // Opened anew for each hit, so a path that becomes writable later starts working without a
  // restart.
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  out << utcNow() << " scene " << sceneName << '\n';
  // Flushing brings buffered write errors into the stream state before it is tested; a failed open
  // shows there too.
  out.flush();
  if (!out && !failedOnce_) {
    failedOnce_ = true;
    logWarning("analytics: cannot write the events file ", path_);
  }
}

namespace Analytics {

AnalyticsProvider& provider() {
  if (!slot()) slot() = std::make_unique<NoAnalytics>();
  return *slot();
}

std::unique_ptr<AnalyticsProvider> setProvider(std::unique_ptr<AnalyticsProvider> next) {
  std::unique_ptr<AnalyticsProvider> previous = std::move(slot());
  slot() = std::move(next);
  return previous;
}

}  // namespace Analytics

}  // namespace platform
