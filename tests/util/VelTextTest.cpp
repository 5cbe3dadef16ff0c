// Text helpers: number and clock formats, character tests, Base64/MD5 vectors, byte mask, particles.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "util/VelText.h"

namespace {

// Checks the text helpers against tables of inputs and expected outputs, most of them printing the
// input when a check fails. TextCase is the input and output pair that several tests share; tests
// that expect a number or a flag use their own pair or struct. The tests keep no common state, so
// a row can be added to one table without touching the others.
struct TextCase {
  std::string input;
  std::string expected;
};

// A leading minus is not counted as a digit: "-1234" becomes "-1,234", while "-12" stays as it is.
TEST(VelText, CommaNumberGroupsFromTheRight) {
  const std::vector<TextCase> cases{
      {"", ""}, {"1", "1"}, {"12", "12"}, {"123", "123"}, {"1234", "1,234"}, {"123456", "123,456"},
      {"1234567", "1,234,567"}, {"-1234", "-1,234"}, {"-12", "-12"},
  };
  for (const auto& c : cases) EXPECT_EQ(VelText::getCommaNumber(c.input), c.expected) << c.input;
}

TEST(VelText, IntToStringGroupsEveryWidth) {
  EXPECT_EQ(VelText::getIntToString(std::int32_t{0}), "0");
  EXPECT_EQ(VelText::getIntToString(std::int32_t{999}), "999");
  EXPECT_EQ(VelText::getIntToString(std::int32_t{1234567}), "1,234,567");
  EXPECT_EQ(VelText::getIntToString(std::int32_t{-1234}), "-1,234");
  // The smallest 32-bit value has no positive counterpart in its own type, so formatting that
  // negates the number first would overflow here.
  EXPECT_EQ(VelText::getIntToString(std::numeric_limits<std::int32_t>::min()), "-2,147,483,648");
  EXPECT_EQ(VelText::getIntToString(std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615");
}

// Each unit word stands for four more digits, and what lies below it is cut, not rounded: 99999 is
// 9.9999 units and gives 9.9. A decimal of zero is dropped, so 10000 gives 1 and not 1.0. Text
// that is no number comes back unchanged.
TEST(VelText, UnitNumberKeepsOneTruncatedDecimal) {
  const std::vector<TextCase> korean{
      {"", ""},           {"7", "7"},           {"1234", "1234"},         {"10000", "1만"},
      {"12345", "1.2만"}, {"99999", "9.9만"},   {"123456", "12.3만"},     {"1234567", "123.4만"},
      {"12340000", "1234만"}, {"123456789", "1.2억"}, {"1000000000000", "1조"}, {"-12345", "-1.2만"},
      {"12a45", "12a45"},
      // The 17th word covers 69 to 72 digits; 73 digits have no word and stay as they are.
      {"1" + std::string(68, '0'), "1무량대수"},
      {"1" + std::string(72, '0'), "1" + std::string(72, '0')},
  };
  for (const auto& c : korean) EXPECT_EQ(VelText::getUnitNumber_Kor(c.input), c.expected) << c.input;

  // The letters use the same steps of four digits. A one followed by 68 zeros has 68 / 4 = 17
  // groups below it, which selects the 17th letter, Q.
  const std::vector<TextCase> letters{
      {"1234", "1234"}, {"12345", "1.2A"}, {"123456789", "1.2B"}, {"99999999", "9999.9A"}, {"1" + std::string(68, '0'), "1Q"},
  };
  for (const auto& c : letters) EXPECT_EQ(VelText::getUnitNumber_Eng(c.input), c.expected) << c.input;

  // Other unit lengths and decimals follow the same rule.
  EXPECT_EQ(VelText::getUnitNumber_Work("123456", {"K", "M"}, 3, 2), "123.45K");
  // Two groups of three digits follow the leading 1, so the second unit is used; with zero
  // decimals the point goes too.
  EXPECT_EQ(VelText::getUnitNumber_Work("1234567", {"K", "M"}, 3, 0), "1M");
}

// The last two digits are hundredths and the rest is split by sixty: 12345 is 123 and 45, and 123
// is 2 * 60 + 3, giving 02:03:45. The two-field form lasts through 6099, so its first field can
// reach 60.
TEST(VelText, TimeStringSwitchesToMinutesAt6100) {
  const std::vector<std::pair<int, std::string>> cases{
      {0, "00:00"},       {5, "00:05"},       {1234, "12:34"},   {6050, "60:50"},
      {6099, "60:99"},    {6100, "01:01:00"}, {12345, "02:03:45"}, {360000, "60:00:00"},
  };
  for (const auto& [time, expected] : cases) EXPECT_EQ(VelText::getTimeString(time), expected) << time;
}

// Matches do not overlap: "aaa" holds "aa" once, because the search goes on after the match. An
// empty search text counts as 0 rather than matching everywhere.
TEST(VelText, FindCountSkipsPastEachMatch) {
  struct Case {
    std::string src, find;
    int expected;
  };
  const std::vector<Case> cases{
      {"aaaa", "aa", 2}, {"aaa", "aa", 1}, {"abcabc", "bc", 2}, {"abc", "", 0}, {"", "a", 0},
      {"가나가나가", "가", 3}, {"a|b|c", "|", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(VelText::FindCount(c.src, c.find), c.expected) << c.src << " / " << c.find;
}

// Only ASCII letters, digits and the Hangul syllables block pass; a single jamo such as ㄱ lies
// outside that block. Empty text passes as well, so a caller that needs at least one character
// must test for that itself.
TEST(VelText, HangulEnglishNumericTest) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"", true},          {"abcXYZ019", true}, {"가힣", true},  {"플레이어1", true}, {"\xED\x9E\xAF", true},  // U+D7AF
      {"a b", false},      {"a_b", false},      {"ㄱ", false},   {"é", false},        {"가!", false},
      {"\xED\x9E\xB0", false},  // U+D7B0, past the syllables block
      {"\xFF", false},     // not UTF-8
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(VelText::checkHangulEnglishNumeric(text), expected) << text;
}

// Padding depends on the length modulo three: one byte left over gives "==", two give "=", none
// gives no padding. The case with a zero byte passes its length explicitly, since a plain literal
// would end at that byte.
TEST(VelText, Base64MatchesTheStandardVectors) {
  const std::vector<TextCase> vectors{
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {"한글", "7ZWc6riA"}, {std::string("\0\xFF", 2), "AP8="},
  };
  for (const auto& v : vectors) {
    EXPECT_EQ(VelText::Base64Encode(v.input), v.expected) << v.input;
    EXPECT_EQ(VelText::Base64Decode(v.expected), v.input) << v.expected;
  }
}

// Decoding is strict: the length must be a multiple of four, "=" may stand only at the end and at
// most twice, and spaces, line breaks and the URL alphabet's "-" and "_" are refused.
TEST(VelText, Base64DecodeRefusesWhatIsNotBase64) {
  for (const std::string bad : {"Zm9", "Zm=v", "Zg=A", "Z===", "====", "Zm9v!A==", "Zm9 v", " Zm9v", "Zm9v\n", "Zm9v-_=="}) {
    EXPECT_FALSE(VelText::Base64Decode(bad).has_value()) << '"' << bad << '"';
  }
}

// The 62-character text no longer fits in one 64-byte block together with the padding and length,
// and the 80-character text alone exceeds a block, so both exercise processing of more than one
// block.
TEST(VelText, Md5MatchesTheReferenceSuite) {
  const std::vector<TextCase> suite{
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& v : suite) EXPECT_EQ(VelText::getMD5(v.input), v.expected) << v.input;
}

TEST(VelText, ByteMaskRoundTripsAsciiAndTurnsOtherCharactersIntoQuestionMarks) {
  // 'a','b','c' each exclusive-or 'k' give 0x0A 0x09 0x08.
  EXPECT_EQ(VelText::myEncrypt("abc", "k"), "CgkI");
  // One Hangul syllable is one '?' (0x3F), masked to 'T'.
  EXPECT_EQ(VelText::myEncrypt("가", "k"), "VA==");
  // The syllable was replaced before masking, so unmasking can only give back the question mark.
  EXPECT_EQ(VelText::myDescrypt("VA==", "k"), "?");

  const std::string message = R"({"uid":"1234","data":"x|y|z"})";
  // The keys are shorter and longer than the message, covering both a key that repeats and one
  // that is used only in part.
  for (const std::string key : {"k", "key", "a much longer key than the message itself, by far"}) {
    const std::string masked = VelText::myEncrypt(message, key);
    EXPECT_NE(masked, VelText::Base64Encode(message));
    EXPECT_EQ(VelText::myDescrypt(masked, key), message) << key;
  }
  // There is no separate failure result: an empty key and text that is not Base64 both come back
  // as an empty string.
  EXPECT_EQ(VelText::myEncrypt("abc", ""), "");
  EXPECT_EQ(VelText::myDescrypt("CgkI", ""), "");
  EXPECT_EQ(VelText::myDescrypt("not base64!", "k"), "");
}

// The form is chosen by the final consonant of the character before the marker: 책 has one and
// takes 을, 사과 has none and takes 를. For (으)로 a final ㄹ counts as none, hence 서울로. Letters, digits
// and spaces take the form without a consonant, while a marker at the start takes the other. A
// replaced marker counts for the next one: in 밥을(을)를 the new 을 ends in ㄹ, which gives 밥을을.
TEST(VelText, ParticlesFollowTheSyllableBefore) {
  const std::vector<TextCase> cases{
      {"책(을)를", "책을"},           {"사과(을)를", "사과를"},     {"집(으)로", "집으로"},
      {"서울(으)로", "서울로"},       {"학교(으)로", "학교로"},     {"선생님(와)과", "선생님과"},
      {"친구(와)과", "친구와"},       {"ABC(이)가", "ABC가"},       {"(이)가 먼저", "이 먼저"},
      {"물(이)가", "물이"},           {"별(은)는", "별은"},         {"철수(아)야", "철수야"},
      {"동생(아)야", "동생아"},       {"친구(이)여", "친구여"},     {"그대(이)라", "그대라"},
      {"사람(이)라", "사람이라"},     {"달(이)여", "달이여"},       {"3 (이)가", "3 가"},
      {"3(을)를", "3를"},
      {"고양이(와)과 강아지(을)를 봤다", "고양이와 강아지를 봤다"},
      {"(으)로", "으로"},             {"표시 없음", "표시 없음"},   {"", ""},
      {"밥(을)를(을)를", "밥을을"},
  };
  for (const auto& c : cases) EXPECT_EQ(VelText::ReplaceJosa(c.input), c.expected) << c.input;
}

// In Unicode the syllables start at U+AC00 and run through 28 finals each, the first being none. 갈
// is U+AC08, remainder 8, which is ㄹ. U+D7A4 lies just past the last syllable 힣 and must count as
// having no final.
TEST(VelText, FinalConsonantTests) {
  struct Case {
    char32_t c;
    bool jong, jongExceptRieul;
  };
  const std::vector<Case> cases{
      {U'가', false, false}, {U'각', true, true}, {U'갈', true, false}, {U'힣', true, true},
      {U'ㄱ', false, false}, {U'A', false, false}, {0xD7A4, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VelText::Josa::HasJong(c.c), c.jong) << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(VelText::Josa::HasJongExceptRieul(c.c), c.jongExceptRieul) << static_cast<std::uint32_t>(c.c);
  }
}

TEST(VelText, Utf8ConversionRoundTripsAndReplacesBrokenBytes) {
  const std::string text = "a가\xF0\x9F\x8E\xA8z";  // ASCII, a syllable, a four-byte emoji
  EXPECT_EQ(VelText::toUtf32(text), (std::u32string{U'a', U'가', 0x1F3A8, U'z'}));
  EXPECT_EQ(VelText::toUtf8(VelText::toUtf32(text)), text);
  // A cut sequence, a stray continuation byte and an overlong '/' each become U+FFFD.
  EXPECT_EQ(VelText::toUtf32("\xEA\xB0"), (std::u32string{0xFFFD, 0xFFFD}));
  // The literal is split because a hex escape takes every hex digit after it, and 'a' would be
  // read as part of the number.
  EXPECT_EQ(VelText::toUtf32("\x80" "a"), (std::u32string{0xFFFD, U'a'}));
  // An overlong pair gives one replacement for each byte, not one for the pair.
  EXPECT_EQ(VelText::toUtf32("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));
}

}  // namespace
