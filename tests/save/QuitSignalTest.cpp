// The headless game asked to stop by SIGTERM or SIGINT (timeout, Ctrl+C) ends cleanly and saves
// first, as when its window is closed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/app/App.h"
#include "platform/prefs/PlayerStore.h"
#include "platform/prefs/SqlitePreferences.h"
#include "support/TempDir.h"
#include "util/VelText.h"

namespace {

namespace App = platform::App;

// Whether process `pid` has a handler for `signal` (its caught-signals mask in /proc).
bool catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0) return ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1U) != 0;
  }
  return false;
}

TEST(QuitSignal, HeadlessGameSavesAndEndsOnTermAndInt) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    testing_support::TempDir folder("tintaro-signal");
    testing_support::TempDir shots("tintaro-signal-shots");
    {
      // A short record of earlier progress: the save at the end writes it out whole.
      auto opened = platform::openPlayerStore(folder.str(), "signal-test");
      ASSERT_TRUE(opened.store->setString("DATA", VelText::Base64Encode(R"({"GOLD":"4242","TUTORIAL":1})")));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      execl(TINTARO_BINARY, "tintaro", "--headless", "--frames", "1000000", "--screen", "90x160", "--data-dir",
            folder.str().c_str(), "--prefs-key", "signal-test", "--screenshot", shots.str().c_str(),
            "--screenshot-every", "1", static_cast<char*>(nullptr));
      _exit(127);
    }
    using Clock = std::chrono::steady_clock;
    // Signal once a few frames have run (the record is read in the first), by then the game
    // handles the signal; before that the signal would simply end the process.
    const auto started = Clock::now();
    const std::filesystem::path third = App::framePath(shots.str(), 2);
    while (!std::filesystem::exists(third) && Clock::now() - started < std::chrono::seconds(90)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(catches(child, signal)) << "the game never took the signal";
    kill(child, signal);

    int status = 0;
    pid_t ended = 0;
    const auto signalled = Clock::now();
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && Clock::now() - signalled < std::chrono::seconds(60)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "the game went on running after the signal";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::string error;
    const auto entries =
        platform::SqlitePreferences::readEntries((folder.path() / "prefs.sqlite").string(), "signal-test", error);
    ASSERT_TRUE(entries) << error;
    std::string record;
    for (const auto& [key, value] : *entries) {
      if (key == "DATA") record = VelText::Base64Decode(value).value_or("");
    }
    EXPECT_NE(record.find("\"TUTORIALSHOP\""), std::string::npos) << "no save before the end: " << record;
    EXPECT_NE(record.find("\"GOLD\":\"4242\""), std::string::npos) << record;
  }
}

}  // namespace
