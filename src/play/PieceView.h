// Keeping the piece in sight: the bounds of the colour's own pixels and the move that brings them
// inside the visible play area (on screen, below the in-game bar) without leaving the drag box.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"

namespace piece_view {

// The rectangle covered by the pixels of palette index `only` in a `width` x `height` picture
// (pixels bottom row first), in world units around the picture's centre; none without such pixels.
std::optional<platform::Rect> colourBounds(const std::vector<std::uint8_t>& pixels, std::int32_t width,
                                           std::int32_t height, std::int32_t only);

// The piece position nearest to `position` at which the piece's pixels (`bounds`, relative to the
// position) lie inside `area` while the position stays inside `box`. On an axis where the pixels
// are wider than the area they are centred on it; where the two cannot both hold, the box wins,
// since a drag would put the piece back into the box at once.
platform::Vec2 keepInView(platform::Vec2 position, platform::Rect bounds, platform::Rect area, platform::Rect box);

}  // namespace piece_view
