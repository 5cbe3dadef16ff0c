// Big-integer cell: decimal parsing and the short display form.
#include "util/SecureValue.h"

#include <algorithm>
#include <cctype>

bool SVBigInt::set(const std::string& value) {
  const std::size_t digitsFrom = (!value.empty() && value.front() == '-') ? 1 : 0;
  const bool allDigits =
      value.size() > digitsFrom &&
      std::all_of(value.begin() + static_cast<std::ptrdiff_t>(digitsFrom), value.end(),
                  [](unsigned char c) { return std::isdigit(c) != 0; });
  if (!allDigits) return false;
  // The big-integer type reads a leading 0 as octal ("09" throws, "0777" is 511): give it the
  // digits without their leading zeros so every value is read as decimal.
  const std::size_t firstDigit = value.find_first_not_of('0', digitsFrom);
  if (firstDigit == std::string::npos) {
    m_Value = 0;
    return true;
  }
  boost::multiprecision::cpp_int magnitude(value.substr(firstDigit));
  m_Value = digitsFrom == 1 ? boost::multiprecision::cpp_int(-magnitude) : magnitude;
  return true;
}

std::string SVBigInt::get() const { return m_Value.str(); }

std::string SVBigInt::getString() const {
  const bool negative = m_Value < 0;
  std::string digits = negative ? boost::multiprecision::cpp_int(-m_Value).str() : m_Value.str();
  const std::size_t length = digits.size();
  if (length < 4) return get();

  static const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::size_t headLength = (length % 3 == 0) ? 3 : length % 3;
  const std::size_t groups = length / 3 - (length % 3 == 0 ? 1 : 0);
  // Past the last letter there is no short form; the full number is shown instead.
  if (groups > kLetters.size()) return get();
  // A negative value keeps its sign in front of the shortened magnitude.
  return (negative ? "-" : "") + digits.substr(0, headLength) + kLetters[groups - 1];
}
