// Local notifications on the desktop: timers for the due ones, the in-game toast and libnotify.
#include "platform/services/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"

namespace platform {

namespace {

constexpr const char* kOwnRootName = "Notification UI Root";
// Over the game's panels and the leaderboard, under an advert.
constexpr int kToastDepth = 9500;
const Color kText{0.27F, 0.22F, 0.30F, 1.0F};
const Color kAccent{1.0F, 0.56F, 0.67F, 1.0F};

}  // namespace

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
  if (GameObject* old = toast_.get()) panels::destroyPanel(*old, kOwnRootName);
  GameObject* root = panels::uiObject("NotificationToast", panels::overlayParent(kOwnRootName), {0.0F, 760.0F, 0.0F});
  root->addComponent<UIPanel>()->setDepth(kToastDepth);
  panels::sprite(root, "UI/panel", 920.0F, 230.0F, Color::white(), 0);
  GameObject* stripe = panels::uiObject("Stripe", root, {-430.0F, 0.0F, 0.0F});
  panels::sprite(stripe, nullptr, 18.0F, 170.0F, kAccent, 1);
  UILabel* title = panels::label(root, "lblTitle", {-390.0F, 45.0F, 0.0F}, notification.title, 50.0F, kText, 2, true);
  title->setPivot({0.0F, 0.5F});
  UILabel* body = panels::label(root, "lblBody", {-390.0F, -40.0F, 0.0F}, notification.body, 40.0F, kText, 2);
  body->setPivot({0.0F, 0.5F});
  Timers::after(root, kToastSeconds, [ref = root->ref()] {
    if (GameObject* toast = ref.get()) panels::destroyPanel(*toast, kOwnRootName);
  });
  toast_ = root->ref();
  if (!Application::hasFocus()) showDesktop(notification);
}

void DesktopNotifications::showDesktop(const LocalNotification& notification) {
  ++desktopShown_;
  if (!desktopTried_) {
    desktopTried_ = true;
    desktopReady_ = notify_init("TINTARO") != 0;
    if (!desktopReady_) logWarning("notifications: the desktop's notification service is not reachable; shown in the game only");
  }
  if (!desktopReady_) return;
  NotifyNotification* sent = notify_notification_new(notification.title.c_str(), notification.body.c_str(), "tintaro");
  GError* error = nullptr;
  if (!notify_notification_show(sent, &error)) {
    logWarning("notifications: the desktop notification was not shown: ", error != nullptr ? error->message : "unknown");
    if (error != nullptr) g_error_free(error);
  }
  g_object_unref(G_OBJECT(sent));
}

}  // namespace platform
