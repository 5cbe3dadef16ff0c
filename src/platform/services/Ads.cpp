// The advert provider of the run and the event subscriptions.
#include "platform/services/Ads.h"

#include <utility>
#include <vector>

#include "platform/services/SimulatedAds.h"

namespace platform {

namespace {

struct Subscription {
  AdSubscription id;
  AdEvent event;
  AdEventHandler handler;
};

std::unique_ptr<AdProvider>& current() {
  static std::unique_ptr<AdProvider> provider;
  return provider;
}

std::vector<Subscription>& subscriptions() {
  static std::vector<Subscription> list;
  return list;
}

AdSubscription& lastId() {
  static AdSubscription id = 0;
  return id;
}

}  // namespace

namespace Ads {

AdProvider& provider() {
  if (!current()) current() = std::make_unique<SimulatedAdProvider>();
  return *current();
}

std::unique_ptr<AdProvider> setProvider(std::unique_ptr<AdProvider> next) {
  std::unique_ptr<AdProvider> previous = std::move(current());
  current() = std::move(next);
  return previous;
}

AdSubscription subscribe(AdEvent event, AdEventHandler handler) {
  AdSubscription id = ++lastId();
  subscriptions().push_back({id, event, std::move(handler)});
  return id;
}

void unsubscribe(AdSubscription id) {
  auto& list = subscriptions();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->id == id) {
      list.erase(it);
      return;
    }
  }
}

void raise(AdEvent event, const std::string& network, const std::string& location) {
  // A handler may subscribe or unsubscribe: run a snapshot, skipping any removed meanwhile.
  std::vector<Subscription> snapshot = subscriptions();
  for (const Subscription& entry : snapshot) {
    if (entry.event != event) continue;
    bool stillThere = false;
    for (const Subscription& live : subscriptions()) stillThere = stillThere || live.id == entry.id;
    if (stillThere) entry.handler(network, location);
  }
}

}  // namespace Ads

}  // namespace platform
