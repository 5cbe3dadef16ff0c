// Plain RGBA images for the picture tool: rasterising an SVG with rsvg-convert, PNG and lossless
// WebP in and out, and an area-averaging resampler for thumbnails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Picture.h"

namespace picture {

// Straight (not premultiplied) 8-bit RGBA, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}
  std::uint8_t* pixel(int x, int y) {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
  const std::uint8_t* pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
};

// Runs `rsvg-convert` on the file (an argument vector, no shell) and decodes the PNG it writes to
// its standard output. One SVG unit becomes one pixel.
Result<Image> rasteriseSvg(const std::string& svgPath);
Result<Image> decodePng(const Bytes& png, const std::string& nameForMessages);
// A PNG or WebP file (told apart by its content).
Result<Image> loadImage(const std::string& path);
// PNG, or lossless WebP when the path ends in ".webp" (checked to decode to the same pixels).
bool saveImage(const Image& image, const std::string& path, std::string& error);

// Resamples to the given size by averaging the covered area of the source, weighted by alpha, so a
// downscaled picture keeps soft edges without dark fringes (platform::ResampleFilter::Area).
Image resample(const Image& source, int width, int height);
// The largest size with the source's shape that fits in a box of boxWidth x boxHeight (at least 1).
void fitSize(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight);
// Copies `source` over `target` at (x, y) with "over" blending.
void drawOver(Image& target, const Image& source, int x, int y);

}  // namespace picture
