// Value cells: defaults, sums that wrap, and the big integer's parse, compare and short form.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "util/SecureValue.h"

namespace {

// A fresh cell reads as zero or false without a set, and add builds on what the cell holds while
// set replaces it, so -2 stands in place of the 6.
TEST(SecureValue, CellsStartAtZeroAndAdd) {
  SVInt counter;
  EXPECT_EQ(counter.get(), 0);
  counter.add(3);
  counter.add(3);
  EXPECT_EQ(counter.get(), 6);
  counter.set(-2);
  EXPECT_EQ(counter.get(), -2);

  SVDouble distance;
  distance.add(1.5);
  distance.add(0.25);
  EXPECT_DOUBLE_EQ(distance.get(), 1.75);

  SVBool flag;
  EXPECT_FALSE(flag.get());
  flag.set(true);
  EXPECT_TRUE(flag.get());
}

TEST(SecureValue, IntegerSumsWrapAsTheTypeDoes) {
  // The largest 32-bit value 2147483647 plus 1 has to read -2147483648. Overflow in a plain signed
  // sum is undefined in C++, so the cell may not rely on one.
  SVInt small;
  small.set(std::numeric_limits<std::int32_t>::max());
  small.add(1);
  EXPECT_EQ(small.get(), std::numeric_limits<std::int32_t>::min());

  // From 0 the first add reaches 2^64 - 1. Of the next 2, one wraps the sum to 0 and the other
  // makes it 1.
  SVULong big;
  big.add(std::numeric_limits<std::uint64_t>::max());
  big.add(2);
  EXPECT_EQ(big.get(), 1U);

  SVLong wide;
  wide.set(std::numeric_limits<std::int64_t>::min());
  wide.add(-1);
  EXPECT_EQ(wide.get(), std::numeric_limits<std::int64_t>::max());
}

TEST(SecureValue, BigIntParsesOnlyDecimalIntegers) {
  SVBigInt value;
  EXPECT_EQ(value.get(), "0");
  ASSERT_TRUE(value.set("-123456789012345678901234567890"));
  EXPECT_EQ(value.get(), "-123456789012345678901234567890");
  // A refused text must leave the number set before it in place, so the old value is read back
  // after each attempt.
  for (const char* bad : {"", "-", "12a", " 12", "+5", "1.5", "0x10", "-0x1"}) {
    EXPECT_FALSE(value.set(bad)) << bad;
    EXPECT_EQ(value.get(), "-123456789012345678901234567890") << bad;
  }
}

TEST(SecureValue, BigIntLeadingZerosAreDecimal) {
  // A leading 0 once made the number octal: "09" threw and "0777" read as 511.
  struct Case { const char* text; const char* value; };
  for (const Case& c : {Case{"09", "9"}, Case{"0777", "777"}, Case{"-0010", "-10"}, Case{"000", "0"},
                        Case{"-0", "0"}, Case{"0", "0"}}) {
    SVBigInt value;
    ASSERT_TRUE(value.set(c.text)) << c.text;
    EXPECT_EQ(value.get(), c.value) << c.text;
  }
}

TEST(SecureValue, BigIntArithmeticAndAtLeastTest) {
  SVBigInt a, b;
  // This number is already above the 64-bit limit, and adding 1 carries through all twenty digits
  // into a new one.
  ASSERT_TRUE(a.set("99999999999999999999"));
  ASSERT_TRUE(b.set("1"));
  a.add(b);
  EXPECT_EQ(a.get(), "100000000000000000000");
  // The cell is its own argument here, so minus must cope with its operand being the object it
  // changes.
  a.minus(a);
  EXPECT_EQ(a.get(), "0");

  // Despite its name, isEqualBig answers whether left is at least right. The last pair needs a
  // comparison by number, since by text "1..." would sort before "99".
  struct Case { const char* left; const char* right; bool atLeast; };
  for (const Case& c : {Case{"5", "5", true}, Case{"6", "5", true}, Case{"4", "5", false},
                        Case{"-1", "0", false}, Case{"100000000000000000000", "99", true}}) {
    SVBigInt left, right;
    ASSERT_TRUE(left.set(c.left));
    ASSERT_TRUE(right.set(c.right));
    EXPECT_EQ(left.isEqualBig(right), c.atLeast) << c.left << " vs " << c.right;
  }
}

TEST(SecureValue, BigIntShortForm) {
  struct Case { std::string value; std::string shortForm; };
  // Digits are grouped in threes from the right: the leading group stays, and the count of further
  // groups picks the letter. So 1234567 splits into 1, 234 and 567, two further groups, giving 1B.
  // The rest is cut, not rounded, or the 78 nines could not stay at 999.
  const Case cases[] = {
      {"0", "0"},          {"999", "999"},       {"1000", "1A"},     {"1234", "1A"},
      {"12345", "12A"},    {"123456", "123A"},   {"1234567", "1B"},  {"123456789", "123B"},
      {"1000000000", "1C"}, {"-1234567", "-1B"}, {"-12", "-12"},
      {std::string(78, '9'), "999Y"},              // 25 further groups: the last defined letter
      {"1" + std::string(78, '0'), "1Z"},          // 26 further groups
      {"1" + std::string(81, '0'), "1" + std::string(81, '0')},  // no letter left: full number
  };
  for (const Case& c : cases) {
    SVBigInt value;
    ASSERT_TRUE(value.set(c.value));
    EXPECT_EQ(value.getString(), c.shortForm) << c.value;
  }
}

}  // namespace
