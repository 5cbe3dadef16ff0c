// The engine's one random source. Tests seed it to make every draw repeatable.
#pragma once

#include <cstdint>

namespace platform {

void seedRandom(std::uint64_t seed);
// A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int randomRange(int minInclusive, int maxExclusive);
// A uniform float in [0, 1).
float randomUnit();

}  // namespace platform
