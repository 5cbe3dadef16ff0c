// Byte-channel blends the effects share; weights are 0..256 so 0 keeps a channel exactly.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/Texture.h"

namespace platform::pixels {

// A weight 0..1 as 0..256.
inline int weight(float t) { return static_cast<int>(std::lround(std::clamp(t, 0.0F, 1.0F) * 256.0F)); }

inline std::uint8_t mix(std::uint8_t a, std::uint8_t b, int w) {
  return static_cast<std::uint8_t>(a + (((static_cast<int>(b) - static_cast<int>(a)) * w) >> 8));
}

// Colour channels of `p` moved toward `q` by w/256; alpha kept.
inline Color32 mixColor(Color32 p, Color32 q, int w) {
  return {mix(p.r, q.r, w), mix(p.g, q.g, w), mix(p.b, q.b, w), p.a};
}

// Lightening blend: 255 - (255 - p)(255 - q) / 255 per colour channel; alpha of p.
inline Color32 screen(Color32 p, Color32 q) {
  auto one = [](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(255 - ((255 - static_cast<int>(a)) * (255 - static_cast<int>(b))) / 255);
  };
  return {one(p.r, q.r), one(p.g, q.g), one(p.b, q.b), p.a};
}

inline std::uint8_t scale(std::uint8_t a, int w) { return static_cast<std::uint8_t>((static_cast<int>(a) * w) >> 8); }

// Fully saturated colour of hue `h` in turns (0..1), value 1; the rainbow's palette.
inline Color32 hue(float h) {
  h -= std::floor(h);
  float six = h * 6.0F;
  int sector = std::min(5, static_cast<int>(six));
  float f = six - static_cast<float>(sector);
  auto up = static_cast<std::uint8_t>(std::lround(f * 255.0F));
  auto down = static_cast<std::uint8_t>(255 - up);
  switch (sector) {
    case 0: return {255, up, 0, 255};
    case 1: return {down, 255, 0, 255};
    case 2: return {0, 255, up, 255};
    case 3: return {0, down, 255, 255};
    case 4: return {up, 0, 255, 255};
    default: return {255, 0, down, 255};
  }
}

}  // namespace platform::pixels
