// Event subscriptions of a service kit: handlers run in the order they subscribed, and a handler
// may subscribe or unsubscribe while an event is being raised.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

using ServiceSubscription = std::uint64_t;  // 0 is never a valid id

template <typename Event, typename... Args>
class EventList {
 public:
  using Handler = std::function<void(Args...)>;

  ServiceSubscription subscribe(Event event, Handler handler) {
    entries_.push_back({++lastId_, event, std::move(handler)});
    return lastId_;
  }

  void unsubscribe(ServiceSubscription id) {
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
  }

  void raise(Event event, Args... args) {
    // Runs a snapshot, skipping handlers removed meanwhile.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) {
      if (entry.event != event || !contains(entry.id)) continue;
      entry.handler(args...);
    }
  }

 private:
  struct Entry {
    ServiceSubscription id;
    Event event;
    Handler handler;
  };
  bool contains(ServiceSubscription id) const {
    for (const Entry& entry : entries_) {
      if (entry.id == id) return true;
    }
    return false;
  }

  std::vector<Entry> entries_;
  ServiceSubscription lastId_ = 0;
};

}  // namespace platform
