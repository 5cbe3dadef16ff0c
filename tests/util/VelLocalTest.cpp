// Localised texts: lookups without line feeds, the language switch and its refusals, and the
// shipped English table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Localization.h"
#include "platform/base/Log.h"
#include "platform/base/Resources.h"
#include "util/VelLocal.h"
#include "util/VelText.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"

namespace {

// Installs in-memory tables and an error-collecting log; puts Korean and the old provider back.
class VelLocalTest : public ::testing::Test {
 protected:
  // The keys are the Korean source texts themselves, so an empty Korean table is enough: a text
  // without an entry is shown as it is. No language is set here; the tests count on Korean being
  // current when they start.
  void SetUp() override {
    memory_->put("Localization/ko.json", std::string("{}"));
    memory_->put("Localization/en.json", std::string(R"({"확인":"OK","두 줄의 글":"Two lines","{0}개 완료":"{0} done"})"));
  }
  // The language outlives a single test. A test may have left ko.json missing or broken, and
  // setLanguage would then refuse Korean and leave English to the next test, so a valid table is
  // put back first.
  void TearDown() override {
    memory_->put("Localization/ko.json", std::string("{}"));
    platform::localization().setLanguage("Korean");
  }

  testing_support::ResourceSwap<> resources_;  // memory files for the test
  // Points at the provider in use without owning it. It must stay declared after resources_, which
  // it is initialised from.
  platform::MemoryResources* memory_ = &resources_.files();
  testing_support::LogCapture errorLog_;  // the errors logged during the test
  std::vector<std::string>& errors_ = errorLog_.lines;
};

TEST_F(VelLocalTest, EnglishTranslatesKeysWithoutLineFeeds) {
  EXPECT_EQ(VelLocal::getLanguage(), "Korean");
  EXPECT_EQ(VelLocal::get("확인"), "확인");

  ASSERT_TRUE(platform::localization().setLanguage("English"));
  EXPECT_EQ(VelLocal::getLanguage(), "English");
  // Only line feeds are taken out for the lookup, and spaces stay: the second source has a line
  // feed and a space between its words, and so meets the key with one space.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"확인", "OK"},
      {"두 줄의\n 글", "Two lines"},        // a wrapped source text meets its one-line key
      {"\n{0}개 완료\n", "{0} done"},
      {"없는\n글", "없는\n글"},              // untranslated: unchanged, line feeds kept
      {"", ""},
  };
  for (const auto& [source, shown] : cases) EXPECT_EQ(VelLocal::get(source), shown) << source;
  // translate reports a missing entry as nullopt, where get falls back to the source text. Neither
  // counts as an error, so the log stays empty.
  EXPECT_EQ(platform::localization().translate("없는 글"), std::nullopt);
  EXPECT_TRUE(errors_.empty());
}

// Both languages divide by 10,000, so 12345 is 1.2345 and shows as 1.2; only the unit sign
// changes. This differs from the short form of SVBigInt, where A stands for thousands.
TEST_F(VelLocalTest, UnitNumbersFollowTheLanguage) {
  EXPECT_EQ(VelText::getUnitNumber("12345"), "1.2만");
  ASSERT_TRUE(platform::localization().setLanguage("English"));
  EXPECT_EQ(VelText::getUnitNumber("12345"), "1.2A");
}

TEST_F(VelLocalTest, BadLanguageOrTableChangesNothingAndSaysWhy) {
  ASSERT_TRUE(platform::localization().setLanguage("English"));
  struct Case {
    std::string language;
    std::string koTable;  // what ko.json holds; "-" for no file
    std::string inMessage;
  };
  // In turn: an unknown language, no file, JSON cut short, a root that is not an object, and a
  // value that is not a string. That one bad value refuses the whole table, and the message then
  // has to name its key.
  const std::vector<Case> cases{
      {"Klingon", "{}", "Klingon"},
      {"Korean", "-", "Localization/ko.json"},
      {"Korean", "{\"a\":", "Localization/ko.json"},
      {"Korean", "[\"a\"]", "Localization/ko.json"},
      {"Korean", R"({"확인":"OK","취소":3})", "취소"},
  };
  for (const auto& c : cases) {
    // Each case gets a new provider without en.json, so English must go on from the table already
    // loaded.
    auto fresh = std::make_unique<platform::MemoryResources>();
    if (c.koTable != "-") fresh->put("Localization/ko.json", c.koTable);
    // The address is taken before the move empties fresh; TearDown later writes its valid Korean
    // table through this pointer.
    memory_ = fresh.get();
    platform::setResources(std::move(fresh));
    // Cleared for each case, so that the count of exactly one error below belongs to this refusal
    // alone.
    errors_.clear();

    EXPECT_FALSE(platform::localization().setLanguage(c.language)) << c.language << " " << c.koTable;
    EXPECT_EQ(VelLocal::getLanguage(), "English");
    EXPECT_EQ(VelLocal::get("확인"), "OK");
    ASSERT_EQ(errors_.size(), 1U) << c.koTable;
    EXPECT_NE(errors_[0].find(c.inMessage), std::string::npos) << errors_[0];
  }
}

// The shipped tables, straight from the source tree.
nlohmann::json readSourceJson(const std::string& path) {
  std::ifstream in(std::string(TINTARO_SOURCE_DIR) + "/" + path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Parsing does not throw here: a missing or malformed file gives a discarded value, which fails
  // the is_object checks of the callers.
  return nlohmann::json::parse(text, nullptr, false);
}

nlohmann::json readShippedTable(const std::string& code) { return readSourceJson("assets/Localization/" + code + ".json"); }

// Collects the distinct placeholders of a text, so word order and repeats do not matter when two
// texts are compared. A format part counts: {0} and {0:N0} are different entries.
std::set<std::string> placeholders(const std::string& text) {
  std::set<std::string> found;
  static const std::regex kPlaceholder(R"(\{[0-9]+(:[^}]*)?\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

TEST(ShippedLocalization, EnglishTableIsCompleteAndKeepsPlaceholders) {
  const nlohmann::json korean = readShippedTable("ko");
  ASSERT_TRUE(korean.is_object());
  const nlohmann::json english = readShippedTable("en");
  ASSERT_TRUE(english.is_object());
  // With an empty table the loop below would check nothing and the test would pass.
  ASSERT_FALSE(english.empty());
  for (const auto& [key, value] : english.items()) {
    ASSERT_TRUE(value.is_string()) << key;
    const std::string shown = value.get<std::string>();
    EXPECT_FALSE(shown.empty()) << key;
    EXPECT_EQ(key.find('\n'), std::string::npos) << "keys are looked up without line feeds: " << key;
    // A translation may move a placeholder but not drop, add or reformat one: "{0}개 완료" and "{0}
    // done" both give the set with {0}.
    EXPECT_EQ(placeholders(shown), placeholders(key)) << key;
    // An English text with Hangul left in it was not translated.
    for (char32_t c : VelText::toUtf32(shown)) EXPECT_FALSE(c >= 0xAC00 && c <= 0xD7A3) << key << " -> " << shown;
  }
}

TEST(ShippedLocalization, EveryContentNameHasAnEnglishName) {
  const nlohmann::json english = readShippedTable("en");
  const nlohmann::json catalogue = readSourceJson("content/catalogue.json");
  ASSERT_TRUE(catalogue.is_object());
  int names = 0;
  for (const char* group : {"packs", "music", "backdrops", "stage_backgrounds"}) {
    // This has to stop the test when a group is missing, because reading an absent key of a
    // constant JSON object is not allowed.
    ASSERT_TRUE(catalogue.contains(group)) << group;
    for (const auto& item : catalogue[group]) {
      const std::string name = item.value("name", "");
      EXPECT_TRUE(english.contains(name)) << group << ": " << name;
      ++names;
    }
  }
  // Guards against groups that are present but empty, which would leave no name to check.
  EXPECT_GT(names, 0);
}

TEST(ShippedLocalization, GameTextsReadInEnglish) {
  // This test has no fixture, so it keeps the provider it replaces and puts it back itself at the
  // end.
  auto previous = platform::setResources(std::make_unique<platform::FolderResources>(TINTARO_SOURCE_DIR "/assets"));
  ASSERT_TRUE(platform::localization().setLanguage("English"));
  for (const std::string source : {"확인", "취소", "오픈 조건 : 스테이지 {0}개 완료", "스테이지 그림을 불러올 수 없습니다."}) {
    EXPECT_TRUE(platform::localization().translate(source).has_value()) << source;
    EXPECT_NE(VelLocal::get(source), source);
  }
  EXPECT_EQ(VelLocal::get("동물 친구들"), "Animal Friends");
  // Korean is loaded while the shipped assets are still installed; once the previous provider is
  // back, its ko.json may not be there to read.
  ASSERT_TRUE(platform::localization().setLanguage("Korean"));
  EXPECT_EQ(VelLocal::get("확인"), "확인");
  platform::setResources(std::move(previous));
}

}  // namespace
