// Text helpers shared by every screen: grouped and shortened numbers, clock times, character
// tests, Base64 and MD5 for the saved record and server messages, a repeating-key byte mask, and
// the Korean particle markers such as "(을)를" replaced by the form that fits the word before.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

// The two forms of one particle: `josa1` after a syllable with a final consonant, `josa2` otherwise.
struct JosaPair {
  std::string josa1;
  std::string josa2;
};

class VelText {
 public:
  // Replaces every particle marker in a text; one shared instance serves the whole game.
  class Josa {
   public:
    Josa();
    std::string Replace(const std::string& src) const;
    // Whether `c` is a Hangul syllable with a final consonant (any, or any but ㄹ).
    static bool HasJong(char32_t c);
    static bool HasJongExceptRieul(char32_t c);

   private:
    std::regex _josaRegex;
    std::map<std::string, JosaPair> _josaPatternPaird;
  };

  // Digits grouped by three with ",", no decimals: 1234567 -> "1,234,567".
  static std::string getIntToString(std::int32_t nValue);
  static std::string getIntToString(std::uint64_t nValue);
  // "," between groups of three digits of a digit string, counted from the right; a leading "-"
  // stays in front.
  static std::string getCommaNumber(const std::string& value);
  // Large numbers shortened with unit words (Korean) or letters (other languages): "1.2만", "1.2A".
  static std::string getUnitNumber(const std::string& value);
  static std::string getUnitNumber_Kor(const std::string& value);
  static std::string getUnitNumber_Eng(const std::string& value);
  // `value` cut to its leading unit of `unitlength` digits with `dot` decimals (truncated, not
  // rounded) and the unit's word. Shorter values, values past the last unit and text that is not
  // a digit string come back unchanged.
  static std::string getUnitNumber_Work(const std::string& value, const std::vector<std::string>& units,
                                        int unitlength, int dot);
  // A clock string from a time in hundredths of a second: "SS:HH" below 6100, else "MM:SS:HH".
  static std::string getTimeString(int nTime);
  // Non-overlapping occurrences of `find` in `src`; 0 for an empty `find`.
  static int FindCount(const std::string& src, const std::string& find);
  // True when every character is a Hangul syllable, an ASCII letter or a digit (true for "").
  static bool checkHangulEnglishNumeric(const std::string& value);
  // Standard Base64 with padding of the bytes of `src`.
  static std::string Base64Encode(const std::string& src);
  // The bytes a padded Base64 text stands for; nothing when `src` is not valid Base64.
  static std::optional<std::string> Base64Decode(const std::string& src);
  // MD5 of the bytes of `value` as 32 lowercase hexadecimal digits.
  static std::string getMD5(const std::string& value);
  // Repeating-key exclusive-or of the ASCII form of `data` (other characters become "?"), then
  // Base64. An empty key gives "" (there is nothing to mask with).
  static std::string myEncrypt(const std::string& data, const std::string& key);
  // The inverse of myEncrypt; "" for invalid Base64 or an empty key.
  static std::string myDescrypt(const std::string& data, const std::string& key);
  // Texts are UTF-8 throughout, so this returns `src` as it is.
  static std::string getUTF8(const std::string& src);
  static std::string ReplaceJosa(const std::string& src);

  // UTF-8 <-> code points. Bytes that do not form a valid sequence decode to U+FFFD each.
  static std::u32string toUtf32(std::string_view text);
  static std::string toUtf8(std::u32string_view text);

 private:
  static const Josa& josa();
};
