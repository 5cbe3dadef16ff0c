// The game-services and notification providers of the run, and their event subscriptions.
#include "platform/services/GameServices.h"

namespace platform {

namespace {

// Until start-up installs a real provider: never signed in, nothing reported.
class OfflineGameServices final : public GameServicesProvider {
 public:
  bool isInitialized() const override { return false; }
  // Answers before returning, so code waiting for a sign-in result gets one even with no real
  // provider. Handlers must be subscribed before the call.
  void initialize() override { GameServices::raise(GameServicesEvent::LoginFailed); }
  std::string userId() const override { return ""; }
  std::string userName() const override { return ""; }
  std::string userSecret() const override { return ""; }
  void reportScore(const std::string&, std::int64_t) override {}
  void showLeaderboard(const std::string&) override {}
};

// Accepts and drops requests, so callers can use Notifications::provider() without checking
// whether a real provider has been set.
class SilentNotifications final : public NotificationProvider {
 public:
  void initialize() override {}
  void schedule(const LocalNotification&) override {}
  void cancelAll() override {}
  std::string pushToken() const override { return ""; }
};

// Empty until the first provider() or a setProvider() with a non-null argument. Being a
// function-local static, it is built on first use, whatever the order of static initialisation
// elsewhere.
std::unique_ptr<GameServicesProvider>& servicesSlot() {
  static std::unique_ptr<GameServicesProvider> provider;
  return provider;
}

std::unique_ptr<NotificationProvider>& notificationsSlot() {
  static std::unique_ptr<NotificationProvider> provider;
  return provider;
}

// Kept apart from the provider, so handlers stay subscribed when setProvider() swaps it.
EventList<GameServicesEvent>& servicesEvents() {
  static EventList<GameServicesEvent> events;
  return events;
}

EventList<NotificationEvent, const std::string&>& notificationEvents() {
  static EventList<NotificationEvent, const std::string&> events;
  return events;
}

}  // namespace

namespace GameServices {

GameServicesProvider& provider() {
  if (!servicesSlot()) servicesSlot() = std::make_unique<OfflineGameServices>();
  return *servicesSlot();
}

// Ownership of the old provider passes to the caller. Discarding the result destroys it, and
// references taken from provider() before the swap go with it.
std::unique_ptr<GameServicesProvider> setProvider(std::unique_ptr<GameServicesProvider> next) {
  std::unique_ptr<GameServicesProvider> previous = std::move(servicesSlot());
  servicesSlot() = std::move(next);
  return previous;
}

// Ids are counted per list: the first subscription here and the first in Notifications are both 1,
// so an id must go back to the unsubscribe() of its own namespace.
ServiceSubscription subscribe(GameServicesEvent event, std::function<void()> handler) {
  return servicesEvents().subscribe(event, std::move(handler));
}
void unsubscribe(ServiceSubscription id) { servicesEvents().unsubscribe(id); }
// Works on a snapshot of the handlers: one subscribed during the event first runs at the next
// raise.
void raise(GameServicesEvent event) { servicesEvents().raise(event); }

}  // namespace GameServices

namespace Notifications {

NotificationProvider& provider() {
  // Created on demand, so after setProvider(nullptr) the next call here brings the silent provider
  // back.
  if (!notificationsSlot()) notificationsSlot() = std::make_unique<SilentNotifications>();
  return *notificationsSlot();
}

std::unique_ptr<NotificationProvider> setProvider(std::unique_ptr<NotificationProvider> next) {
  std::unique_ptr<NotificationProvider> previous = std::move(notificationsSlot());
  notificationsSlot() = std::move(next);
  return previous;
}

// The handler receives the string given to raise(), by reference, and must copy it to keep it.
ServiceSubscription subscribe(NotificationEvent event, std::function<void(const std::string&)> handler) {
  return notificationEvents().subscribe(event, std::move(handler));
}
void unsubscribe(ServiceSubscription id) { notificationEvents().unsubscribe(id); }
void raise(NotificationEvent event, const std::string& value) { notificationEvents().raise(event, value); }

}  // namespace Notifications

}  // namespace platform
