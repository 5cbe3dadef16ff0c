// The colour's pixel bounds and the clamp that keeps a piece whole on screen.
#include "play/PieceView.h"

#include <algorithm>

namespace piece_view {

std::optional<platform::Rect> colourBounds(const std::vector<std::uint8_t>& pixels, std::int32_t width,
                                           std::int32_t height, std::int32_t only) {
  if (width <= 0 || height <= 0 || only < 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return std::nullopt;
  }
  std::int32_t x0 = width;
  std::int32_t x1 = -1;
  std::int32_t y0 = height;
  std::int32_t y1 = -1;
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (std::int32_t x = 0; x < width; ++x) {
      if (row[x] != only) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return std::nullopt;
  // One pixel is one world unit; the sprite's pivot is the picture's centre.
  const float left = static_cast<float>(x0) - static_cast<float>(width) * 0.5F;
  const float bottom = static_cast<float>(y0) - static_cast<float>(height) * 0.5F;
  return platform::Rect{left, bottom, static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
}

namespace {

// One axis of keepInView: the range of positions that keeps [low, high] (relative to the
// position) inside [areaMin, areaMax], cut down to [boxMin, boxMax], and `at` clamped into it.
float keepAxis(float at, float low, float high, float areaMin, float areaMax, float boxMin, float boxMax) {
  float from = areaMin - low;
  float to = areaMax - high;
  if (from > to) from = to = (from + to) * 0.5F;
  from = std::max(from, boxMin);
  to = std::min(to, boxMax);
  if (from > to) return std::clamp(at, boxMin, boxMax);
  return std::clamp(at, from, to);
}

}  // namespace

platform::Vec2 keepInView(platform::Vec2 position, platform::Rect bounds, platform::Rect area, platform::Rect box) {
  return {keepAxis(position.x, bounds.xMin(), bounds.xMax(), area.xMin(), area.xMax(), box.xMin(), box.xMax()),
          keepAxis(position.y, bounds.yMin(), bounds.yMax(), area.yMin(), area.yMax(), box.yMin(), box.yMax())};
}

}  // namespace piece_view
