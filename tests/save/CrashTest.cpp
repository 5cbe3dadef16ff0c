// A game killed while saving: a child process saves in a loop and is killed at random moments;
// every time, the store afterwards holds a complete record, the last one committed or the next.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <thread>

#include "SaveTestSupport.h"
#include "platform/prefs/SqlitePreferences.h"
#include "support/TempDir.h"
#include "util/VelText.h"

using save_test::SaveFixture;

namespace {

constexpr int kKills = 200;
constexpr auto kTimeBudget = std::chrono::seconds(8);  // stop early on a slow disk
constexpr const char* kKeyMaterial = "crash-test-key";

class Crash : public SaveFixture {
 protected:
  void openStore() {
    std::string error;
    platform::setPreferences(platform::SqlitePreferences::open(file_, kKeyMaterial, error));
    ASSERT_TRUE(error.empty()) << error;
  }
  // Saves records numbered from `next` on, telling the parent each number once it is committed,
  // until killed. Never returns.
  [[noreturn]] void saveForever(std::int64_t next, int reportFd) {
    openStore();
    GameData& game = GameData::getInstance();
    for (;; ++next) {
      game.setGold(std::to_string(next));
      game.mf_StageScrollPosition = static_cast<float>(next);
      if (!game.save()) _exit(3);
      if (write(reportFd, &next, sizeof next) != static_cast<ssize_t>(sizeof next)) _exit(4);
    }
  }
  // The highest number the child reported, or `fallback` when it reported none.
  static std::int64_t lastReported(int readFd, std::int64_t fallback) {
    std::int64_t value = 0;
    while (read(readFd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) fallback = value;
    return fallback;
  }

  testing_support::TempDir folder_{"tintaro-crash"};
  std::string file_ = (folder_.path() / "prefs.sqlite").string();
};

TEST_F(Crash, KilledWhileSavingLeavesACompleteRecord) {
  openStore();
  GameData::getInstance().setGold("0");
  GameData::getInstance().mf_StageScrollPosition = 0.0F;
  ASSERT_TRUE(GameData::getInstance().save());
  std::int64_t committed = 0;  // a record the store is known to hold
  int kills = 0;
  int caughtMidSave = 0;       // kills after which the newest record was one the child never reported
  const auto start = std::chrono::steady_clock::now();
  for (; kills < kKills && std::chrono::steady_clock::now() - start < kTimeBudget; ++kills) {
    platform::setPreferences(nullptr);  // no store connection may cross the fork
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      saveForever(committed + 1, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(platform::randomRange(200, 8000)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;
    committed = lastReported(fds[0], committed);
    close(fds[0]);

    openStore();
    log_.clear();
    GameData& game = GameData::getInstance();
    ASSERT_TRUE(game.load()) << "kill " << kills;
    ASSERT_TRUE(log_.empty()) << "kill " << kills << ": " << log_.front();
    const std::int64_t loaded = std::stoll(game.getGold().get());
    ASSERT_TRUE(loaded == committed || loaded == committed + 1) << "kill " << kills << ": loaded " << loaded
                                                                << ", last committed " << committed;
    // One record, not parts of two: the scroll position was saved with the same number.
    ASSERT_FLOAT_EQ(game.mf_StageScrollPosition, static_cast<float>(loaded)) << "kill " << kills;
    const std::string stored = *VelText::Base64Decode(*platform::preferences().getString(GameData::kDataKey));
    ASSERT_EQ(stored, game.save_string()) << "kill " << kills;
    if (loaded != committed) ++caughtMidSave;
    committed = loaded;
  }
  std::cout << "[ crash    ] " << kills << " kills, " << caughtMidSave
            << " of them after a commit the child had not yet reported; last record " << committed << "\n";
  RecordProperty("kills", kills);
  EXPECT_GE(kills, 20) << "too few kills in the time budget to mean anything";
  EXPECT_GT(committed, 0) << "the child never committed a record";
}

}  // namespace
