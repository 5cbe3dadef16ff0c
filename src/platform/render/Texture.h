// Textures made from colour arrays: RGBA 8-bit pixels kept on the CPU in the engine's
// bottom-row-first order, uploaded to the renderer when applied and kept there between frames
// (a texture nobody reads back may keep only the renderer's copy).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

// One pixel as stored: 8-bit red, green, blue, alpha.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend bool operator==(Color32 p, Color32 q) = default;
  // Channels clamped to 0..1 and rounded to the nearest byte.
  static Color32 from(Color c);
  Color toColor() const { return Color::fromBytes(r, g, b, a); }
};

enum class FilterMode { Point, Bilinear };

class GpuTexture;  // the renderer's copy, owned by the texture, made by the render device

// A texture. Made by `Texture::create`, owned by whoever made it (materials and sprites hold
// shared references so a destroyed texture is seen as empty, never as freed memory).
// Pixel (x, y) counts from the bottom-left corner; index = y * width + x.
class Texture {
 public:
  // A width x height texture of transparent pixels, bilinear filtering. Sizes below 1 give an
  // empty texture (and log an error).
  static std::shared_ptr<Texture> create(int width, int height);
  // A texture holding `pixels` (width x height, bottom row first), taken over without a copy, so a
  // decoded image costs no second buffer. A size mismatch gives an empty texture (and logs).
  static std::shared_ptr<Texture> create(int width, int height, std::vector<Color32> pixels);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filter_; }
  void setFilterMode(FilterMode mode);

  // Whether the pixels are kept here. A texture that let them go after its upload (see
  // releasePixelsOnUpload) has none: getPixels() and pixels32() are then empty, pixel() is
  // transparent, and editing or resampling is refused (logged) until new pixels are set.
  bool hasPixels() const { return !pixels_.empty(); }
  // For a texture nothing reads or edits after it is made (a backdrop, a button image): its pixels
  // are freed once the renderer holds them, so they are not kept twice. Setting pixels again
  // keeps them until the next upload.
  void releasePixelsOnUpload() { releaseOnUpload_ = true; }
  bool releasesPixelsOnUpload() const { return releaseOnUpload_; }
  // Called by the render device after an upload: frees the pixels when asked to.
  void pixelsUploaded();

  // Replaces every pixel; the array must hold width x height entries in bottom-row-first order.
  // Returns false (and logs) on a size mismatch, leaving the pixels as they were.
  bool setPixels(const std::vector<Color>& colors);
  bool setPixels32(const std::vector<Color32>& pixels);
  // Copies `block` (blockWidth x blockHeight, bottom row first) to the pixels starting at
  // (x, y); parts outside the texture are dropped.
  void setPixelBlock(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& block);
  std::vector<Color> getPixels() const;
  const std::vector<Color32>& pixels32() const { return pixels_; }
  // The pixels to write in place (width x height, bottom row first, empty without hasPixels());
  // apply() afterwards. Lets a texture redrawn every so often keep its buffer instead of copying
  // a new one in.
  std::vector<Color32>& editPixels() {
    changing();
    return pixels_;
  }
  // The pixel at (x, y); transparent outside the texture.
  Color32 pixel(int x, int y) const;

  // Marks the pixels for upload: the renderer copies them before the next draw that uses this
  // texture. Nothing is uploaded in a frame without an apply.
  void apply();
  // Resizes to newWidth x newHeight by bilinear resampling of the present pixels (not applied).
  bool resample(int newWidth, int newHeight);
  // Frees the pixels and the renderer's copy; the texture is then 0 x 0 and draws nothing.
  void destroy();
  bool isDestroyed() const { return destroyed_; }

  // Bumped by every apply (and by a filter change): the renderer re-uploads when it differs
  // from what it uploaded last.
  std::uint64_t revision() const { return revision_; }
  // The renderer's copy, for the render device only.
  GpuTexture* gpu() const { return gpu_.get(); }
  void setGpu(std::unique_ptr<GpuTexture> gpu);

 private:
  Texture(int width, int height);
  Texture(int width, int height, std::vector<Color32> pixels);

  // Before anything a draw reads changes: a device still holding draws of this texture draws them.
  void changing();
  std::size_t pixelCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

  int width_ = 0;
  int height_ = 0;
  FilterMode filter_ = FilterMode::Bilinear;
  std::vector<Color32> pixels_;
  std::uint64_t revision_ = 0;
  bool destroyed_ = false;
  bool releaseOnUpload_ = false;
  std::unique_ptr<GpuTexture> gpu_;
};

using TextureRef = std::shared_ptr<Texture>;

// Resampling of a bottom-row-first pixel array with ResampleFilter::Smooth: bilinear at pixel
// centres when enlarging, a tent over the covered pixels when shrinking, edges clamped (so a
// constant image stays constant and corners keep their colour).
std::vector<Color32> resampleBilinear(const std::vector<Color32>& pixels, int width, int height, int newWidth,
                                      int newHeight);

}  // namespace platform
