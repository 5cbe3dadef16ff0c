// The preferences store: odd keys and values round trip in both providers; the SQLite file
// refuses edited values, writes all-or-nothing, survives its writer being killed, and names the
// file when it cannot be opened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferences.h"
#include "support/TempDir.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

const std::string kKey = "test key material";

// A fresh folder per test and a log that keeps the error lines.
class PrefsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = (folder_ / "prefs.sqlite").string();
  }
  void TearDown() override {
  }

  std::unique_ptr<platform::SqlitePreferences> openStore(const std::string& key = kKey) {
    std::string error;
    auto store = platform::SqlitePreferences::open(file_, key, error);
    EXPECT_TRUE(store) << error;
    return store;
  }

  // Runs SQL on the file behind the store's back, as an outside editor would.
  void editFile(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }

  bool loggedAbout(const std::string& text) const {
    for (const auto& line : errors_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  testing_support::TempDir scratch_{"tintaro-prefs"};
  const fs::path folder_ = scratch_.path();
  std::string file_;
  testing_support::LogCapture errorLog_;  // the errors logged during the test
  std::vector<std::string>& errors_ = errorLog_.lines;
};

const std::vector<std::pair<std::string, std::string>>& oddEntries() {
  static const std::vector<std::pair<std::string, std::string>> entries{
      {"DATA", "eyJCR00iOjF9"},
      {"it's \"quoted\"; DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
      {"한글 키 🎨", "값 ✓"},
      {"", "the empty key"},
      {"empty value", ""},
      {std::string("nul\0inside", 10), std::string("\0\xFF\xFE", 3)},
      {std::string(5000, 'k'), std::string(1 << 20, 'v')},
  };
  return entries;
}

void expectRoundTrip(platform::Preferences& store) {
  for (const auto& [key, value] : oddEntries()) ASSERT_TRUE(store.setString(key, value)) << key.substr(0, 40);
  for (const auto& [key, value] : oddEntries()) {
    EXPECT_TRUE(store.hasKey(key)) << key.substr(0, 40);
    EXPECT_EQ(store.getString(key), value) << key.substr(0, 40);
  }
  EXPECT_FALSE(store.hasKey("missing"));
  EXPECT_EQ(store.getString("missing"), std::nullopt);
  EXPECT_FALSE(store.hasKey("nul")) << "a key is not cut at a NUL byte";

  ASSERT_TRUE(store.setStrings({{"DATA", "first"}, {"OTHER", "x"}, {"DATA", "second"}}));
  EXPECT_EQ(store.getString("DATA"), "second");
  EXPECT_EQ(store.getString("OTHER"), "x");
  EXPECT_TRUE(store.setStrings({}));

  EXPECT_TRUE(store.deleteKey("DATA"));
  EXPECT_FALSE(store.hasKey("DATA"));
  EXPECT_TRUE(store.deleteKey("never there"));
  EXPECT_EQ(store.getString("OTHER"), "x");
}

TEST_F(PrefsFolder, OddKeysAndValuesRoundTripInBothProviders) {
  platform::MemoryPreferences memory;
  expectRoundTrip(memory);
  auto sqlite = openStore();
  ASSERT_TRUE(sqlite);
  expectRoundTrip(*sqlite);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsFolder, EditedOrMovedValuesReadAsMissing) {
  {
    auto store = openStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setStrings({{"DATA", "gold=0"}, {"TUTORIAL", "1"}, {"BGM", "1"}, {"KEEP", "kept"}}));
  }
  // A changed value, a value and tag copied onto another key, and a deleted tag.
  editFile("UPDATE prefs SET value = CAST('gold=999' AS BLOB) WHERE key = CAST('DATA' AS BLOB)");
  editFile("UPDATE prefs SET (value, tag) = (SELECT value, tag FROM prefs WHERE key = CAST('BGM' AS BLOB)) "
           "WHERE key = CAST('TUTORIAL' AS BLOB)");
  editFile("UPDATE prefs SET tag = X'' WHERE key = CAST('BGM' AS BLOB)");

  auto store = openStore();
  ASSERT_TRUE(store);
  for (const std::string key : {"DATA", "TUTORIAL", "BGM"}) {
    errors_.clear();
    EXPECT_FALSE(store->hasKey(key)) << key;
    EXPECT_EQ(store->getString(key), std::nullopt) << key;
    EXPECT_TRUE(loggedAbout("'" + key + "'")) << key;
  }
  EXPECT_EQ(store->getString("KEEP"), "kept");

  // Other key material trusts nothing written with this one.
  auto stranger = openStore("other key material");
  ASSERT_TRUE(stranger);
  EXPECT_EQ(stranger->getString("KEEP"), std::nullopt);

  // Writing again makes the key readable.
  ASSERT_TRUE(store->setString("DATA", "gold=1"));
  EXPECT_EQ(store->getString("DATA"), "gold=1");
}

TEST_F(PrefsFolder, FailedWriteLeavesEveryOldValue) {
  {
    auto store = openStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setStrings({{"A", "old a"}, {"B", "old b"}}));
  }
  // The file refuses one key, so a write that includes it fails half way through.
  editFile("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = CAST('BAD' AS BLOB) "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto store = openStore();
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->setStrings({{"A", "new a"}, {"C", "new c"}, {"BAD", "x"}, {"B", "new b"}}));
  EXPECT_TRUE(loggedAbout("'BAD'"));
  EXPECT_EQ(store->getString("A"), "old a");
  EXPECT_EQ(store->getString("B"), "old b");
  EXPECT_FALSE(store->hasKey("C"));
  EXPECT_FALSE(store->setString("BAD", "y"));

  // The store is still usable afterwards.
  EXPECT_TRUE(store->setStrings({{"A", "new a"}, {"B", "new b"}}));
  EXPECT_EQ(store->getString("A"), "new a");
}

// Writing what the store holds already touches neither the file nor its copy; a changed value, a
// value whose tag was damaged and a missing copy are written as before.
TEST_F(PrefsFolder, UnchangedWritesAreSkippedOthersWritten) {
  const std::string copy = (folder_ / "copy.sqlite").string();
  // The copy is replaced by a new file on every write, so its inode tells whether one happened.
  auto copyInode = [&copy] {
    struct stat info {};
    return ::stat(copy.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
  };
  {
    auto store = openStore();
    ASSERT_TRUE(store);
    store->keepCopyIn(copy);
    ASSERT_TRUE(store->setStrings({{"DATA", "record"}, {"PREV", "older"}}));
    const ino_t first = copyInode();
    ASSERT_NE(first, ino_t{0});
    EXPECT_TRUE(store->setStrings({{"DATA", "record"}, {"PREV", "older"}}));
    EXPECT_EQ(copyInode(), first);
    EXPECT_TRUE(store->setStrings({{"DATA", "record"}, {"PREV", "newer"}}));
    EXPECT_NE(copyInode(), first);
    EXPECT_EQ(store->getString("PREV"), "newer");
    fs::remove(copy);
    EXPECT_TRUE(store->setString("DATA", "record"));
    EXPECT_NE(copyInode(), ino_t{0});
  }
  // The same text under a damaged tag is written again, which mends the tag.
  editFile("UPDATE prefs SET tag = zeroblob(32) WHERE key = CAST('DATA' AS BLOB)");
  auto store = openStore();
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->hasKey("DATA"));
  EXPECT_TRUE(store->setString("DATA", "record"));
  EXPECT_EQ(store->getString("DATA"), "record");
}

// Runs `body` in a child process that ends without any clean-up of this process.
pid_t runChild(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  return child;
}

TEST_F(PrefsFolder, ValuesWrittenByAnotherProcessPersist) {
  const std::string file = file_;
  const pid_t child = runChild([file] {
    std::string error;
    auto store = platform::SqlitePreferences::open(file, kKey, error);
    if (!store || !store->setString("DATA", "from the child") || !store->setString("BGM", "0")) _exit(1);
    // _exit: the connection is never closed, as after a crash right after the write returned.
    _exit(0);
  });
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  auto store = openStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getString("DATA"), "from the child");
  EXPECT_EQ(store->getString("BGM"), "0");
}

TEST_F(PrefsFolder, KillingTheWriterLeavesAWholeWrite) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const std::string file = file_;
  const pid_t child = runChild([file, &ready] {
    std::string error;
    auto store = platform::SqlitePreferences::open(file, kKey, error);
    if (!store) _exit(1);
    // Both keys always carry the same counter; a torn write would show two different ones.
    for (int i = 0;; ++i) {
      const std::string value = std::to_string(i) + std::string(4000, '.');
      if (!store->setStrings({{"FIRST", value}, {"SECOND", value}})) _exit(2);
      if (i == 0 && write(ready[1], "x", 1) != 1) _exit(3);
    }
  });
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
  close(ready[0]);
  close(ready[1]);

  auto store = openStore();
  ASSERT_TRUE(store);
  const auto first = store->getString("FIRST");
  const auto second = store->getString("SECOND");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first, second);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsFolder, OpenFailuresNameTheFile) {
  const std::string notADatabase = (folder_ / "garbage.sqlite").string();
  std::ofstream(notADatabase) << std::string(4096, 'g');
  const std::string otherLayout = (folder_ / "other.sqlite").string();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(otherLayout.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  struct Case {
    std::string path;
    std::string key;
  };
  const std::vector<Case> cases{
      {(folder_ / "no such folder" / "prefs.sqlite").string(), kKey},
      {folder_.string(), kKey},  // a folder, not a file
      {notADatabase, kKey},
      {otherLayout, kKey},
      {file_, ""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(platform::SqlitePreferences::open(c.path, c.key, error), nullptr) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
}

TEST(PreferencesAccessor, SwapsStoresAndNeverLeavesNone) {
  auto mine = std::make_unique<platform::MemoryPreferences>();
  platform::MemoryPreferences* raw = mine.get();
  auto previous = platform::setPreferences(std::move(mine));
  ASSERT_TRUE(previous);
  EXPECT_EQ(&platform::preferences(), raw);
  platform::preferences().setString("DATA", "x");
  EXPECT_EQ(raw->getString("DATA"), "x");

  auto back = platform::setPreferences(nullptr);
  EXPECT_EQ(back.get(), raw);
  EXPECT_FALSE(platform::preferences().hasKey("DATA"));
  platform::setPreferences(std::move(previous));
}

}  // namespace
