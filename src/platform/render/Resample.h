// Resampling 8-bit RGBA pixel arrays through the stb resizer: the one resampler of the engine and
// the content tools. Rows may run either way; the result keeps their order.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

enum class ResampleFilter {
  // Textures: bilinear when enlarging, a tent over the covered pixels when shrinking (so a large
  // step down does not skip pixels); every channel blended alike, edges clamped.
  Smooth,
  // Thumbnails: the average of the covered area with colour weighted by alpha, so transparent
  // pixels lend no colour and a shrunk edge gets no dark fringe.
  Area,
};

// `rgba` holds width * height * 4 bytes. Returns newWidth * newHeight * 4 bytes; all zero when a
// size is below 1 or the byte count does not match the size.
std::vector<std::uint8_t> resampleRgba(const std::vector<std::uint8_t>& rgba, int width, int height, int newWidth,
                                       int newHeight, ResampleFilter filter);

}  // namespace platform
