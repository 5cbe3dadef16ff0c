// Data tables: splitting, typed reads, data errors with their position, and data-folder files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "DataTestSupport.h"
#include "support/TempDir.h"
#include "data/DataLoader.h"
#include "platform/base/DataFolder.h"

namespace {

// Each reader test puts a table into the memory resources, opens it with DataLoader and takes the
// tokens off one cursor in order, so the sequence of get calls is the column layout under test. A
// failed read comes back empty and leaves a line in errors_. The damage test goes through
// StageManager instead and resets it after each change of the table, so that the next getInstance
// loads afresh. DataFolderFiles checks the static binary calls against a real scratch folder on
// disk.
TEST_F(DataTables, SplitsOnCaretOnly) {
  struct Case { const char* text; std::vector<std::string> tokens; };
  const Case cases[] = {
      {"0", {"0"}},
      {"a^^b", {"a", "", "b"}},
      {"a\nb^c", {"a\nb", "c"}},
      {"^", {"", ""}},
      {"", {""}},
      {"\xEF\xBB\xBF" "1^x", {"\xEF\xBB\xBF" "1", "x"}},  // a byte-order mark is not skipped
  };
  for (const Case& c : cases) {
    putTable("Data/t", c.text);
    DataLoader loader;
    ASSERT_TRUE(loader.open("Data/t")) << c.text;
    // Checked before any read, so the loop takes exactly the tokens there are: "a^^b" counts three
    // with an empty one in the middle, and an empty table still counts one empty token.
    ASSERT_EQ(loader.tokenCount(), c.tokens.size()) << c.text;
    for (const std::string& token : c.tokens) EXPECT_EQ(loader.getString(), token) << c.text;
  }
}

TEST_F(DataTables, TokensReadAsTheirColumnsAsk) {
  // White space around a number is ignored, so " 12\r\n" reads as 12, while text keeps its line
  // end. The two characters backslash and n become a line feed in getString; the lone backslash at
  // the very end stays as it is.
  putTable("Data/t", " 12\r\n^word\r\n^A\\nB^+7^-3^1^0^2^-1^\n 2.5 ^-0.125^9000000000^\\n\\");
  DataLoader loader;
  ASSERT_TRUE(loader.open("Data/t"));
  EXPECT_EQ(loader.getInt(), 12);
  EXPECT_EQ(loader.getString(), "word\r\n");
  EXPECT_EQ(loader.getString(), "A\nB");
  EXPECT_EQ(loader.getInt(), 7);
  EXPECT_EQ(loader.getInt(), -3);
  EXPECT_EQ(loader.getBool(), true);
  EXPECT_EQ(loader.getBool(), false);
  // The tokens 2 and -1 read as false without an error; of the four numbers here only 1 is true.
  EXPECT_EQ(loader.getBool(), false);
  EXPECT_EQ(loader.getBool(), false);
  EXPECT_EQ(loader.getFloat(), 2.5F);
  EXPECT_EQ(loader.getDouble(), -0.125);
  EXPECT_EQ(loader.getLong(), 9000000000LL);
  EXPECT_EQ(loader.getString(), "\n\\");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DataTables, BadTokensAreDataErrorsNamingTableAndPosition) {
  struct Case { const char* token; int reader; };  // reader: 0 int, 1 long, 2 float, 3 bool
  // The two long numbers lie one past the largest 32-bit and 64-bit values, and 1e99 is too large
  // for a float. A flag must at least be a number: "yes" is an error, where 2 would just be false.
  const Case cases[] = {
      {"abc", 0}, {"", 0}, {"12x", 0}, {"1 2", 0}, {"+-1", 0}, {"2147483648", 0}, {"1.5", 0},
      {"9223372036854775808", 1}, {"x1", 1}, {"nan", 2}, {"inf", 2}, {"1e99", 2}, {"yes", 3},
  };
  for (const Case& c : cases) {
    errors_.clear();
    // The good 1 in front moves the cursor on, so the bad token is number 1, counted from 0.
    putTable("Data/orvane_bad", std::string("1^") + c.token);
    DataLoader loader;
    ASSERT_TRUE(loader.open("Data/orvane_bad"));
    ASSERT_EQ(loader.getInt(), 1);
    bool read = true;
    switch (c.reader) {
      case 0: read = loader.getInt().has_value(); break;
      case 1: read = loader.getLong().has_value(); break;
      case 2: read = loader.getFloat().has_value(); break;
      default: read = loader.getBool().has_value(); break;
    }
    EXPECT_FALSE(read) << c.token;
    // A refused token is not consumed: the cursor still stands on it after the failed read.
    EXPECT_EQ(loader.position(), 1) << c.token;
    ASSERT_EQ(errors_.size(), 1U) << c.token;
    EXPECT_NE(errors_[0].find("Data/orvane_bad"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("token 1"), std::string::npos) << errors_[0];
  }

  errors_.clear();
  putTable("Data/orvane_short", "2^a");
  DataLoader loader;
  ASSERT_TRUE(loader.open("Data/orvane_short"));
  EXPECT_EQ(loader.getInt(), 2);
  EXPECT_EQ(loader.getString(), "a");
  // Both tokens are used up, so the cursor stands at 2, one past the last. Each further read fails
  // and logs a line of its own.
  EXPECT_FALSE(loader.getString());
  EXPECT_FALSE(loader.getInt());
  ASSERT_EQ(errors_.size(), 2U);
  EXPECT_NE(errors_[0].find("token 2"), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find("Data/orvane_short"), std::string::npos) << errors_[0];
}

TEST_F(DataTables, OpenOfAMissingTableKeepsTheReader) {
  putTable("Data/t", "1^x");
  DataLoader loader;
  EXPECT_FALSE(loader.open("Data/none"));
  EXPECT_FALSE(loader.isOpen());
  ASSERT_TRUE(loader.open("Data/t"));
  EXPECT_EQ(loader.getInt(), 1);
  EXPECT_FALSE(loader.open("Data/none"));
  EXPECT_EQ(loader.getString(), "x") << "the open table and its cursor stay";
  loader.close();
  EXPECT_FALSE(loader.isOpen());
  // Closing drops the table but not the position: it stays at 2 after the two tokens read.
  EXPECT_EQ(loader.position(), 2);
  EXPECT_FALSE(loader.getString());
  EXPECT_EQ(errors_.size(), 1U) << "only the read after close is an error";
}

// Randomly damaged stage tables must load whole or leave the catalogue empty; never crash.
TEST_F(DataTables, DamagedTablesLoadWholeOrNotAtAll) {
  putStages(3, {0, 2});
  const std::string good = *platform::loadText("Data/orvane_stage");
  // The fixed seed gives the same random sequence in each run, so a failing round can be repeated
  // with the same standard library.
  std::mt19937 random(7);
  const std::string alphabet = "0123456789^ -+\\n\r\nab.";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> where(0, good.size() - 1);
  std::uniform_int_distribution<int> edits(1, 3);
  int loaded = 0;
  int refused = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string text = good;
    for (int e = edits(random); e > 0; --e) {
      // The positions are drawn for the undamaged length, and erasing makes the text shorter, so
      // the remainder brings them back inside. At most three characters go, so the text never
      // becomes empty here.
      const std::size_t at = where(random) % text.size();
      // The round fixes one kind of damage for all its edits, which gives 500 rounds each of
      // overwriting, erasing and inserting.
      switch (round % 3) {
        case 0: text[at] = alphabet[pick(random)]; break;
        case 1: text.erase(at, 1); break;
        default: text.insert(at, 1, alphabet[pick(random)]); break;
      }
    }
    putTable("Data/orvane_stage", text);
    StageManager::resetForTests();
    errors_.clear();
    StageManager& stages = StageManager::getInstance();
    if (stages.getStageAllCount() == 0) {
      ++refused;
      ASSERT_EQ(stages.getStageCount(), 0) << text;
    } else {
      ++loaded;
      ASSERT_TRUE(errors_.empty()) << text;
      // An edit can change a row's open flag, so the count of open stages need not stay at two; it
      // can only be bounded.
      ASSERT_LE(stages.getStageCount(), stages.getStageAllCount()) << text;
    }
    ASSERT_EQ(stages.getClearStageCount(), 0);
  }
  // If the edits all loaded or were all refused, the loop would have tested just one of its two
  // branches.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

class DataFolderFiles : public DataTables {
 protected:
  void SetUp() override {
    DataTables::SetUp();
    previousFolder_ = platform::dataFolder();
    scratch_ = std::make_unique<testing_support::TempDir>("tintaro-data-loader");
    folder_ = scratch_->path() / "data";
    ASSERT_TRUE(platform::setDataFolder(folder_.string()));
  }
  void TearDown() override {
    // The former folder comes back before the scratch folder is released, so the data folder
    // setting does not outlive the directory it names.
    platform::setDataFolder(previousFolder_);
    scratch_.reset();
    DataTables::TearDown();
  }
  // The data folder lies inside a scratch folder, so a test can put files beside it.
  std::unique_ptr<testing_support::TempDir> scratch_;
  std::filesystem::path folder_;
  std::string previousFolder_;
};

TEST_F(DataFolderFiles, SaveReplacesTheWholeFile) {
  EXPECT_FALSE(DataLoader::BinaryExist("dump.bin"));
  EXPECT_FALSE(DataLoader::BinaryLoad("dump.bin"));
  // The first content is longer than the second: a save that wrote over the old bytes without
  // cutting the file would leave 100 bytes instead of 10.
  ASSERT_TRUE(DataLoader::BinarySave("dump.bin", platform::Bytes(100, 0xAB)));
  const platform::Bytes ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_TRUE(DataLoader::BinarySave("dump.bin", ten));
  EXPECT_TRUE(DataLoader::BinaryExist("dump.bin"));
  EXPECT_EQ(std::filesystem::file_size(folder_ / "dump.bin"), 10U);
  EXPECT_EQ(DataLoader::BinaryLoad("dump.bin"), ten);
  // An empty file loads as a present but empty value, unlike the missing file above, which gives
  // no value.
  ASSERT_TRUE(DataLoader::BinarySave("empty.bin", {}));
  EXPECT_EQ(DataLoader::BinaryLoad("empty.bin"), platform::Bytes{});
  // Only the saved files remain: no temporary left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 2);
}

TEST_F(DataFolderFiles, NamesOutsideTheFolderAreRefused) {
  std::ofstream(folder_.parent_path() / "tintaro-outside.bin") << "keep";
  // The third name enters "a", cancels it with the first "..", and leaves the folder with the
  // second; the last name is an absolute path.
  for (const std::string& name : std::vector<std::string>{"", "../tintaro-outside.bin", "a/../../tintaro-outside.bin",
                                 (folder_.parent_path() / "tintaro-outside.bin").string()}) {
    errors_.clear();
    EXPECT_FALSE(DataLoader::BinarySave(name, {1, 2})) << name;
    EXPECT_FALSE(DataLoader::BinaryExist(name)) << name;
    EXPECT_FALSE(DataLoader::BinaryLoad(name)) << name;
    EXPECT_FALSE(errors_.empty()) << name;
  }
  std::ifstream outside(folder_.parent_path() / "tintaro-outside.bin");
  std::string text;
  outside >> text;
  EXPECT_EQ(text, "keep");
  std::filesystem::remove(folder_.parent_path() / "tintaro-outside.bin");

  errors_.clear();
  // This name stays inside the data folder, but its subfolder does not exist: the save fails with
  // one error line.
  EXPECT_FALSE(DataLoader::BinarySave("no-such-folder/x.bin", {1}));
  EXPECT_EQ(errors_.size(), 1U);
}

}  // namespace
