// The game started on a damaged store: for every kind of damage it runs, ends cleanly, and the
// progress saved before is either still the player's game or kept aside in the data folder,
// never silently replaced by a fresh game.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/PlayerStore.h"
#include "platform/prefs/SqlitePreferences.h"
#include "support/TempDir.h"
#include "util/VelText.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "damaged-store-test-key";
// Two generations: the current game holds 4242 gold, the one saved before it 4141.
const std::string kPrevious = R"({"GOLD":"4141","TUTORIAL":1})";
const std::string kCurrent = R"({"GOLD":"4242","TUTORIAL":1})";

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Files of `folder` whose name starts with `prefix`.
std::vector<fs::path> filesStarting(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

// The gold of the record stored under DATA in the folder's store, or "" when there is none.
std::string storedGold(const fs::path& folder, const std::string& key = kKey) {
  std::string error;
  const auto entries = platform::SqlitePreferences::readEntries((folder / "prefs.sqlite").string(), key, error);
  if (!entries) return "";
  for (const auto& [name, value] : *entries) {
    if (name != "DATA") continue;
    const std::string record = VelText::Base64Decode(value).value_or("");
    const auto at = record.find("\"GOLD\":\"");
    if (at == std::string::npos) return "";
    return record.substr(at + 8, record.find('"', at + 8) - at - 8);
  }
  return "";
}

struct Outcome {
  // Where the earlier progress is afterwards: the gold of the game's store, and whether the
  // damaged file or record must have been kept aside.
  std::string gold;
  bool storeAside = false;
  bool recordAside = false;
  const char* logPart;  // nullptr: the log has no complaint about the saved game
};

struct Case {
  const char* name;
  std::function<void(const fs::path& folder)> damage;
  Outcome expected;
  std::vector<std::string> extraArgs;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class DamagedStore : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    auto opened = platform::openPlayerStore(folder_.str(), kKey);
    ASSERT_TRUE(opened.keepsProgress);
    ASSERT_TRUE(opened.store->setStrings({{"DATA", VelText::Base64Encode(kPrevious)}}));
    ASSERT_TRUE(opened.store->setStrings(
        {{"DATA_PREV", VelText::Base64Encode(kPrevious)}, {"DATA", VelText::Base64Encode(kCurrent)}}));
  }

  // Runs the game headless on the folder; returns its exit status and keeps its log.
  int runGame(const std::vector<std::string>& extra) {
    std::string command = std::string(TINTARO_BINARY) + " --headless --frames 20 --screen 270x480 --data-dir '" +
                          folder_.str() + "' --prefs-key " + kKey;
    for (const std::string& arg : extra) command += " " + arg;
    command += " > '" + logFile_ + "' 2>&1";
    const int status = std::system(command.c_str());
    log_ = readFile(logFile_);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  testing_support::TempDir folder_{"tintaro-damaged"};
  testing_support::TempDir scratch_{"tintaro-damaged-log"};
  std::string logFile_ = (scratch_.path() / "game.log").string();
  std::string log_;
};

TEST_P(DamagedStore, GameRunsAndTheProgressIsKeptOrSetAside) {
  const Case& c = GetParam();
  c.damage(folder_.path());
  ASSERT_EQ(runGame(c.extraArgs), 0) << log_;
  if (c.expected.logPart != nullptr) {
    EXPECT_NE(log_.find(c.expected.logPart), std::string::npos) << log_;
  } else {
    EXPECT_EQ(log_.find("saved game:"), std::string::npos) << log_;
  }
  EXPECT_EQ(storedGold(folder_.path()), c.expected.gold) << log_;

  std::vector<fs::path> storesAside;
  for (const fs::path& file : filesStarting(folder_.path(), "prefs-damaged-")) {
    if (file.extension() == ".sqlite") storesAside.push_back(file);
  }
  EXPECT_EQ(storesAside.size(), c.expected.storeAside ? 1U : 0U) << log_;
  const auto recordsAside = filesStarting(folder_.path(), "record-damaged-");
  if (c.expected.recordAside) {
    // The damaged current game is kept byte for byte as it was stored.
    bool kept = false;
    for (const fs::path& file : recordsAside) {
      kept = kept || VelText::Base64Decode(readFile(file)).value_or("").find("\"GOLD\":\"4242\"") != std::string::npos;
    }
    EXPECT_TRUE(kept) << log_;
  } else {
    EXPECT_TRUE(recordsAside.empty()) << log_;
  }

  // The next run finds a sound store: no new damage, nothing more set aside, the progress stays.
  const std::string goldAfter = storedGold(folder_.path());
  ASSERT_EQ(runGame(c.extraArgs), 0) << log_;
  EXPECT_EQ(log_.find("saved game:"), std::string::npos) << log_;
  EXPECT_EQ(storedGold(folder_.path()), goldAfter);
  EXPECT_EQ(filesStarting(folder_.path(), "record-damaged-").size(), recordsAside.size());
}

void cutShort(const fs::path& folder) {
  const fs::path file = folder / "prefs.sqlite";
  fs::resize_file(file, fs::file_size(file) / 2);
}

void randomBytes(const fs::path& folder) {
  std::mt19937 random(15);
  std::string bytes(8192, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  writeFile(folder / "prefs.sqlite", bytes);
}

void foreignSchema(const fs::path& folder) {
  fs::remove(folder / "prefs.sqlite");
  runSql(folder / "prefs.sqlite", "CREATE TABLE users (id INTEGER, name TEXT); INSERT INTO users VALUES (1, 'x')");
}

// A link to a file outside the data folder: never followed, and the file it names left alone.
void linkOutside(const fs::path& folder) {
  const fs::path outside = folder.parent_path() / (folder.filename().string() + "-outside.sqlite");
  fs::rename(folder / "prefs.sqlite", outside);
  fs::create_symlink(outside, folder / "prefs.sqlite");
}

// The current record's value edited behind the game's back: its tag no longer matches.
void tagFails(const fs::path& folder) {
  runSql(folder / "prefs.sqlite", "UPDATE prefs SET tag = zeroblob(32) WHERE key = CAST('DATA' AS BLOB)");
}

// A record whose gold once made the reader throw (a leading zero read as octal).
void recordThrew(const fs::path& folder) {
  auto opened = platform::openPlayerStore(folder.string(), kKey);
  ASSERT_TRUE(opened.store->setString("DATA", VelText::Base64Encode(R"({"GOLD":"09","TUTORIAL":1})")));
}

const Case kCases[] = {
    {"CutShort", cutShort, {"4242", true, false, "is unusable"}, {}},
    {"RandomBytes", randomBytes, {"4242", true, false, "is unusable"}, {}},
    {"ForeignSchema", foreignSchema, {"4242", true, false, "of something else"}, {}},
    {"LinkOutsideTheFolder", linkOutside, {"4242", true, false, "outside the data folder"}, {}},
    // Another key makes every tag fail: the current game is set aside, a fresh game starts and is
    // saved under the new key.
    {"WrongKey", [](const fs::path&) {}, {"", false, true, "starting a fresh game"}, {"--prefs-key", "another-key"}},
    {"TagFails", tagFails, {"4141", false, true, "loading the previous record"}, {}},
    {"RecordThrew", recordThrew, {"9", false, false, nullptr}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// A data folder that cannot be written (a read-only file system): the game plays with what it
// could read, says that progress will not be kept, and leaves the store as it was.
TEST(DamagedStoreReadOnly, GameRunsAndSaysProgressIsNotKept) {
  testing_support::TempDir source("tintaro-readonly-src");
  testing_support::TempDir mountPoint("tintaro-readonly");
  {
    auto opened = platform::openPlayerStore(source.str(), kKey);
    ASSERT_TRUE(opened.store->setString("DATA", VelText::Base64Encode(kCurrent)));
  }
  // Permission bits stop an ordinary user; root needs a read-only mount.
  bool mounted = false;
  if (geteuid() == 0) {
    mounted = ::mount(source.str().c_str(), mountPoint.str().c_str(), nullptr, MS_BIND, nullptr) == 0 &&
              ::mount(nullptr, mountPoint.str().c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    if (!mounted) GTEST_SKIP() << "root without a read-only mount: the folder cannot be made read-only";
  } else {
    fs::permissions(source.path(), fs::perms::owner_read | fs::perms::owner_exec);
  }
  const fs::path folder = mounted ? mountPoint.path() : source.path();
  testing_support::TempDir scratch("tintaro-readonly-log");
  const std::string log = (scratch.path() / "game.log").string();
  const std::string command = std::string(TINTARO_BINARY) + " --headless --frames 20 --screen 270x480 --data-dir '" +
                              folder.string() + "' --prefs-key " + kKey + " > '" + log + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string text = readFile(log);
  if (mounted) {
    ::umount(mountPoint.str().c_str());
  } else {
    fs::permissions(source.path(), fs::perms::owner_all);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  EXPECT_NE(text.find("progress will not be kept"), std::string::npos) << text;
  EXPECT_EQ(storedGold(source.path()), "4242");
}

}  // namespace
