// The advert provider of the run and the event subscriptions.
#include "platform/services/Ads.h"

#include <utility>

#include "platform/services/SimulatedAds.h"

namespace platform {

namespace {

// Keeps the run's advert provider and its event handlers in two function-local statics, each built
// on first use. provider() fills an empty slot with a SimulatedAdProvider; the handler list is
// separate, so subscriptions outlast a change of provider.
std::unique_ptr<AdProvider>& current() {
  static std::unique_ptr<AdProvider> provider;
  return provider;
}

EventList<AdEvent, const std::string&, const std::string&>& events() {
  static EventList<AdEvent, const std::string&, const std::string&> list;
  return list;
}

}  // namespace

namespace Ads {

AdProvider& provider() {
  if (!current()) current() = std::make_unique<SimulatedAdProvider>();
  return *current();
}

// References obtained from provider() earlier are valid only while the returned pointer is kept.
std::unique_ptr<AdProvider> setProvider(std::unique_ptr<AdProvider> next) {
  std::unique_ptr<AdProvider> previous = std::move(current());
  current() = std::move(next);
  return previous;
}

AdSubscription subscribe(AdEvent event, AdEventHandler handler) { return events().subscribe(event, std::move(handler)); }

void unsubscribe(AdSubscription id) { events().unsubscribe(id); }

void raise(AdEvent event, const std::string& network, const std::string& location) {
  events().raise(event, network, location);
}

}  // namespace Ads

}  // namespace platform
