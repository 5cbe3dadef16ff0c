// Random values, angles and rectangle overlap.
#include "util/VelMath.h"

#include <cmath>

#include "platform/base/Random.h"

namespace {

// Draws random integers, measures directions and tests rectangles, without state of its own. The
// random functions separate the draw from its mapping: getRandomValue() takes a number from the
// random source and hands it to easedValue() or pickWeighted(), which give the same result for the
// same input. The weighted form draws through getRandomLong(), so the sum of the weights may
// exceed 32 bits.
constexpr int kEaseSteps = 100000000;             // resolution of the eased draw
constexpr std::int64_t kLongStep = 2100000000;    // largest span one 32-bit draw covers
constexpr float kQuarterTurn = 1.5707964F;        // radians
constexpr float kDegreesPerRadian = 57.29578F;

}  // namespace

// Scales r to an angle between 0 and a quarter turn, where 1 - cos grows slowly at first. With
// nMin 0, nMax 10 and r 50000000 the angle is 45 degrees, the factor about 0.293 and the result 3.
int VelMath::easedValue(int nMin, int nMax, int r) {
  const float angle = static_cast<float>(r) * kQuarterTurn / static_cast<float>(kEaseSteps);
  const float span = static_cast<float>(nMax) - static_cast<float>(nMin);
  return static_cast<int>(std::lround(static_cast<float>(nMin) + span * (1.0F - std::cos(angle))));
}

int VelMath::getRandomValue(int nMin, int nMax) { return easedValue(nMin, nMax, platform::randomRange(0, kEaseSteps)); }

int VelMath::pickWeighted(const std::vector<int>& nValues, std::int64_t draw) {
  for (std::size_t i = 0; i < nValues.size(); ++i) {
    draw -= nValues[i];
    if (draw <= 0) return static_cast<int>(i);
  }
  return static_cast<int>(nValues.size()) - 1;
}

int VelMath::getRandomValue(const std::vector<int>& nValues) {
  std::int64_t sum = 0;
  for (int weight : nValues) sum += weight;
  return pickWeighted(nValues, getRandomLong(0, sum));
}

std::int64_t VelMath::getRandomLong(std::int64_t nMin, std::int64_t nMax) {
  if (nMax <= nMin) return nMin;
  // Unsigned, so the span of the widest range does not overflow.
  std::uint64_t range = static_cast<std::uint64_t>(nMax) - static_cast<std::uint64_t>(nMin);
  std::uint64_t base = static_cast<std::uint64_t>(nMin);
  // A span of 5000000000 takes two draws below 2100000000 and a last one below 800000000, so the
  // total stays under nMax.
  while (range > static_cast<std::uint64_t>(kLongStep)) {
    base += static_cast<std::uint64_t>(platform::randomRange(0, static_cast<int>(kLongStep)));
    range -= static_cast<std::uint64_t>(kLongStep);
  }
  base += static_cast<std::uint64_t>(platform::randomRange(0, static_cast<int>(range)));
  return static_cast<std::int64_t>(base);
}

float VelMath::getAngle(platform::Vec3 vStart, platform::Vec3 vEnd) {
  const float degrees = std::atan2(vEnd.y - vStart.y, vEnd.x - vStart.x) * kDegreesPerRadian;
  // atan2 gives -180 for a "negative zero" height straight to the left; that is the same as 180.
  return degrees <= -180.0F ? 180.0F : degrees;
}

void VelMath::FlipNegative(platform::Rect& r) {
  if (r.width < 0.0F) {
    // The corner must move before the sign changes: x 10 with width -4 becomes x 6 with width 4.
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0.0F) {
    r.y += r.height;
    r.height = -r.height;
  }
}

bool VelMath::RectIntersect(platform::Rect a, platform::Rect b) {
  FlipNegative(a);
  FlipNegative(b);
  return a.x + a.width > b.x && a.x < b.x + b.width && a.y < b.y + b.height && a.y + a.height > b.y;
}
