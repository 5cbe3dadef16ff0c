// The picture a sprite's effects work from: its pixels copied onto a canvas with a transparent
// border, and the masks the effects share (opaque spans, noise thresholds, distance to the shape),
// each made once per picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

// The pixels [begin, end) of canvas row y that the picture covers (alpha above 0).
struct PixelRun {
  int y = 0;
  int begin = 0;
  int end = 0;
};

class EffectImage {
 public:
  // Copies the w x h block at (x, y) of a bottom-row-first pixel array `stride` pixels wide into
  // the middle of a canvas with `pad` transparent pixels on every side. Drops earlier masks.
  void assign(const std::vector<Color32>& pixels, int stride, int x, int y, int w, int h, int pad);

  // Canvas size in pixels (the picture plus its border).
  int width() const { return width_; }
  int height() const { return height_; }
  int pad() const { return pad_; }
  // The picture's own size.
  int contentWidth() const { return width_ - 2 * pad_; }
  int contentHeight() const { return height_ - 2 * pad_; }
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  const std::vector<Color32>& pixels() const { return pixels_; }
  const std::vector<PixelRun>& runs() const { return runs_; }
  std::size_t coveredCount() const { return covered_; }

  // Side of the square blocks the noise comes in, in pixels (about 1/150 of the larger side).
  int blockSize() const;
  // A fixed threshold 0..255 per canvas pixel, the same across each block, spread evenly over
  // the covered pixels (so a cut at t/256 removes about that share). Made on first use.
  const std::vector<std::uint8_t>& noise() const;
  // Distance in pixels from each canvas pixel to the nearest covered pixel (0 on the picture).
  // Made on first use.
  const std::vector<float>& distance() const;

 private:
  void makeNoise() const;
  void makeDistance() const;

  int width_ = 0;
  int height_ = 0;
  int pad_ = 0;
  std::vector<Color32> pixels_;
  std::vector<PixelRun> runs_;
  std::size_t covered_ = 0;
  mutable std::vector<std::uint8_t> noise_;
  mutable std::vector<float> distance_;
  mutable bool noiseMade_ = false;
  mutable bool distanceMade_ = false;
};

// A well-mixed 32-bit hash of a cell and a seed; the effects' fixed randomness.
std::uint32_t hashCell(int x, int y, std::uint32_t seed);
// The same as a float in [0, 1).
float hashUnit(int x, int y, std::uint32_t seed);

}  // namespace platform
