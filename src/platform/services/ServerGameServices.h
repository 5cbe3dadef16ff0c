// The desktop game services: an account on the game server. The first sign-in asks the server's
// sign-in page for a new account and keeps its id, name and secret in the preferences store;
// later runs are signed in from the store at once. Scores go to the server's leaderboard, and the
// leaderboard is shown as a panel over the game with the top entries and the player's own rank.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/ObjectRef.h"
#include "platform/services/GameServices.h"

namespace platform {

class HttpRequest;

class ServerGameServices final : public GameServicesProvider {
 public:
  using Json = nlohmann::ordered_json;

  // Preferences keys of the account.
  static constexpr const char* kIdKey = "GAMESERVICES_ID";
  static constexpr const char* kNameKey = "GAMESERVICES_NAME";
  static constexpr const char* kSecretKey = "GAMESERVICES_SECRET";
  // Entries the leaderboard panel lists.
  static constexpr int kShownEntries = 10;

  // `baseUrl`: the server's game pages, ending in "/". Reads a stored account.
  explicit ServerGameServices(std::string baseUrl);

  bool isInitialized() const override { return !id_.empty(); }
  void initialize() override;
  std::string userId() const override { return id_; }
  std::string userName() const override { return name_; }
  std::string userSecret() const override { return secret_; }
  void reportScore(const std::string& board, std::int64_t score) override;
  void showLeaderboard(const std::string& board) override;
  bool closeScreen() override;

  // The leaderboard panel on screen, or null.
  GameObject* leaderboardPanel() const { return panel_.get(); }
  // Requests sent and not yet answered, queued ones included.
  std::size_t pendingRequests() const { return queue_.size() + (inFlight_ ? 1 : 0); }

 private:
  // One request of the queue; `done` gets the reply object, or nothing on any failure.
  struct Job {
    std::string page;
    std::string json;
    std::function<void(const std::optional<Json>&)> done;
  };
  // Requests go out one at a time in order, so a leaderboard asked for after a score report
  // already holds that score.
  void enqueue(Job job);
  void sendNext();
  bool waitStep();
  void finishSignIn(const std::optional<Json>& reply);
  void openPanel(const std::string& board, const std::optional<Json>& reply);

  std::string baseUrl_;
  std::string id_;
  std::string name_;
  std::string secret_;
  bool signingIn_ = false;
  std::deque<Job> queue_;
  std::optional<Job> current_;
  std::shared_ptr<HttpRequest> inFlight_;
  ObjectRef panel_;
  // Lets a frame step that outlives this provider (a test replacing it) see that it is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
