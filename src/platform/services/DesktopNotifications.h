// Local notifications on the desktop: each one, when due, shows as a toast at the top of the game
// and, while the game's window is not focused, also as a desktop notification.
#pragma once

#include <vector>

#include "platform/engine/ObjectRef.h"
#include "platform/engine/Timers.h"
#include "platform/services/GameServices.h"

namespace platform {

class DesktopNotifications final : public NotificationProvider {
 public:
  // Seconds a toast stays up.
  static constexpr float kToastSeconds = 4.0F;

  ~DesktopNotifications() override;

  void initialize() override {}
  // Due after `delaySeconds` of game time.
  void schedule(const LocalNotification& notification) override;
  void cancelAll() override;
  // There is no push service on the desktop.
  std::string pushToken() const override { return ""; }

  std::size_t pendingCount() const;
  // The toast on screen, or null.
  GameObject* toast() const { return toast_.get(); }
  // Notifications handed to the desktop so far (shown there when its notification service runs).
  int desktopShown() const { return desktopShown_; }

 private:
  void show(const LocalNotification& notification);
  void showDesktop(const LocalNotification& notification);

  std::vector<TimerId> pending_;
  ObjectRef toast_;
  int desktopShown_ = 0;
  bool desktopTried_ = false;
  bool desktopReady_ = false;
};

}  // namespace platform
