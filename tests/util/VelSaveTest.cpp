// Save lists: text form, splitting, typed reads and how damaged values are reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "util/VelSave.h"

namespace {

// Checks a list that keeps its values as text joined by "|" and reads them back in order through a
// cursor. The tests build the text with add() or load it with setData(), then call the typed
// getters. A successful read moves on to the next piece, so the calls must follow the order of the
// values. A getter returns an empty optional when the piece does not parse or the list is used up.
TEST(VelSave, TextForm) {
  EXPECT_EQ(VelSave::makeInstance().getData(), "");

  VelSave list = VelSave::makeInstance();
  list.add(5);
  list.add(true);
  list.add(-7);
  EXPECT_EQ(list.getData(), "5|1|-7");

  list.add("text");
  list.add(false);
  list.add(std::numeric_limits<std::int64_t>::min());
  list.add(std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(list.getData(), "5|1|-7|text|0|-9223372036854775808|18446744073709551615");
}

TEST(VelSave, SplitKeepsEmptyPieces) {
  struct Case { const char* text; std::size_t count; };
  // There is one piece more than there are bars: "3|1||2" has three bars and four pieces, and the
  // empty text still counts as one empty piece.
  for (const Case& c : {Case{"", 1}, Case{"3|1||2", 4}, Case{"|", 2}, Case{"a", 1}, Case{"a|b|", 3}}) {
    VelSave list;
    list.setData(c.text);
    EXPECT_EQ(list.size(), c.count) << c.text;
    EXPECT_EQ(list.getData(), c.text);
  }
  VelSave list;
  list.setData("3|1||2");
  EXPECT_EQ(list.getInt(), 3);
  EXPECT_EQ(list.getInt(), 1);
  EXPECT_EQ(list.getString(), "");
  EXPECT_EQ(list.getInt(), 2);
}

TEST(VelSave, RoundTripReadsBackValueByValue) {
  VelSave written;
  written.add(std::int32_t{-42});
  // This value needs more than 32 bits, so it is lost if any step between add() and getLong()
  // narrows it.
  written.add(std::int64_t{1} << 40);
  written.add(std::uint64_t{18446744073709551615ULL});
  written.add(true);
  written.add(false);
  written.add("name");

  VelSave read;
  read.setData(written.getData());
  EXPECT_EQ(read.getInt(), -42);
  EXPECT_EQ(read.getLong(), std::int64_t{1} << 40);
  EXPECT_EQ(read.getULong(), 18446744073709551615ULL);
  EXPECT_EQ(read.getBool(), true);
  EXPECT_EQ(read.getBool(), false);
  EXPECT_EQ(read.getString(), "name");
  EXPECT_EQ(read.getString(), std::nullopt);
  EXPECT_EQ(read.getInt(), std::nullopt);
}

TEST(VelSave, BoolIsExactlyOne) {
  VelSave list;
  // 2 and -1 read as false, not as damaged, so the cursor still moves past them.
  list.setData("1|0|2|-1");
  EXPECT_EQ(list.getBool(), true);
  EXPECT_EQ(list.getBool(), false);
  EXPECT_EQ(list.getBool(), false);
  EXPECT_EQ(list.getBool(), false);
}

TEST(VelSave, DamagedValuesAreReportedAndNotSkipped) {
  struct Case { const char* text; bool asInt; bool asLong; bool asULong; };
  const Case cases[] = {
      {"12", true, true, true},
      {"-12", true, true, false},
      {"", false, false, false},
      {"x", false, false, false},
      {"12x", false, false, false},
      {" 12", false, false, false},
      {"2147483648", false, true, true},
      {"-9223372036854775809", false, false, false},
      {"18446744073709551616", false, false, false},
  };
  for (const Case& c : cases) {
    VelSave list;
    list.setData(c.text);
    EXPECT_EQ(list.getInt().has_value(), c.asInt) << c.text;
    // Loading the text again puts the cursor back on the first piece, whatever the read before
    // did.
    list.setData(c.text);
    EXPECT_EQ(list.getLong().has_value(), c.asLong) << c.text;
    list.setData(c.text);
    EXPECT_EQ(list.getULong().has_value(), c.asULong) << c.text;
  }
  // A failed read leaves the cursor on the damaged value.
  VelSave list;
  list.setData("x|4");
  EXPECT_EQ(list.getInt(), std::nullopt);
  EXPECT_EQ(list.position(), 0);
  // getString() takes any text, which makes it the way past a damaged value: it consumes "x" and
  // getInt() then finds 4.
  EXPECT_EQ(list.getString(), "x");
  EXPECT_EQ(list.getInt(), 4);
}

}  // namespace
