// Class-wide math helpers: random values from the engine's random source, the angle between two
// points and rectangle overlap.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

class VelMath {
 public:
  // An integer from nMin to nMax drawn with a cosine ease, so values near nMin come up more
  // often; nMax itself only by rounding.
  static int getRandomValue(int nMin, int nMax);
  // A weighted pick: an index of `nValues` drawn with each weight's share of the sum. The last
  // index when no weight takes the draw (-1 for an empty list); index 0 when the sum is 0.
  static int getRandomValue(const std::vector<int>& nValues);
  // A 64-bit integer in [nMin, nMax), drawn in steps the 32-bit random source can make.
  static std::int64_t getRandomLong(std::int64_t nMin, std::int64_t nMax);

  // The two draws above for a given random integer: `r` in [0, 100000000) for the eased value,
  // `draw` in [0, sum of weights) for the weighted pick.
  static int easedValue(int nMin, int nMax, int r);
  static int pickWeighted(const std::vector<int>& nValues, std::int64_t draw);

  // Direction from vStart to vEnd in the x-y plane, degrees in (-180, 180].
  static float getAngle(platform::Vec3 vStart, platform::Vec3 vEnd);
  // Whether two rectangles overlap (touching edges do not); negative sizes are normalised first.
  static bool RectIntersect(platform::Rect a, platform::Rect b);
  // Turns a negative width or height into a positive one over the same area.
  static void FlipNegative(platform::Rect& r);

  // The world-space box of the object's own sprite renderer; the empty box at the origin for an
  // object without one (defined in VelMathBounds.cpp).
  static platform::Bounds getRenderBounds(const platform::GameObject* obj);
  // The object's renderer box; when that has no width, the box from the object's position grown
  // by each direct child's renderer box (or, for a child without a renderer, its calcBounds).
  static platform::Bounds calcBounds(const platform::GameObject* obj);
};
