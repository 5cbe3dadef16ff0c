// Local notifications on the desktop: timers for the due ones, the in-game toast and libnotify.
#include "platform/services/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <string>

#include "platform/app/Application.h"
#include "platform/base/AppIdentity.h"
#include "platform/base/Log.h"
#include "platform/base/SharedLibrary.h"
#include "platform/engine/GameObject.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"

namespace platform {

namespace {

// libnotify is opened when the first desktop notification is due rather than linked: it brings
// GIO, GdkPixbuf and the libraries below them, which every start would otherwise load.
struct Notify {
  decltype(&notify_init) init = nullptr;
  decltype(&notify_notification_new) notification_new = nullptr;
  decltype(&notify_notification_show) notification_show = nullptr;
  decltype(&g_object_unref) object_unref = nullptr;
  decltype(&g_error_free) error_free = nullptr;
  std::string error;  // why desktop notifications cannot be shown, or ""
};

// The library is loaded on the first call, and the outcome, including a failure, is kept for the
// rest of the run.
const Notify& notify() {
  static const Notify loaded = [] {
    // Static so that the library stays open as long as the function pointers taken from it are in
    // use.
    static SharedLibrary library("libnotify.so.4");
    Notify f;
    library.bind("notify_init", f.init);
    library.bind("notify_notification_new", f.notification_new);
    library.bind("notify_notification_show", f.notification_show);
    library.bind("g_object_unref", f.object_unref);  // from the GLib libraries libnotify brings
    library.bind("g_error_free", f.error_free);
    f.error = library.error();
    return f;
  }();
  return loaded;
}

}  // namespace

// Waiting timers hold a pointer to this object and must not fire after it is gone.
DesktopNotifications::~DesktopNotifications() { cancelAll(); }

void DesktopNotifications::schedule(const LocalNotification& notification) {
  // Forgets timers that have already fired, so the list does not grow with each notification of a
  // long run.
  std::erase_if(pending_, [](TimerId id) { return !Timers::isPending(id); });
  // The notification is captured by copy, since the caller's object may be gone when the timer
  // fires.
  pending_.push_back(Timers::after(nullptr, static_cast<float>(notification.delaySeconds),
                                   [this, notification] { show(notification); }));
}

void DesktopNotifications::cancelAll() {
  for (TimerId id : pending_) Timers::cancel(id);
  pending_.clear();
}

// Asks Timers about each id because fired ones stay in pending_ until the next schedule().
std::size_t DesktopNotifications::pendingCount() const {
  return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(), Timers::isPending));
}

void DesktopNotifications::show(const LocalNotification& notification) {
  toast_ = panels::toast(notification.title, notification.body, kToastSeconds)->ref();
  if (!Application::hasFocus()) showDesktop(notification);
}

void DesktopNotifications::showDesktop(const LocalNotification& notification) {
  // Counts attempts: it rises even when the desktop service turns out to be unavailable.
  ++desktopShown_;
  // Setup is tried once. If it fails, desktopReady_ stays false, later notifications skip the
  // desktop without another warning, and the toast still appears.
  if (!desktopTried_) {
    desktopTried_ = true;
    const Notify& library = notify();
    if (!library.error.empty()) {
      logWarning("notifications: ", library.error, "; shown in the game only");
    } else {
      // libnotify has to be initialised before a notification is created.
      desktopReady_ = library.init(appIdentity().title.c_str()) != 0;
      if (!desktopReady_) logWarning("notifications: the desktop's notification service is not reachable; shown in the game only");
    }
  }
  if (!desktopReady_) return;
  const Notify& library = notify();
  NotifyNotification* sent = library.notification_new(notification.title.c_str(), notification.body.c_str(), appIdentity().name.c_str());
  GError* error = nullptr;
  if (library.notification_show(sent, &error) == 0) {
    logWarning("notifications: the desktop notification was not shown: ", error != nullptr ? error->message : "unknown");
    // On failure the GError belongs to the caller and has to be freed here.
    if (error != nullptr) library.error_free(error);
  }
  // The new notification comes with a reference owned by this function, released whether or not it
  // was shown.
  library.object_unref(sent);
}

}  // namespace platform
