// Local notifications on the desktop: timers for the due ones, the in-game toast and libnotify.
#include "platform/services/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/base/AppIdentity.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"

namespace platform {

DesktopNotifications::~DesktopNotifications() { cancelAll(); }

void DesktopNotifications::schedule(const LocalNotification& notification) {
  std::erase_if(pending_, [](TimerId id) { return !Timers::isPending(id); });
  pending_.push_back(Timers::after(nullptr, static_cast<float>(notification.delaySeconds),
                                   [this, notification] { show(notification); }));
}

void DesktopNotifications::cancelAll() {
  for (TimerId id : pending_) Timers::cancel(id);
  pending_.clear();
}

std::size_t DesktopNotifications::pendingCount() const {
  return static_cast<std::size_t>(std::count_if(pending_.begin(), pending_.end(), Timers::isPending));
}

void DesktopNotifications::show(const LocalNotification& notification) {
  toast_ = panels::toast(notification.title, notification.body, kToastSeconds)->ref();
  if (!Application::hasFocus()) showDesktop(notification);
}

void DesktopNotifications::showDesktop(const LocalNotification& notification) {
  ++desktopShown_;
  if (!desktopTried_) {
    desktopTried_ = true;
    desktopReady_ = notify_init(appIdentity().title.c_str()) != 0;
    if (!desktopReady_) logWarning("notifications: the desktop's notification service is not reachable; shown in the game only");
  }
  if (!desktopReady_) return;
  NotifyNotification* sent = notify_notification_new(notification.title.c_str(), notification.body.c_str(), appIdentity().name.c_str());
  GError* error = nullptr;
  if (!notify_notification_show(sent, &error)) {
    logWarning("notifications: the desktop notification was not shown: ", error != nullptr ? error->message : "unknown");
    if (error != nullptr) g_error_free(error);
  }
  g_object_unref(G_OBJECT(sent));
}

}  // namespace platform
