// Small value types the engine and the game share: vectors (world units or pixels, as each user
// says), colours (floats 0..1), rectangles and axis-aligned boxes.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

struct Vec2 {
  float x = 0.0F;
  float y = 0.0F;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  // Component-wise product, as scales combine down an object tree.
  static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec2 xy() const { return {x, y}; }
};

// A colour with float channels 0..1; transparent is (0, 0, 0, 0).
struct Color {
  float r = 0.0F;
  float g = 0.0F;
  float b = 0.0F;
  float a = 0.0F;

  friend bool operator==(Color p, Color q) = default;
  static Color white() { return {1.0F, 1.0F, 1.0F, 1.0F}; }
  static Color black() { return {0.0F, 0.0F, 0.0F, 1.0F}; }
  static Color clear() { return {0.0F, 0.0F, 0.0F, 0.0F}; }
  // From 8-bit channels, as palettes store them.
  static Color fromBytes(int r8, int g8, int b8, int a8 = 255) {
    return {static_cast<float>(r8) / 255.0F, static_cast<float>(g8) / 255.0F, static_cast<float>(b8) / 255.0F,
            static_cast<float>(a8) / 255.0F};
  }
};

// A rectangle by corner and size; width or height may be negative until normalised.
struct Rect {
  float x = 0.0F;
  float y = 0.0F;
  float width = 0.0F;
  float height = 0.0F;

  float xMin() const { return std::min(x, x + width); }
  float xMax() const { return std::max(x, x + width); }
  float yMin() const { return std::min(y, y + height); }
  float yMax() const { return std::max(y, y + height); }
  friend bool operator==(Rect p, Rect q) = default;
};

// An axis-aligned box by centre and half size (extents), in world units.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0F; }
  // Grows the box to hold `other` as well.
  void encapsulate(const Bounds& other) {
    Vec3 lo{std::min(min().x, other.min().x), std::min(min().y, other.min().y), std::min(min().z, other.min().z)};
    Vec3 hi{std::max(max().x, other.max().x), std::max(max().y, other.max().y), std::max(max().z, other.max().z)};
    center = (lo + hi) * 0.5F;
    extents = (hi - lo) * 0.5F;
  }
};

// Straight-line blends for t in [0, 1]; t = 1 gives exactly `b`, so tweens end on their end value.
inline float lerp(float a, float b, float t) { return t >= 1.0F ? b : a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }
inline Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace platform
