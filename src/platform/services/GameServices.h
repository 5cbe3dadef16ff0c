// Game services as the game asks for them: sign-in, the signed-in player's id and name, score
// reports and the leaderboard screen; and local notifications with the push token. One provider
// of each serves the run; the desktop ones sign in against the game server and show
// notifications in the game and on the desktop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/EventList.h"

namespace platform {

enum class GameServicesEvent { LoginSucceeded, LoginFailed };

class GameServicesProvider {
 public:
  virtual ~GameServicesProvider() = default;

  // Signed in: the player's account is known.
  virtual bool isInitialized() const = 0;
  // Starts the sign-in; it ends with a LoginSucceeded or LoginFailed event.
  virtual void initialize() = 0;
  virtual std::string userId() const = 0;
  virtual std::string userName() const = 0;
  // The credential the game server binds the player's records to; never shown or logged.
  virtual std::string userSecret() const = 0;
  // Reports `score` to the leaderboard `board`; the best score counts.
  virtual void reportScore(const std::string& board, std::int64_t score) = 0;
  // Shows the leaderboard `board` ("" for every leaderboard).
  virtual void showLeaderboard(const std::string& board) = 0;
  // Closes the provider's own screen over the game (the leaderboard) when one is up; false when
  // none is, so the back key can go on to the game's screens.
  virtual bool closeScreen() { return false; }
};

namespace GameServices {

// The provider in use; one that never signs in until another is set.
GameServicesProvider& provider();
// Installs `next` (null: back to the default) and returns the previous one.
std::unique_ptr<GameServicesProvider> setProvider(std::unique_ptr<GameServicesProvider> next);
ServiceSubscription subscribe(GameServicesEvent event, std::function<void()> handler);
void unsubscribe(ServiceSubscription id);
// Providers report sign-in results here; the handlers run at once.
void raise(GameServicesEvent event);

}  // namespace GameServices

// A local notification: texts, the delay until it is due and the data handed back with it.
struct LocalNotification {
  using Value = std::variant<std::string, std::int64_t, bool>;
  std::string title;
  std::string subtitle;
  std::string body;
  std::vector<std::pair<std::string, Value>> userData;
  double delaySeconds = 0.0;
};

enum class NotificationEvent { PushTokenReceived };

class NotificationProvider {
 public:
  virtual ~NotificationProvider() = default;
  virtual void initialize() = 0;
  virtual void schedule(const LocalNotification& notification) = 0;
  // Drops every notification scheduled and not yet shown.
  virtual void cancelAll() = 0;
  // The token push messages would be addressed to ("" where there is none).
  virtual std::string pushToken() const = 0;
};

namespace Notifications {

NotificationProvider& provider();
std::unique_ptr<NotificationProvider> setProvider(std::unique_ptr<NotificationProvider> next);
ServiceSubscription subscribe(NotificationEvent event, std::function<void(const std::string&)> handler);
void unsubscribe(ServiceSubscription id);
void raise(NotificationEvent event, const std::string& value);

}  // namespace Notifications

}  // namespace platform
