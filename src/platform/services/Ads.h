// Adverts as the game asks for them: a top banner, a full-screen interstitial and rewarded
// adverts of named networks, reported back through completed and skipped events. One provider
// serves the whole run; the desktop build uses the simulated one (SimulatedAds.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/EventList.h"

namespace platform {

// The placement every advert of the game uses.
inline constexpr const char* kDefaultAdLocation = "Default";

enum class AdEvent { InterstitialCompleted, RewardedCompleted, RewardedSkipped };

// network: the rewarded network's name ("" for an interstitial); location: the placement.
using AdEventHandler = std::function<void(const std::string& network, const std::string& location)>;
using AdSubscription = ServiceSubscription;

class AdProvider {
 public:
  virtual ~AdProvider() = default;

  virtual bool isInitialized() const = 0;
  virtual void initialize() = 0;

  // The banner at the top of the screen, full width.
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void destroyBanner() = 0;

  virtual bool isInterstitialReady() const = 0;
  // Ends with AdEvent::InterstitialCompleted.
  virtual void showInterstitial(const std::string& location) = 0;

  virtual bool isRewardedReady(const std::string& network) const = 0;
  // Ends with AdEvent::RewardedCompleted (watched to the end) or RewardedSkipped (closed early).
  virtual void showRewarded(const std::string& network, const std::string& location) = 0;
};

namespace Ads {

// The provider in use; a simulated provider with every network ready until one is set.
AdProvider& provider();
// Installs `next` (null: back to the default) and returns the previous one.
std::unique_ptr<AdProvider> setProvider(std::unique_ptr<AdProvider> next);

// Event subscriptions, run in the order they were made. A handler may unsubscribe itself.
AdSubscription subscribe(AdEvent event, AdEventHandler handler);
void unsubscribe(AdSubscription id);
// Providers report their events here; the handlers run at once.
void raise(AdEvent event, const std::string& network, const std::string& location);

}  // namespace Ads

}  // namespace platform
