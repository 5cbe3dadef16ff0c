// Clients save without pause while the server is killed with SIGKILL at random moments and
// restarted: every save and sign-in the server acknowledged must be there afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <random>

#include "ServerHarness.h"

namespace server_test {
namespace {

constexpr int kClients = 8;
constexpr int kKills = 30;

// What one client knows about one account: the last save acknowledged, and every record sent
// since (a save cut by a kill may or may not have landed).
struct Tracked {
  Account account;
  std::string acknowledged;             // "" until a save is acknowledged
  std::vector<std::string> unconfirmed;  // sent after it, no answer seen
};

std::string recordFor(const std::string& id, int seq, std::mt19937& random) {
  std::string record = "{\"ID\":\"" + id + "\",\"SEQ\":" + std::to_string(seq) + ",\"PAD\":\"";
  const int pad = std::uniform_int_distribution<int>(0, 3000)(random);
  for (int i = 0; i < pad; ++i) record += (i % 7 == 0) ? "한" : "x";
  return record + "\"}";
}

TEST(Kill, AcknowledgedSavesSurviveKillsAtRandomMoments) {
  testing_support::TempDir folder("tintaro-kill");
  ServerProcess server(folder.str(), {"--port=0", "--data-dir=" + folder.str()});
  const int port = server.port();

  std::atomic<bool> stop{false};
  std::atomic<int> acknowledged{0};
  std::atomic<int> signIns{0};
  std::mutex mutex;
  std::vector<Tracked> tracked;  // guarded by mutex

  auto clientLoop = [&](int index) {
    std::mt19937 random(static_cast<unsigned>(index) * 7919u + 1u);
    auto client = std::make_unique<Client>(port);
    std::size_t mine = SIZE_MAX;  // this client's current account in `tracked`
    int seq = 0;
    while (!stop) {
      try {
        if (mine == SIZE_MAX || seq % 40 == 39) {
          Account account = signIn(*client, "k" + std::to_string(index));
          std::lock_guard lock(mutex);
          tracked.push_back({account, "", {}});
          mine = tracked.size() - 1;
          ++signIns;
        }
        std::string record;
        Account account;
        {
          std::lock_guard lock(mutex);
          account = tracked[mine].account;
          record = recordFor(account.id, ++seq, random);
          tracked[mine].unconfirmed.push_back(record);
        }
        Json reply = client->call("usersave.php", {{"USERID", account.id}, {"SAVEDATA", record}, {"SECRET", account.secret}});
        if (reply["RESULT"] == 0) {
          std::lock_guard lock(mutex);
          tracked[mine].acknowledged = record;
          tracked[mine].unconfirmed.clear();
          ++acknowledged;
        }
      } catch (const std::exception&) {
        // The server is down: try again on a new connection shortly.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        client = std::make_unique<Client>(port);
      }
    }
  };

  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) clients.emplace_back(clientLoop, i);
  std::mt19937 random(12345);
  for (int kill = 0; kill < kKills; ++kill) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 250)(random)));
    const int status = server.kill(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the server had ended before the kill: " << server.log();
    server.restartOnSamePort();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  stop = true;
  for (std::thread& t : clients) t.join();

  // A polite stop ends cleanly; everything is read back through a server started once more.
  const int stopped = server.kill(SIGTERM);
  EXPECT_TRUE(WIFEXITED(stopped) && WEXITSTATUS(stopped) == 0) << server.log();
  server.restartOnSamePort();
  Client reader(port);
  int checked = 0;
  for (const Tracked& t : tracked) {
    Json loaded = reader.call("userload.php", {{"USERID", t.account.id}, {"SECRET", t.account.secret}});
    if (t.acknowledged.empty()) {
      // Acknowledged sign-in, no acknowledged save: the account must still be known.
      EXPECT_NE(loaded["RESULT"], 3) << t.account.id << " lost its sign-in";
      continue;
    }
    ASSERT_EQ(loaded["RESULT"], 0) << t.account.id << ": " << loaded.dump();
    const std::string stored = loaded["SAVEDATA"];
    const bool isAcknowledged = stored == t.acknowledged;
    const bool isLater = std::find(t.unconfirmed.begin(), t.unconfirmed.end(), stored) != t.unconfirmed.end();
    EXPECT_TRUE(isAcknowledged || isLater) << t.account.id << " holds neither its acknowledged record nor a later one";
    ++checked;
  }
  std::cout << "kills: " << kKills << ", acknowledged saves: " << acknowledged << ", acknowledged sign-ins: " << signIns
            << ", accounts checked byte for byte: " << checked << '\n';
  EXPECT_GT(acknowledged, kKills) << "too few saves got through to show anything";
}

}  // namespace
}  // namespace server_test
