// Keeping the saved game safe: the record before the last one is kept alongside it, a damaged or
// tampered record gives way to it (with a log line), is set aside in a file before anything can
// write over it, and the player is told once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SaveTestSupport.h"
#include "platform/app/App.h"
#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/prefs/SqlitePreferences.h"
#include "support/TempDir.h"
#include "util/VelText.h"

using save_test::SaveFixture;

namespace {

class Generations : public SaveFixture {
 protected:
  static GameData& data() { return GameData::getInstance(); }
  // Saves a record whose gold is `gold` and returns its text.
  static std::string saveWithGold(const char* gold) {
    data().setGold(gold);
    EXPECT_TRUE(data().save());
    return data().save_string();
  }
  static std::string decoded(const char* key) {
    const auto value = platform::preferences().getString(key);
    return value ? VelText::Base64Decode(*value).value_or("") : "";
  }
};

TEST_F(Generations, EachSaveKeepsTheRecordItReplaces) {
  const std::string first = saveWithGold("100");
  EXPECT_FALSE(platform::preferences().hasKey(GameData::kPreviousDataKey));
  const std::string second = saveWithGold("200");
  EXPECT_EQ(decoded(GameData::kDataKey), second);
  EXPECT_EQ(decoded(GameData::kPreviousDataKey), first);
  saveWithGold("300");
  EXPECT_EQ(decoded(GameData::kPreviousDataKey), second);
}

TEST_F(Generations, NoSaveWithoutEveryCollectionManager) {
  saveWithGold("100");
  backgrounds().gameObject().destroy();
  platform::Engine::step(platform::Time::kFixedDeltaTime);
  data().setGold("200");
  EXPECT_FALSE(data().save());
  EXPECT_TRUE(logged("a collection manager is missing"));
  EXPECT_NE(decoded(GameData::kDataKey).find("\"BACKGROUNDMANAGER\":\"3|"), std::string::npos);
  EXPECT_NE(decoded(GameData::kDataKey).find("\"GOLD\":\"100\""), std::string::npos);
}

TEST_F(Generations, DamagedRecordLoadsThePreviousOne) {
  const std::string record = saveWithGold("200");
  const std::string cut = record.substr(0, record.size() / 2);
  const struct {
    const char* what;
    std::string stored;
    const char* logPart;
  } cases[] = {
      {"cut-short record", VelText::Base64Encode(cut), "not valid JSON"},
      {"cut-short Base64", VelText::Base64Encode(record).substr(0, 41), "not valid Base64"},
      {"empty value", "", "is empty"},
      {"wrong value type", VelText::Base64Encode("{\"BGM\":true}"), "\"BGM\" is true"},
  };
  for (const auto& c : cases) {
    platform::setPreferences(nullptr);
    saveWithGold("100");
    saveWithGold("200");
    platform::preferences().setString(GameData::kDataKey, c.stored);
    log_.clear();
    data().setGold("5");
    EXPECT_TRUE(data().load()) << c.what;
    EXPECT_EQ(data().getGold().get(), "100") << c.what;
    EXPECT_TRUE(logged(c.logPart)) << c.what;
    EXPECT_TRUE(logged("loading the previous record")) << c.what;
    // The damaged value is in a file of its own, exactly as it was stored, and the player hears of it.
    const auto aside = dataFiles("record-damaged-");
    ASSERT_EQ(aside.size(), 1U) << c.what;
    EXPECT_NE(aside[0].first.find("-DATA.txt"), std::string::npos) << aside[0].first;
    EXPECT_EQ(aside[0].second, c.stored) << c.what;
    EXPECT_TRUE(logged(aside[0].first)) << c.what;
    ASSERT_TRUE(GameData::hasNotice()) << c.what;
    EXPECT_NE(GameData::takeNotice().find(aside[0].first), std::string::npos) << c.what;
    EXPECT_FALSE(GameData::hasNotice()) << c.what;
    std::filesystem::remove(dataFolder_.path() / aside[0].first);

    // Saving after the fall-back keeps the good record as the previous one, not the damaged one.
    saveWithGold("150");
    EXPECT_NE(decoded(GameData::kPreviousDataKey).find("\"GOLD\":\"100\""), std::string::npos) << c.what;
  }
}

TEST_F(Generations, BothGenerationsDamagedGivesFreshGameAndSaysSo) {
  saveWithGold("100");
  saveWithGold("200");
  platform::preferences().setString(GameData::kDataKey, "###");
  platform::preferences().setString(GameData::kPreviousDataKey, VelText::Base64Encode("{\"GOLD\":"));
  EXPECT_FALSE(data().load());
  EXPECT_EQ(data().save_string(), data().mstr_DefaultString);
  EXPECT_TRUE(logged("starting a fresh game"));
  EXPECT_FALSE(logged("is it"));
  // Both are kept; the fresh game saved afterwards replaces neither file.
  saveWithGold("7");
  const auto aside = dataFiles("record-damaged-");
  ASSERT_EQ(aside.size(), 2U);
  const bool previousFirst = aside[0].first.find("-DATA_PREV.txt") != std::string::npos;
  const auto& current = aside[previousFirst ? 1 : 0];
  const auto& previous = aside[previousFirst ? 0 : 1];
  EXPECT_EQ(current.second, "###");
  EXPECT_EQ(previous.second, VelText::Base64Encode("{\"GOLD\":"));
  ASSERT_TRUE(GameData::hasNotice());
  EXPECT_EQ(GameData::takeNotice(), GameData::noticeText(GameData::kNoticeFresh, current.first));
}

TEST_F(Generations, DamagedRecordThatCannotBeSetAsideIsNeverWrittenOver) {
  saveWithGold("100");
  platform::preferences().setString(GameData::kDataKey, "###");
  std::filesystem::permissions(dataFolder_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (geteuid() == 0) platform::setDataFolder("/proc/self");  // root writes anywhere; /proc takes no files
  EXPECT_FALSE(data().load());
  EXPECT_TRUE(logged("cannot be set aside"));
  data().setGold("5");
  EXPECT_FALSE(data().save());
  EXPECT_EQ(*platform::preferences().getString(GameData::kDataKey), "###");
  ASSERT_TRUE(GameData::hasNotice());
  EXPECT_EQ(GameData::takeNotice(), GameData::noticeText(GameData::kNoticeNotKept));
  std::filesystem::permissions(dataFolder_.path(), std::filesystem::perms::owner_all);
}

TEST_F(Generations, LeadingZeroGoldLoads) {
  // "09" used to throw out of the big-integer parse and abort every start.
  platform::preferences().setString(GameData::kDataKey, VelText::Base64Encode("{\"GOLD\":\"09\",\"EVAL\":1}"));
  ASSERT_TRUE(data().load());
  EXPECT_EQ(data().getGold().get(), "9");
  EXPECT_TRUE(data().mbln_Evaluation);
  EXPECT_TRUE(dataFiles("record-damaged-").empty());
}

TEST_F(Generations, TamperedRecordInTheStoreFileLoadsThePreviousOne) {
  testing_support::TempDir folder("tintaro-save");
  const std::string file = (folder.path() / "prefs.sqlite").string();
  std::string error;
  platform::setPreferences(platform::SqlitePreferences::open(file, "player-key", error));
  ASSERT_TRUE(error.empty()) << error;
  saveWithGold("100");
  saveWithGold("200");
  // Someone edits the record outside the game: written without the game's key material, its
  // integrity tag no longer matches.
  platform::setPreferences(platform::SqlitePreferences::open(file, "someone-else", error));
  GameData::getInstance().setGold("999999");
  ASSERT_TRUE(platform::preferences().setString(GameData::kDataKey, VelText::Base64Encode(data().save_string())));

  platform::setPreferences(platform::SqlitePreferences::open(file, "player-key", error));
  log_.clear();
  EXPECT_TRUE(data().load());
  EXPECT_EQ(data().getGold().get(), "100");
  EXPECT_TRUE(logged("loading the previous record"));

  // The record set aside can be made the current game again on the player's word.
  const auto aside = dataFiles("record-damaged-");
  ASSERT_EQ(aside.size(), 1U);
  const std::string keptFile = (dataFolder_.path() / aside[0].first).string();
  ASSERT_TRUE(GameData::restoreRecord(keptFile, error)) << error;
  EXPECT_TRUE(data().load());
  EXPECT_EQ(data().getGold().get(), "999999");
  EXPECT_NE(decoded(GameData::kPreviousDataKey).find("\"GOLD\":\"100\""), std::string::npos);
}

TEST_F(Generations, RestoringRefusesFilesWithoutASoundRecord) {
  saveWithGold("100");
  const struct {
    const char* what;
    std::string content;
    const char* fragment;
  } cases[] = {
      {"garbled", "###", "no saved record"},
      {"cut short", VelText::Base64Encode("{\"GOLD\":\"1"), "no saved record"},
      {"wrong type", "{\"BGM\":true}", "\"BGM\" is true"},
  };
  for (const auto& c : cases) {
    const std::string file = (dataFolder_.path() / "kept.txt").string();
    std::ofstream(file, std::ios::binary) << c.content;
    std::string error;
    EXPECT_FALSE(GameData::restoreRecord(file, error)) << c.what;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(decoded(GameData::kDataKey).find("\"GOLD\":\"100\""), std::string::npos) << c.what;
  }
  std::string error;
  EXPECT_FALSE(GameData::restoreRecord((dataFolder_.path() / "none.txt").string(), error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST_F(Generations, SavedWhenTheApplicationStopsButOnlyAfterLoading) {
  saveWithGold("100");
  GameData::resetForTests();
  data().setGold("7");  // a fresh run that has not read the store yet
  platform::Application::notifySuspend();
  EXPECT_NE(decoded(GameData::kDataKey).find("\"GOLD\":\"100\""), std::string::npos);

  ASSERT_TRUE(data().load());
  data().setGold("250");
  platform::Application::notifySuspend();  // going to the background
  EXPECT_NE(decoded(GameData::kDataKey).find("\"GOLD\":\"250\""), std::string::npos);

  // The frame loop's end (window closed or quit) saves too.
  data().setGold("300");
  auto backend = platform::HeadlessBackend::create(32, 32);
  ASSERT_NE(backend, nullptr);
  platform::RunOptions options;
  options.frames = 2;
  options.fixedStep = platform::Time::kFixedDeltaTime;
  EXPECT_EQ(platform::App::run(*backend, options, {}), 0);
  EXPECT_NE(decoded(GameData::kDataKey).find("\"GOLD\":\"300\""), std::string::npos);
}

}  // namespace
