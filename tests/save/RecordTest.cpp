// The saved record: its exact text, save and load through the preferences store, records that are
// partial, of another build or refused, the record readers, the review rule and gold.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "util/VelText.h"

using save_test::SaveFixture;

namespace {

// Each test works on the one GameData singleton together with the stage list and the three
// collection managers, then reads the outcome from save_string() or from single fields. Comparing
// save_string() before and after a step shows at once whether anything the record holds has moved.
// Parsing rules are tested through load_string() alone, while storage tests go through save() and
// load() and the preferences store. Where a test must tell a restored or defaulted value from an
// untouched one, changeEverything() runs first.
class Record : public SaveFixture {
 protected:
  static GameData& data() { return GameData::getInstance(); }
  // Gives a missing key and a value that does not decode different marker texts, so a failed
  // comparison shows which of the two happened.
  static std::string stored(const char* key) {
    const auto value = platform::preferences().getString(key);
    return value ? VelText::Base64Decode(*value).value_or("<not base64>") : "<none>";
  }
  // Everything the record holds set away from its default.
  static void changeEverything() {
    GameData& game = data();
    game.mbln_BGM = false;
    game.mbln_Effect = false;
    game.mbln_Evaluation = true;
    // Larger than a signed 64-bit integer can hold, so gold that passed through one on its way
    // would not come back the same.
    game.setGold("12345678901234567890");
    game.mf_StageScrollPosition = 412.25F;
    game.mbln_TutorialComplete = true;
    game.mbln_TutorialBGM = true;
    game.mbln_TutorialBackground = true;
    game.mbln_TutorialBackgroundClear = true;
    game.mbln_TutorialShop = true;
    // Has to precede the check() calls: the four clears made here are what meets the track's need
    // of three.
    completeStages(4);
    music().check();  // opens the track needing 3 clears, marked new
    music().getItem(0)->mbln_Selected = false;
    backgrounds().check();
    // A missing key leaves new flags as they are, so PartialRecordPutsMissingKeysToDefaults can
    // expect 0 for this item only while its flag is off.
    backgrounds().getItem(1)->mbln_New = false;
    clears().getItem(1)->setOpen();
  }
};

class SmallRecord : public Record {
 protected:
  // The constructor runs before SetUp(), so the count is in place when the fixture prepares the
  // game. Three stages keep the STAGES text short enough to spell out.
  SmallRecord() { stageCount_ = 3; }
};

TEST_F(SmallRecord, FreshGameTextHasEveryKeyInOrder) {
  // A collection's text is its item count, then three flags for each item, the last of them the
  // new flag: "2|1|1|0|0|0|0" is two items, with only the first one's leading two flags set.
  EXPECT_EQ(data().save_string(),
            "{\"BGM\":1,\"EFFECT\":1,\"EVAL\":0,\"GOLD\":\"0\",\"STAGEPOS\":-1000000000.0,"
            "\"STAGES\":\"3|0|0|1|0|2|0|3|0|2|1|2|2|2\",\"SHOP\":\"1|2\","
            "\"BGMMANAGER\":\"4|1|1|0|1|1|0|0|0|0|0|0|0\",\"BACKGROUNDMANAGER\":\"3|1|1|0|0|0|0|0|0|0\","
            "\"CLEARBACKGROUND\":\"2|1|1|0|0|0|0\",\"TUTORIAL\":0,\"TUTORIALBGM\":0,\"TUTORIALBACKGROUND\":0,"
            "\"TUTORIALBACKGROUNDCLEAR\":0,\"TUTORIALSHOP\":0}");
  EXPECT_EQ(data().mstr_DefaultString, data().save_string());
}

TEST_F(Record, ScrollPositionIsWrittenAsWidenedFloat) {
  // The float is widened to double and written with the digits that double needs, so 0.1F gives
  // 0.10000000149011612. Whole numbers keep their ".0", and the closing comma in each text stops a
  // longer number from matching by its first digits.
  const struct {
    float position;
    const char* text;
  } cases[] = {{3.0F, "\"STAGEPOS\":3.0,"}, {-0.5F, "\"STAGEPOS\":-0.5,"}, {0.1F, "\"STAGEPOS\":0.10000000149011612,"},
               {0.0F, "\"STAGEPOS\":0.0,"}};
  for (const auto& c : cases) {
    data().mf_StageScrollPosition = c.position;
    EXPECT_NE(data().save_string().find(c.text), std::string::npos) << c.text;
  }
}

TEST_F(Record, SaveThenLoadRestoresEveryFieldAndCatalogue) {
  changeEverything();
  const std::string before = data().save_string();
  // If the changes had no effect, the round trip below would pass without proving anything.
  ASSERT_NE(before, data().mstr_DefaultString);
  ASSERT_TRUE(data().save());
  EXPECT_EQ(stored(GameData::kDataKey), before);

  // Without this reset, a load() that did nothing would still leave the expected values in place.
  // Unlike a missing key, restore_Default() also clears the new flags.
  data().restore_Default();
  ASSERT_EQ(data().save_string(), data().mstr_DefaultString);
  EXPECT_TRUE(data().load());
  EXPECT_EQ(data().save_string(), before);
  EXPECT_FALSE(data().mbln_BGM);
  EXPECT_FALSE(data().mbln_Effect);
  EXPECT_TRUE(data().mbln_Evaluation);
  EXPECT_EQ(data().getGold().get(), "12345678901234567890");
  EXPECT_FLOAT_EQ(data().mf_StageScrollPosition, 412.25F);
  EXPECT_TRUE(data().mbln_TutorialShop);
  EXPECT_EQ(StageManager::getInstance().getClearStageCount(), 4);
  EXPECT_TRUE(music().getItem(2)->mbln_Open && music().getItem(2)->mbln_New);
  EXPECT_FALSE(music().getItem(0)->mbln_Selected);
  EXPECT_TRUE(clears().getItem(1)->mbln_Open);
}

TEST_F(Record, LoadWithoutStoredRecordGivesFreshGame) {
  changeEverything();
  data().mf_SaveTimer = 3.0F;
  EXPECT_FALSE(data().load());
  // Stage progress too: the fresh record carries the fresh stage list.
  EXPECT_EQ(data().save_string(), data().mstr_DefaultString);
  // The save timer is not part of the record, so falling back to a fresh game leaves it running.
  EXPECT_FLOAT_EQ(data().mf_SaveTimer, 3.0F);
  // With no previous record to turn to, an empty value also ends in a fresh game.
  platform::preferences().setString(GameData::kDataKey, "");
  EXPECT_FALSE(data().load());
}

TEST_F(Record, PartialRecordPutsMissingKeysToDefaults) {
  changeEverything();
  ASSERT_TRUE(data().load_string("{\"BGM\":0}"));
  EXPECT_FALSE(data().mbln_BGM);
  EXPECT_TRUE(data().mbln_Effect);
  EXPECT_FALSE(data().mbln_Evaluation);
  EXPECT_EQ(data().getGold().get(), "0");
  EXPECT_FLOAT_EQ(data().mf_StageScrollPosition, GameData::kNoScrollPosition);
  EXPECT_FALSE(data().mbln_TutorialComplete);
  EXPECT_EQ(StageManager::getInstance().getClearStageCount(), 4);  // untouched
  EXPECT_EQ(music().getSaveString(), "4|1|1|0|1|1|0|0|0|1|0|0|0");  // defaults; the new flag stays
  EXPECT_EQ(backgrounds().getSaveString(), "3|1|1|0|0|0|0|0|0|0");
  EXPECT_EQ(clears().getSaveString(), "2|1|1|0|0|0|1");
}

TEST_F(Record, NonObjectJsonReadsAsEveryKeyMissing) {
  for (const char* text : {"[1,2,3]", "7", "\"BGM\"", "null"}) {
    // Repeated for each text, because the one before has already put the fields back to their
    // defaults.
    changeEverything();
    EXPECT_TRUE(data().load_string(text)) << text;
    EXPECT_TRUE(data().mbln_BGM) << text;
    EXPECT_EQ(data().getGold().get(), "0") << text;
    EXPECT_EQ(StageManager::getInstance().getClearStageCount(), 4) << text;
    EXPECT_EQ(backgrounds().getItem(2)->mbln_Open, false) << text;
  }
}

TEST_F(Record, RefusedRecordsChangeNothing) {
  // The wrong values include near misses: 4294967296 is 2^32, which cut down to 32 bits would
  // become 0 and pass for false.
  const struct {
    const char* record;
    const char* logPart;
  } cases[] = {
      {"{\"BGM\":true}", "\"BGM\" is true"},
      {"{\"EFFECT\":\"1\"}", "\"EFFECT\" is \"1\""},
      {"{\"EVAL\":1.5}", "\"EVAL\" is 1.5"},
      {"{\"TUTORIAL\":4294967296}", "\"TUTORIAL\" is 4294967296"},
      {"{\"GOLD\":\"12a\"}", "\"GOLD\""},
      {"{\"STAGEPOS\":\"up\"}", "\"STAGEPOS\""},
      {"{\"BGMMANAGER\":3}", "\"BGMMANAGER\""},
      {"{\"BGM\":0,", "not valid JSON"},
      {"BGM=0", "not valid JSON"},
  };
  // Set once for all cases, since a refused record must leave it alone. Being away from the
  // defaults, it would also reveal a refusal that reset the game.
  changeEverything();
  const std::string before = data().save_string();
  for (const auto& c : cases) {
    log_.clear();
    EXPECT_FALSE(data().load_string(c.record)) << c.record;
    EXPECT_EQ(data().save_string(), before) << c.record;
    EXPECT_TRUE(logged(c.logPart)) << c.record;
  }
  // Empty text is refused as well, but without a log line; the clear removes what the last case
  // logged.
  log_.clear();
  EXPECT_FALSE(data().load_string(""));
  EXPECT_EQ(data().save_string(), before);
  EXPECT_TRUE(log_.empty());
}

TEST_F(Record, AcceptedValueForms) {
  // Any non-zero integer is true; gold may come as a JSON integer; STAGEPOS as an integer.
  ASSERT_TRUE(data().load_string("{\"BGM\":-3,\"EFFECT\":0,\"GOLD\":250,\"STAGEPOS\":-7}"));
  EXPECT_TRUE(data().mbln_BGM);
  EXPECT_FALSE(data().mbln_Effect);
  EXPECT_EQ(data().getGold().get(), "250");
  EXPECT_FLOAT_EQ(data().mf_StageScrollPosition, -7.0F);
}

TEST_F(Record, CollectionsFromAnotherBuildApplyAsFarAsTheyGo) {
  // Five saved items on a four-track table: the fifth is read and dropped.
  ASSERT_TRUE(data().load_string("{\"BGMMANAGER\":\"5|1|0|0|1|1|1|1|1|1|1|1|0|1|1|1\","
                                 "\"BACKGROUNDMANAGER\":\"1|1|0|1\"}"));
  // The count is written from the table, not from the record: 4, then the first twelve of the
  // fifteen saved flags.
  EXPECT_EQ(music().getSaveString(), "4|1|0|0|1|1|1|1|1|1|1|1|0");
  // One saved item on a three-item table: the others keep their defaults.
  EXPECT_EQ(backgrounds().getSaveString(), "3|1|0|1|0|0|0|0|0|0");
}

TEST_F(Record, ReadersConvertTextOrFallBack) {
  const GameData::Json record = GameData::Json::parse(
      R"({"i":"42","n":-17,"big":"9000000000","u":18446744073709551615,"f":"2.5","x":1.5,"b":"0","t":true})");
  const GameData::Json notObject = GameData::Json::parse("[1]");
  // The fallbacks passed in, such as 5 and 9, differ from the stored values, so a result shows
  // whether it was read or defaulted.
  EXPECT_EQ(GameData::JsonGetInt(&record, "i"), 42);
  EXPECT_EQ(GameData::JsonGetInt(&record, "n", 5), -17);
  EXPECT_EQ(GameData::JsonGetInt(&record, "big", 5), 5);  // beyond 32 bits
  EXPECT_EQ(GameData::JsonGetInt(&record, "x", 5), 5);    // not an integer
  EXPECT_EQ(GameData::JsonGetInt(&record, "missing"), 0);
  EXPECT_EQ(GameData::JsonGetInt(&notObject, "i", 9), 9);
  EXPECT_EQ(GameData::JsonGetInt(nullptr, "i", 9), 9);
  EXPECT_EQ(GameData::JsonGetLong(&record, "big", 0), 9000000000LL);
  EXPECT_EQ(GameData::JsonGetULong(&record, "u"), 18446744073709551615ULL);
  // -17 does not wrap round to a huge unsigned number; the default 0 comes back.
  EXPECT_EQ(GameData::JsonGetULong(&record, "n"), 0U);
  EXPECT_FLOAT_EQ(GameData::JsonGetFloat(&record, "f", 0.0F), 2.5F);
  EXPECT_FLOAT_EQ(GameData::JsonGetFloat(&record, "x", 0.0F), 1.5F);
  EXPECT_FALSE(GameData::JsonGetBool(&record, "b", true));
  EXPECT_TRUE(GameData::JsonGetBool(&record, "n", false));
  EXPECT_TRUE(GameData::JsonGetBool(&record, "t", true));   // a JSON boolean is no integer:
  EXPECT_FALSE(GameData::JsonGetBool(&record, "t", false)); // the default comes back
  EXPECT_EQ(GameData::JsonGetString(&record, "n", ""), "-17");
  EXPECT_EQ(GameData::JsonGetString(&record, "missing", "d"), "d");
}

TEST_F(Record, ReviewPromptOnlyAtThreeSixOrNine) {
  for (int clears = 1; clears <= 10; ++clears) {
    // Each count needs a new game and an empty store: the answer remembered at 3 clears would
    // otherwise silence 6 and 9 and still be found in the stored record.
    platform::Engine::reset();
    resetSingletons();
    platform::setPreferences(nullptr);
    makeManagers();
    completeStages(clears);
    const bool expected = clears == 3 || clears == 6 || clears == 9;
    // This call does the work the next checks look at: when it fires, it sets mbln_Evaluation and
    // saves.
    EXPECT_EQ(data().checkReviewPageShow(), expected) << clears;
    EXPECT_EQ(data().mbln_Evaluation, expected) << clears;
    // Firing saves the remembered answer at once; every later check stays quiet.
    EXPECT_EQ(stored(GameData::kDataKey).find("\"EVAL\":1") != std::string::npos, expected) << clears;
    EXPECT_FALSE(expected && data().checkReviewPageShow()) << clears;
  }
}

TEST_F(Record, GoldArithmeticAndDisplay) {
  EXPECT_TRUE(data().setGold("1234567"));
  EXPECT_EQ(data().getGoldString(), "1,234,567");
  EXPECT_FALSE(data().setGold("12x"));
  EXPECT_EQ(data().getGold().get(), "1234567");
  SVBigInt price;
  price.set("1234568");
  // The price is one more than the gold held. Adding it gives 2469135, and spending it twice
  // leaves 1234567 and then -1.
  EXPECT_FALSE(data().checkGold(price));
  data().addGold(price);
  EXPECT_TRUE(data().checkGold(price));
  data().spendGold(price);
  data().spendGold(price);  // no floor: callers test first
  EXPECT_EQ(data().getGold().get(), "-1");
}

TEST_F(Record, TimerSavesWhenItRunsOut) {
  // Two updates leave half a step and the third takes the timer past zero. The half keeps float
  // rounding from deciding which update saves.
  data().mf_SaveTimer = 2.5F * platform::Time::kFixedDeltaTime;
  data().update();
  data().update();
  EXPECT_FALSE(platform::preferences().hasKey(GameData::kDataKey));
  data().update();
  EXPECT_TRUE(platform::preferences().hasKey(GameData::kDataKey));
  EXPECT_FLOAT_EQ(data().mf_SaveTimer, GameData::kSaveInterval);
}

}  // namespace
