// Math and colour helpers: hue conversion, clamp, eased and weighted draws, angles, rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/base/Random.h"
#include "util/VelMath.h"
#include "util/VelUtility.h"

namespace {

TEST(VelUtility, HsvToRgbBySector) {
  struct Case {
    double h, s, v;
    platform::Color expected;
  };
  const std::vector<Case> cases{
      {0, 1, 1, {1, 0, 0, 1}},       {60, 1, 1, {1, 1, 0, 1}},    {120, 1, 1, {0, 1, 0, 1}},
      {180, 1, 1, {0, 1, 1, 1}},     {240, 1, 1, {0, 0, 1, 1}},   {300, 1, 1, {1, 0, 1, 1}},
      {30, 1, 1, {1, 0.5F, 0, 1}},   {330, 0.5, 1, {1, 0.5F, 0.75F, 1}},
      {-90, 1, 1, {0.5F, 0, 1, 1}},  {720, 1, 1, {1, 0, 0, 1}},   {-720, 1, 1, {1, 0, 0, 1}},
      {120, 0, 0.5, {0.5F, 0.5F, 0.5F, 1}}, {45, 1, 0, {0, 0, 0, 1}}, {200, 0.3, -1, {0, 0, 0, 1}},
      // Just below 360 the float-rounded sector is 6, read like sector 0.
      {359.9999999, 1, 1, {1, 0, 0, 1}},
      // A huge hue (360 x 2^60) wraps at once; stepping down by 360 would never get below it.
      {360.0 * 1152921504606846976.0, 1, 1, {1, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    const platform::Color got = VelUtility::ChangeHSVtoRGB(c.h, c.s, c.v);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5) << c.h;
    EXPECT_NEAR(got.g, c.expected.g, 1e-5) << c.h;
    EXPECT_NEAR(got.b, c.expected.b, 1e-5) << c.h;
    EXPECT_EQ(got.a, 1.0F) << c.h;
  }
}

TEST(VelUtility, ClampToAByte) {
  const std::vector<std::pair<int, int>> cases{{-5, 0}, {0, 0}, {128, 128}, {255, 255}, {256, 255}, {300, 255}};
  for (const auto& [in, out] : cases) EXPECT_EQ(VelUtility::Clamp(in), out) << in;
}

TEST(VelMath, EasedValueLeansTowardsTheMinimum) {
  struct Case {
    int nMin, nMax, r, expected;
  };
  const std::vector<Case> cases{
      {0, 100, 0, 0},          {0, 100, 99999999, 100}, {0, 100, 50000000, 29},  // 1 - cos(pi/4)
      {-50, 50, 0, -50},       {10, 10, 70000000, 10},  {100, 0, 99999999, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VelMath::easedValue(c.nMin, c.nMax, c.r), c.expected) << c.r;

  platform::seedRandom(7);
  long long sum = 0;
  for (int i = 0; i < 2000; ++i) {
    const int value = VelMath::getRandomValue(0, 100);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 100);
    sum += value;
  }
  // The mean of 100 * (1 - cos a) for a uniform over a quarter turn is about 36.
  EXPECT_NEAR(static_cast<double>(sum) / 2000.0, 36.3, 3.0);
}

TEST(VelMath, WeightedPickTakesTheFirstIndexTheDrawRunsOutOn) {
  struct Case {
    std::vector<int> weights;
    std::int64_t draw;
    int expected;
  };
  const std::vector<Case> cases{
      {{0, 5}, 0, 0}, {{0, 5}, 1, 1}, {{0, 5}, 4, 1}, {{3, 3}, 3, 0}, {{3, 3}, 4, 1},
      {{1, 1}, 9, 1},  // past the sum: the last index
      {{}, 0, -1},     {{0, 0}, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(VelMath::pickWeighted(c.weights, c.draw), c.expected) << c.draw;

  platform::seedRandom(11);
  std::vector<int> hits(3, 0);
  for (int i = 0; i < 3000; ++i) ++hits.at(static_cast<std::size_t>(VelMath::getRandomValue(std::vector<int>{1, 0, 2})));
  // Draws 0 and 1 both end on index 0 (a draw that uses up a weight exactly stops there), so the
  // first index gets one draw more than its weight and the last one less.
  EXPECT_EQ(hits[1], 0);
  EXPECT_NEAR(hits[0], 2000, 150);
  EXPECT_NEAR(hits[2], 1000, 150);
  EXPECT_EQ(VelMath::getRandomValue(std::vector<int>{}), -1);
  EXPECT_EQ(VelMath::getRandomValue(std::vector<int>{0, 0}), 0);
}

TEST(VelMath, RandomLongCoversRangesWiderThanOneDraw) {
  platform::seedRandom(3);
  const std::int64_t lo = -1000;
  const std::int64_t hi = 6000000000LL;
  bool pastOneDraw = false;
  for (int i = 0; i < 200; ++i) {
    const std::int64_t value = VelMath::getRandomLong(lo, hi);
    ASSERT_GE(value, lo);
    ASSERT_LT(value, hi);
    pastOneDraw = pastOneDraw || value > 2100000000LL;
  }
  EXPECT_TRUE(pastOneDraw);
  EXPECT_EQ(VelMath::getRandomLong(5, 5), 5);
  EXPECT_EQ(VelMath::getRandomLong(5, 6), 5);
}

TEST(VelMath, AngleInDegrees) {
  struct Case {
    platform::Vec3 from, to;
    float expected;
  };
  const std::vector<Case> cases{
      {{0, 0, 0}, {0, 1, 0}, 90},   {{0, 0, 0}, {-1, 0, 0}, 180}, {{0, 0, 0}, {1, 0, 0}, 0},
      {{0, 0, 0}, {0, -1, 0}, -90}, {{1, 1, 5}, {2, 2, -5}, 45},  {{0, 0, 0}, {-1, -1, 0}, -135},
      {{0, 0, 0}, {-1, -0.0F, 0}, 180},  // negative zero height: still 180, never -180
  };
  for (const auto& c : cases) EXPECT_NEAR(VelMath::getAngle(c.from, c.to), c.expected, 1e-4) << c.to.x << "," << c.to.y;
}

TEST(VelMath, RectanglesOverlapOnlyWithArea) {
  struct Case {
    platform::Rect a, b;
    bool expected;
  };
  const std::vector<Case> cases{
      {{0, 0, 10, 10}, {10, 0, 5, 5}, false},   // touching on the right edge
      {{0, 0, 10, 10}, {0, 10, 5, 5}, false},   // touching on the top edge
      {{0, 0, 10, 10}, {9, 9, -5, -5}, true},   // normalised to (4, 4, 5, 5)
      {{0, 0, 10, 10}, {2, 2, 1, 1}, true},     // inside
      {{10, 10, -10, -10}, {5, 5, 1, 1}, true}, // both sizes negative on the first
      {{0, 0, 10, 10}, {11, 0, 5, 5}, false},
      {{0, 0, 10, 10}, {-5, -5, 5.5F, 5.5F}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VelMath::RectIntersect(c.a, c.b), c.expected) << c.b.x << "," << c.b.y;
    EXPECT_EQ(VelMath::RectIntersect(c.b, c.a), c.expected) << "swapped " << c.b.x << "," << c.b.y;
  }

  platform::Rect r{9, 9, -5, -3};
  VelMath::FlipNegative(r);
  EXPECT_EQ(r, (platform::Rect{4, 6, 5, 3}));
  platform::Rect same{1, 2, 3, 4};
  VelMath::FlipNegative(same);
  EXPECT_EQ(same, (platform::Rect{1, 2, 3, 4}));
}

}  // namespace
