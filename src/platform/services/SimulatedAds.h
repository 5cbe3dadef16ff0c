// The desktop stand-in for a phone's advert service: a full-screen advert panel drawn over the
// whole UI with a short countdown, a close button that completes the advert once the countdown
// has run out and a skip button that skips a rewarded advert. Which networks have an advert
// ready is a setting ("--ads").
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectRef.h"
#include "platform/services/Ads.h"

namespace platform {

class UILabel;
class UIWidget;

// Which simulated adverts are ready: every one, none, or the named rewarded networks (and the
// interstitial when "wall" is named).
struct AdReadiness {
  bool all = true;
  std::vector<std::string> names;

  bool rewardedReady(const std::string& network) const;
  bool interstitialReady() const;

  // "ready" (or "all"), "none", or a comma list of names such as "video1,wall". False (and
  // `error` set) for an empty name or a character other than a-z, 0-9, '-' and '_'.
  static bool parse(const std::string& text, AdReadiness& out, std::string& error);
};

class SimulatedAdProvider : public AdProvider {
 public:
  // Seconds an advert runs before it can be closed with its reward.
  static constexpr float kCountdownSeconds = 3.0F;

  explicit SimulatedAdProvider(AdReadiness readiness = {});
  // Makes the run's advert provider a simulated one with the readiness of the "--ads" setting;
  // false (and `error` set, nothing changed) for a setting that does not parse.
  static bool install(const std::string& readinessSetting, std::string& error);

  bool isInitialized() const override { return initialized_; }
  void initialize() override { initialized_ = true; }

  // A phone shows a strip of advert here; the desktop shows nothing.
  void showBanner() override {}
  void hideBanner() override {}
  void destroyBanner() override {}

  bool isInterstitialReady() const override;
  void showInterstitial(const std::string& location) override;
  bool isRewardedReady(const std::string& network) const override;
  void showRewarded(const std::string& network, const std::string& location) override;

  const AdReadiness& readiness() const { return readiness_; }
  void setReadiness(AdReadiness readiness) { readiness_ = std::move(readiness); }
  // The advert panel on screen, or null.
  GameObject* panel() const { return panel_.get(); }

 private:
  // Builds the panel as the last child of the scene's "UI Root" (a root of its own when the
  // scene has none), drawn over every other panel and blocking the input below it.
  void openPanel(bool rewarded, const std::string& network, const std::string& location);

  AdReadiness readiness_;
  bool initialized_ = false;
  ObjectRef panel_;
};

// The running advert: counts down, fills its bar, then offers the close button. The panel's
// object is destroyed when the advert ends; if it is destroyed before (a scene change), a
// rewarded advert counts as skipped.
class SimulatedAdPanel : public Component {
 public:
  bool rewarded = true;
  std::string network;
  std::string location;
  float countdown = SimulatedAdProvider::kCountdownSeconds;  // seconds left

  // The close button: completes the advert (only once the countdown has run out).
  void close();
  // The skip button of a rewarded advert: ends it without the reward.
  void skip();
  bool finished() const { return finished_; }
  // Shows the countdown, the bar and (once the countdown has run out) the close button.
  void refresh();

  // Parts the panel updates, set when it is built.
  ObjectRef countdownLabel;
  ObjectRef progressFill;
  ObjectRef closeButton;
  ObjectRef skipButton;
  float progressWidth = 0.0F;  // canvas units of the full bar

 protected:
  void update() override;
  void onDestroy() override;

 private:
  void finish(AdEvent event);

  bool finished_ = false;
  int shownSeconds_ = -1;
};

}  // namespace platform
