// Value cells: one counter or flag held in a small object of its own (colour counters of a play,
// an upgrade track's level), plus a signed big integer with a short display form.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include <boost/multiprecision/cpp_int.hpp>

// Common base of every cell; it carries nothing.
class SecureValue {};

// A number cell. Integer sums wrap the way the type's unsigned arithmetic does, so an overflow is
// well defined rather than undefined behaviour.
template <typename T>
class SVNumber : public SecureValue {
 public:
  T get() const { return m_Value; }
  void set(T value) { m_Value = value; }
  void add(T value) {
    if constexpr (std::is_integral_v<T>) {
      using U = std::make_unsigned_t<T>;
      m_Value = static_cast<T>(static_cast<U>(m_Value) + static_cast<U>(value));
    } else {
      m_Value += value;
    }
  }

 private:
  T m_Value{};
};

using SVInt = SVNumber<std::int32_t>;
using SVLong = SVNumber<std::int64_t>;
using SVULong = SVNumber<std::uint64_t>;
using SVFloat = SVNumber<float>;
using SVDouble = SVNumber<double>;

class SVBool : public SecureValue {
 public:
  bool get() const { return mbln_Value; }
  void set(bool value) { mbln_Value = value; }

 private:
  bool mbln_Value = false;
};

class SVBigInt : public SecureValue {
 public:
  // Parses a decimal integer with an optional leading minus sign. Anything else is refused
  // (false, value unchanged).
  bool set(const std::string& value);
  // The value in decimal.
  std::string get() const;
  void add(const SVBigInt& other) { m_Value += other.m_Value; }
  void minus(const SVBigInt& other) { m_Value -= other.m_Value; }
  // True when this value is greater than or equal to the other's (an "at least" test, despite the name).
  bool isEqualBig(const SVBigInt& other) const { return m_Value >= other.m_Value; }
  // Short display form: the leading digits and a letter per three further digits
  // (1234 -> "1A", 1234567 -> "1B"). Dropped digits are truncated, not rounded.
  std::string getString() const;

 private:
  boost::multiprecision::cpp_int m_Value = 0;
};
