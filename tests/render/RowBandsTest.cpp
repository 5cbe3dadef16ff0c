// Row bands: whatever the split, and with two callers at once, every row is worked on exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/render/RowBands.h"

namespace platform {
namespace {

// How often each row of [0, rows) was worked on by one call over them.
std::vector<int> timesWorked(int rows, std::int64_t pixels) {
  auto times = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(rows) + 1);
  inRowBands(rows, pixels, [&](int first, int end) {
    ASSERT_LE(0, first);
    ASSERT_LT(first, end);
    ASSERT_LE(end, rows);
    for (int row = first; row < end; ++row) ++times[static_cast<std::size_t>(row)];
  });
  std::vector<int> out;
  for (int row = 0; row < rows; ++row) out.push_back(times[static_cast<std::size_t>(row)]);
  return out;
}

TEST(RowBands, EveryRowIsWorkedOnOnce) {
  struct Case {
    int rows;
    std::int64_t pixels;
  };
  // Small work (on the caller alone), fewer rows than threads, and large work of many rows.
  const Case cases[] = {{1, 1 << 24}, {3, 1 << 24}, {7, 1 << 24}, {1920, 1080 * 1920}, {1260, 100}, {1001, 1 << 18}};
  for (const Case& c : cases) {
    EXPECT_EQ(timesWorked(c.rows, c.pixels), std::vector<int>(static_cast<std::size_t>(c.rows), 1)) << c.rows << " rows";
  }
  EXPECT_TRUE(timesWorked(0, 1 << 24).empty());
}

TEST(RowBands, TwoCallersAtOnceEachGetTheirWorkDone) {
  std::atomic<bool> allOnce{true};
  auto caller = [&allOnce] {
    for (int round = 0; round < 50; ++round) {
      if (timesWorked(997, 1 << 24) != std::vector<int>(997, 1)) allOnce = false;
    }
  };
  std::thread other(caller);
  caller();
  other.join();
  EXPECT_TRUE(allOnce);
}

}  // namespace
}  // namespace platform
