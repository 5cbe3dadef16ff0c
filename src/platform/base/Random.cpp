// The engine's one random source.
#include "platform/base/Random.h"

#include <random>

namespace platform {
namespace {

// Draws share one 64-bit Mersenne Twister, seeded from the system's random device on first use, so
// after seedRandom the results depend on the seed and the order of calls.
std::mt19937_64& engine() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

}  // namespace

void seedRandom(std::uint64_t seed) { engine().seed(seed); }

int randomRange(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // This distribution includes both ends, hence the minus one: (0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
  return pick(engine());
}

float randomUnit() {
  std::uniform_real_distribution<float> pick(0.0F, 1.0F);
  return pick(engine());
}

}  // namespace platform
