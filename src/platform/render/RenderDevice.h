// The one drawing interface both backends share: an SDL renderer (window or software surface)
// wrapped so that the engine's draw pass and textures never include SDL headers.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class RenderDevice;

// The renderer's copy of a texture. Freed with its texture, or forgotten (not freed twice) when
// the device goes first.
class GpuTexture {
 public:
  GpuTexture(RenderDevice* device, SDL_Texture* texture) : device_(device), texture_(texture) {}
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  SDL_Texture* texture() const { return texture_; }
  std::uint64_t uploadedRevision = ~std::uint64_t{0};

 private:
  friend class RenderDevice;
  RenderDevice* device_;
  SDL_Texture* texture_;
  // Copies at half, quarter, ... the size, made when the texture is first drawn that small, so a
  // downscaled picture is averaged instead of sampled (no stair steps on its curves).
  std::vector<SDL_Texture*> smaller_;
  std::uint64_t smallerRevision_ = ~std::uint64_t{0};
};

class RenderDevice {
 public:
  // Wraps (does not own) `renderer`; the backend destroys the renderer after the device.
  explicit RenderDevice(SDL_Renderer* renderer);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // The device drawing happens on (set by the backend), or nullptr without one.
  static RenderDevice* current();
  static void setCurrent(RenderDevice* device);

  // The drawable size in pixels.
  int width() const;
  int height() const;

  void clear(Color color);
  // Draws the part `uv` of `texture` (texture coordinates 0..1 from its bottom-left) into the
  // screen rectangle `screen` (pixels, origin bottom-left, y up), tinted by `tint` and
  // alpha-blended. A negative width or height mirrors that axis. Uploads the texture first when it
  // changed since the last upload; a destroyed or empty texture draws nothing. Texture
  // coordinates are rounded to whole texels and clamped to the texture; a part of one texel is
  // drawn as a fill of its tinted colour.
  void drawTexture(Texture& texture, Rect uv, Rect screen, Color tint);
  // Limits later texture drawing to `area` (pixels, origin bottom-left, rounded to whole pixels)
  // until called again; nullptr draws on the whole screen again. clear() always fills it all.
  void setClip(const Rect* area);
  // Reads the screen pixels of `area` (pixels, origin bottom-left), bottom row first; pixels
  // outside the screen read as transparent.
  std::vector<Color32> readPixels(int x, int y, int w, int h) const;

  // How many texture uploads the device has made, so a test can see an idle frame upload nothing.
  std::uint64_t uploadCount() const { return uploads_; }

 private:
  friend class GpuTexture;
  bool upload(Texture& texture);
  // The copy of `texture` at 1 / 2^level of its size (level 0: the texture itself), made if needed.
  SDL_Texture* smaller(Texture& texture, int level);

  SDL_Renderer* renderer_;
  std::set<GpuTexture*> live_;
  std::uint64_t uploads_ = 0;
};

}  // namespace platform
