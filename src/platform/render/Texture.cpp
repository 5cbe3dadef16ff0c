// Texture pixels on the CPU, resampling, and the hand-over to the renderer's copy.
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Resample.h"

namespace platform {

namespace {

// Keeps a texture's pixels on the CPU and tells the renderer when its copy is out of date. Edits
// call changing() before they touch anything, so draws still held by the device use the old
// contents; apply() or a new filter mode then raises the revision that triggers an upload. The
// pixel array can be empty while the size is not, once an upload has released it, so code that
// indexes it checks for pixels first.
std::uint8_t toByte(float channel) {
  float clamped = std::clamp(channel, 0.0F, 1.0F);
  return static_cast<std::uint8_t>(std::lround(clamped * 255.0F));
}

}  // namespace

Color32 Color32::from(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// Both factors are widened before multiplying, so a large size does not overflow int.
Texture::Texture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

Texture::Texture(int width, int height, std::vector<Color32> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

// Runs while pixels_ and gpu_ still exist, as members are destroyed only after this body.
Texture::~Texture() { changing(); }

void Texture::changing() {
  if (gpu_ != nullptr) gpu_->beforeTextureChange();
}

std::shared_ptr<Texture> Texture::create(int width, int height) {
  if (width < 1 || height < 1) {
    logError("Texture::create: size ", width, " x ", height, " is not positive; made an empty texture");
    return std::shared_ptr<Texture>(new Texture(0, 0));
  }
  return std::shared_ptr<Texture>(new Texture(width, height));
}

std::shared_ptr<Texture> Texture::create(int width, int height, std::vector<Color32> pixels) {
  // The sign tests are needed besides the count: cast to size_t, -2 x -3 wraps around to 6 and
  // would match six pixels.
  if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    logError("Texture::create: ", pixels.size(), " pixels for a ", width, " x ", height, " texture; made an empty texture");
    return std::shared_ptr<Texture>(new Texture(0, 0));
  }
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(pixels)));
}

void Texture::setFilterMode(FilterMode mode) {
  if (mode == filter_) return;
  changing();
  filter_ = mode;
  ++revision_;
}

void Texture::pixelsUploaded() {
  if (!releaseOnUpload_) return;
  pixels_.clear();
  // clear() alone keeps the capacity, so the memory would stay in use. Width and height remain,
  // which lets setPixels() refill the texture.
  pixels_.shrink_to_fit();
}

bool Texture::setPixels(const std::vector<Color>& colors) {
  // Compared with width x height rather than pixels_.size(), so released pixels can be set again.
  // A destroyed texture is 0 x 0 and would accept an empty array, hence the second test.
  if (colors.size() != pixelCount() || destroyed_) {
    logError("Texture::setPixels: ", colors.size(), " colours for a ", width_, " x ", height_, " texture");
    return false;
  }
  changing();
  // The array may be empty after a release, and transform writes only into existing elements.
  pixels_.resize(colors.size());
  std::transform(colors.begin(), colors.end(), pixels_.begin(), [](Color c) { return Color32::from(c); });
  return true;
}

bool Texture::setPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixelCount() || destroyed_) {
    logError("Texture::setPixels32: ", pixels.size(), " pixels for a ", width_, " x ", height_, " texture");
    return false;
  }
  changing();
  pixels_ = pixels;
  return true;
}

void Texture::setPixelBlock(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& block) {
  // Negative sizes count as 0 and then copy nothing; a block with more pixels than needed is
  // accepted.
  if (block.size() < static_cast<std::size_t>(std::max(0, blockWidth)) * static_cast<std::size_t>(std::max(0, blockHeight))) {
    logError("Texture::setPixelBlock: block holds ", block.size(), " pixels, not ", blockWidth, " x ", blockHeight);
    return;
  }
  if (!hasPixels()) {
    logError("Texture::setPixelBlock: the texture keeps no pixels to write into");
    return;
  }
  changing();
  for (int row = 0; row < blockHeight; ++row) {
    int ty = y + row;
    if (ty < 0 || ty >= height_) continue;
    for (int col = 0; col < blockWidth; ++col) {
      int tx = x + col;
      // With x = -1 and a block 3 wide, column 0 is dropped and columns 1 and 2 land at 0 and 1.
      // The source index still uses the full block width, so clipping does not shift the rows.
      if (tx < 0 || tx >= width_) continue;
      pixels_[static_cast<std::size_t>(ty * width_ + tx)] = block[static_cast<std::size_t>(row * blockWidth + col)];
    }
  }
}

std::vector<Color> Texture::getPixels() const {
  std::vector<Color> colors(pixels_.size());
  std::transform(pixels_.begin(), pixels_.end(), colors.begin(), [](Color32 p) { return p.toColor(); });
  return colors;
}

Color32 Texture::pixel(int x, int y) const {
  // The size survives a release, so coordinates in range do not prove there is a pixel to read.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !hasPixels()) return {};
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void Texture::apply() {
  changing();
  if (!destroyed_) ++revision_;
}

bool Texture::resample(int newWidth, int newHeight) {
  if (newWidth < 1 || newHeight < 1 || pixels_.empty()) {
    logError("Texture::resample: cannot resample ", width_, " x ", height_, " to ", newWidth, " x ", newHeight);
    return false;
  }
  changing();
  // Reads the old width_ and height_, which therefore change only afterwards.
  pixels_ = resampleBilinear(pixels_, width_, height_, newWidth, newHeight);
  // The renderer's copy keeps the old size; updating it with the new rows would read past them.
  if (newWidth != width_ || newHeight != height_) gpu_.reset();
  width_ = newWidth;
  height_ = newHeight;
  return true;
}

void Texture::destroy() {
  // Has to come before gpu_.reset(), since without a renderer copy changing() notifies nobody.
  changing();
  gpu_.reset();
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = 0;
  height_ = 0;
  destroyed_ = true;
}

void Texture::setGpu(std::unique_ptr<GpuTexture> gpu) {
  // Notifies the outgoing copy, before it is replaced and freed.
  changing();
  gpu_ = std::move(gpu);
}

std::vector<Color32> resampleBilinear(const std::vector<Color32>& pixels, int width, int height, int newWidth,
                                      int newHeight) {
  static_assert(sizeof(Color32) == 4, "Color32 is four bytes, r g b a");
  std::vector<std::uint8_t> bytes(pixels.size() * sizeof(Color32));
  // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
  if (!pixels.empty()) std::memcpy(bytes.data(), pixels.data(), bytes.size());
  const std::vector<std::uint8_t> resampled = resampleRgba(bytes, width, height, newWidth, newHeight, ResampleFilter::Smooth);
  std::vector<Color32> out(resampled.size() / sizeof(Color32));
  if (!out.empty()) std::memcpy(out.data(), resampled.data(), resampled.size());
  return out;
}

}  // namespace platform
