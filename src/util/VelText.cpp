// Text helpers: number formats, clock strings, character tests, Base64/MD5 and the byte mask (the
// engine's base kit), particle replacement.
#include "util/VelText.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/base/Crypto.h"
#include "util/VelLocal.h"

namespace {

// Converts and formats texts without keeping state, apart from one shared Josa object. Grouping
// and shortening work on digit strings, so they also take values wider than 64 bits. Code that
// needs characters rather than bytes decodes through toUtf32(): the input test, the ASCII
// reduction before masking and the particle choice all rely on it. Particle replacement finds the
// markers with a regular expression and picks a form by the final consonant of the character in
// front.
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kSyllableFirst = 0xAC00;
constexpr char32_t kSyllableLast = 0xD7A3;   // last composed syllable
constexpr char32_t kHangulBlockLast = 0xD7AF;  // end of the syllables block, as the input test counts it

// Markers in the order the pattern tries them.
const std::array<std::pair<const char*, JosaPair>, 8> kMarkers{{
    {"(이)가", {"이", "가"}},
    {"(와)과", {"과", "와"}},
    {"(을)를", {"을", "를"}},
    {"(은)는", {"은", "는"}},
    {"(아)야", {"아", "야"}},
    {"(이)여", {"이여", "여"}},
    {"(으)로", {"으로", "로"}},
    {"(이)라", {"이라", "라"}},
}};

// Must stay spelled exactly like its entry in kMarkers, because Replace() compares the matched
// text with it to apply the ㄹ exception.
const char* const kDirectionMarker = "(으)로";

// Each word stands for four more digits than the one before: the first is 10^4, the second 10^8.
// The order is therefore the meaning, and getUnitNumber_Work() returns longer values unshortened.
const std::vector<std::string> kKoreanUnits{"만", "억", "조", "경", "해", "자", "양", "구", "간",
                                            "정", "재", "극", "향하사", "아승기", "나유타", "불가사의", "무량대수"};
const std::vector<std::string> kLetterUnits{"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                            "J", "K", "L", "M", "N", "O", "P", "Q"};

bool isDigits(std::string_view text) {
  // Refusing the empty text matters to getUnitNumber_Work(): "" and a lone "-" come back
  // unchanged, and its unit count cannot drop below zero.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Splits off a leading minus sign so the digit rules work on the magnitude.
std::pair<std::string, std::string> splitSign(const std::string& value) {
  if (!value.empty() && value[0] == '-') return {"-", value.substr(1)};
  return {"", value};
}

// Each code point as one ASCII byte; anything outside ASCII becomes '?'.
std::string toAsciiBytes(const std::string& text) {
  std::string out;
  // Works per code point, not per byte, so "가A" becomes "?A" although the syllable takes three
  // bytes.
  for (char32_t c : VelText::toUtf32(text)) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// The code point that ends just before byte `end` of a UTF-8 text.
char32_t codePointBefore(const std::string& text, std::size_t end) {
  std::size_t start = end;
  // Step back over at most three continuation bytes to the lead byte.
  while (start > 0 && end - start < 4) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) break;
  }
  std::u32string decoded = VelText::toUtf32(std::string_view(text).substr(start, end - start));
  // Anything but exactly one decoded character, such as stray continuation bytes, counts as
  // U+FFFD, which has no final consonant.
  return decoded.size() == 1 ? decoded[0] : kReplacement;
}

}  // namespace

// ---- UTF-8 ----

std::u32string VelText::toUtf32(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;  // smallest code point the sequence length may carry (no overlong forms)
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
      least = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The last byte of the sequence must lie inside the text; this check comes first so that the
    // loop never reads past the end.
    bool valid = i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        // Each continuation byte adds six bits: EA B0 80 starts as 0xA, becomes 0x2B0 and ends as
        // 0xAC00, the syllable 가.
        cp = (cp << 6) | (next & 0x3F);
      }
    }
    if (!valid || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      // Skips one byte rather than the whole sequence, so a valid character right after a damaged
      // lead byte is still decoded. EA B0 at the end of a text gives two replacements.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string VelText::toUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so they are written as
    // U+FFFD; toUtf32() refuses the same ranges.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// ---- numbers and times ----

std::string VelText::getIntToString(std::int32_t nValue) {
  // Widening before the negation keeps the smallest 32-bit value valid, since its magnitude does
  // not fit in 32 bits.
  if (nValue < 0) return "-" + getCommaNumber(std::to_string(-static_cast<std::int64_t>(nValue)));
  return getCommaNumber(std::to_string(nValue));
}

std::string VelText::getIntToString(std::uint64_t nValue) { return getCommaNumber(std::to_string(nValue)); }

std::string VelText::getCommaNumber(const std::string& value) {
  auto [sign, digits] = splitSign(value);
  std::size_t length = digits.size();
  if (length <= 2) return value;
  // The leftmost group takes the remainder: "1234567" has a first group of 1 digit and gives
  // "1,234,567". For "123" the remainder is 0, and the pos > 0 test below prevents a leading
  // comma.
  std::size_t first = length % 3;
  std::string out = sign + digits.substr(0, first);
  for (std::size_t pos = first; pos < length; pos += 3) {
    if (pos > 0) out += ',';
    out += digits.substr(pos, 3);
  }
  return out;
}

std::string VelText::getUnitNumber(const std::string& value) {
  return VelLocal::getLanguage() == "Korean" ? getUnitNumber_Kor(value) : getUnitNumber_Eng(value);
}

std::string VelText::getUnitNumber_Kor(const std::string& value) { return getUnitNumber_Work(value, kKoreanUnits, 4, 1); }

std::string VelText::getUnitNumber_Eng(const std::string& value) { return getUnitNumber_Work(value, kLetterUnits, 4, 1); }

std::string VelText::getUnitNumber_Work(const std::string& value, const std::vector<std::string>& units,
                                        int unitlength, int dot) {
  auto [sign, digits] = splitSign(value);
  if (!isDigits(digits) || unitlength < 1 || dot < 0 || dot > 6) return value;
  const auto unitDigits = static_cast<std::size_t>(unitlength);
  const std::size_t rest = digits.size() % unitDigits;
  std::size_t unit = digits.size() / unitDigits;
  // A full leading group belongs to the lower unit: with groups of four, 8 digits are 4 digits of
  // the first unit, not 0 of the second.
  if (rest == 0) --unit;
  // Past the last unit word there is no honest short form; the value stays as it is.
  if (unit < 1 || unit > units.size()) return value;

  // Takes the digits before the unit plus the decimals. For "12345" with groups of four and one
  // decimal, lead is 2, the number read is 12 and the result is 1.2 with the first unit. Later
  // digits are dropped, not rounded.
  const std::size_t lead = (rest == 0 ? unitDigits : rest) + static_cast<std::size_t>(dot);
  // Possible when more decimals are asked for than digits remain, as with 5 digits, groups of four
  // and 5 decimals.
  if (lead > digits.size()) return value;
  long long leading = 0;
  std::from_chars(digits.data(), digits.data() + lead, leading);
  double scale = 1.0;
  for (int k = 0; k < dot; ++k) scale *= 10.0;
  const auto shown = static_cast<float>(static_cast<double>(leading) / scale);

  std::array<char, 32> buffer{};
  // to_chars without a format gives the shortest text that reads back as the same float.
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), shown);
  if (error != std::errc()) return value;
  // The shortest form carries no trailing zeros, so "10000" with letters gives "1A", not "1.0A".
  return sign + std::string(buffer.data(), end) + units[unit - 1];
}

std::string VelText::getTimeString(int nTime) {
  std::array<char, 48> buffer{};
  if (nTime < 6100) {
    std::snprintf(buffer.data(), buffer.size(), "%02d:%02d", nTime / 100, nTime % 100);
  } else {
    const int minutes = nTime / 6000;
    // The middle field is the whole seconds less the full minutes: 12345 gives 2 minutes, 123 -
    // 120 = 3 seconds and 45 hundredths, "02:03:45".
    std::snprintf(buffer.data(), buffer.size(), "%02d:%02d:%02d", minutes, nTime / 100 - 60 * minutes, nTime % 100);
  }
  return buffer.data();
}

// ---- text tests ----

int VelText::FindCount(const std::string& src, const std::string& find) {
  // An empty search text would match without moving the position forward, and the loop below would
  // never end.
  if (find.empty()) return 0;
  int count = 0;
  for (std::size_t pos = src.find(find); pos != std::string::npos; pos = src.find(find, pos + find.size())) ++count;
  return count;
}

bool VelText::checkHangulEnglishNumeric(const std::string& value) {
  for (char32_t c : toUtf32(value)) {
    // The range runs to the end of the block, a little past the last syllable HasJong() accepts.
    // Single consonants or vowels such as "ㄱ" lie outside it and fail, as do spaces and U+FFFD
    // from damaged bytes.
    const bool hangul = c >= kSyllableFirst && c <= kHangulBlockLast;
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!hangul && !letter && !digit) return false;
  }
  return true;
}

// ---- Base64, MD5, byte mask ----

std::string VelText::Base64Encode(const std::string& src) { return platform::base64Encode(src); }

std::optional<std::string> VelText::Base64Decode(const std::string& src) { return platform::base64Decode(src); }

std::string VelText::getMD5(const std::string& value) { return platform::md5Hex(value); }

std::string VelText::myEncrypt(const std::string& data, const std::string& key) {
  if (key.empty()) return "";
  return Base64Encode(platform::maskBytes(toAsciiBytes(data), toAsciiBytes(key)));
}

std::string VelText::myDescrypt(const std::string& data, const std::string& key) {
  if (key.empty()) return "";
  std::optional<std::string> decoded = Base64Decode(data);
  // Damaged input and an empty original text both give "", so a caller cannot tell them apart from
  // the result.
  if (!decoded) return "";
  // Masking ASCII with ASCII stays below 0x80, so toAsciiBytes() leaves the decoded bytes of a
  // myEncrypt() result as they are and the same mask undoes itself. Characters that myEncrypt()
  // turned into "?" stay "?".
  return platform::maskBytes(toAsciiBytes(*decoded), toAsciiBytes(key));
}

std::string VelText::getUTF8(const std::string& src) { return src; }

// ---- particles ----

VelText::Josa::Josa() {
  std::string pattern;
  for (const auto& [marker, pair] : kMarkers) {
    std::string escaped;
    for (char c : std::string(marker)) {
      // Unescaped parentheses would form a capture group, and the pattern would then look for the
      // marker without them.
      if (c == '(' || c == ')') escaped += '\\';
      escaped += c;
    }
    if (!pattern.empty()) pattern += '|';
    pattern += escaped;
    _josaPatternPaird.emplace(marker, pair);
  }
  _josaRegex = std::regex(pattern);
}

bool VelText::Josa::HasJong(char32_t c) {
  // Composed syllables come in runs of 28, one per final consonant, with the first having none. 가
  // is offset 0 and has no final; 각 is offset 1 and has one.
  return c >= kSyllableFirst && c <= kSyllableLast && (c - kSyllableFirst) % 28 != 0;
}

bool VelText::Josa::HasJongExceptRieul(char32_t c) {
  // Final consonant index 8 is ㄹ.
  return HasJong(c) && (c - kSyllableFirst) % 28 != 8;
}

std::string VelText::Josa::Replace(const std::string& src) const {
  std::string out;
  std::size_t copied = 0;
  // Matching runs on UTF-8 bytes, so positions and marker sizes are byte counts. The text between
  // markers is copied unchanged, and the character before a marker is read from src, not from the
  // output built so far.
  for (auto it = std::sregex_iterator(src.begin(), src.end(), _josaRegex); it != std::sregex_iterator(); ++it) {
    const auto position = static_cast<std::size_t>(it->position());
    const std::string marker = it->str();
    const JosaPair& pair = _josaPatternPaird.at(marker);
    out.append(src, copied, position - copied);
    // A marker at the very start has no character to judge by and takes the first form.
    bool useFirst = true;
    if (position > 0) {
      const char32_t before = codePointBefore(src, position);
      // "책(으)로" becomes "책으로", while "물(으)로" becomes "물로" because its final is ㄹ. A Latin letter
      // or digit counts as having no final consonant and gets the second form.
      useFirst = marker == kDirectionMarker ? HasJongExceptRieul(before) : HasJong(before);
    }
    out += useFirst ? pair.josa1 : pair.josa2;
    copied = position + marker.size();
  }
  out.append(src, copied, std::string::npos);
  return out;
}

const VelText::Josa& VelText::josa() {
  // Built on the first call and then reused, so the pattern is compiled once. That call must come
  // after kMarkers is initialised, because the constructor reads it.
  static const Josa shared;
  return shared;
}

std::string VelText::ReplaceJosa(const std::string& src) { return josa().Replace(src); }
