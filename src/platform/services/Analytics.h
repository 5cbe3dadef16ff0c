// Usage statistics as the game reports them: the name of each scene the player enters. One
// provider serves the run; the desktop one appends the names to a local events file, and none is
// kept when the player turns statistics off.
#pragma once

#include <memory>
#include <string>

namespace platform {

class AnalyticsProvider {
 public:
  virtual ~AnalyticsProvider() = default;
  virtual void sceneHit(const std::string& sceneName) = 0;
};

// Appends "<UTC time> scene <name>" lines to a file; a file that cannot be written is logged once.
class FileAnalytics final : public AnalyticsProvider {
 public:
  // The events file's name in the data folder.
  static constexpr const char* kFileName = "events.log";

  explicit FileAnalytics(std::string path);
  void sceneHit(const std::string& sceneName) override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool failedOnce_ = false;
};

namespace Analytics {

// The provider in use; one that keeps nothing until another is set.
AnalyticsProvider& provider();
std::unique_ptr<AnalyticsProvider> setProvider(std::unique_ptr<AnalyticsProvider> next);

}  // namespace Analytics

}  // namespace platform
