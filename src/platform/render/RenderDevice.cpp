// Drawing through SDL_Renderer: texture uploads, quads as two triangles, screen read-back.
#include "platform/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace platform {

namespace {

RenderDevice* gCurrent = nullptr;

SDL_Color toSdl(Color c) {
  Color32 p = Color32::from(c);
  return {p.r, p.g, p.b, p.a};
}

// Half the size (rounded up) in each direction, each pixel the alpha-weighted mean of the 2 x 2
// it covers, so transparent neighbours do not darken an edge.
std::vector<Color32> halve(const std::vector<Color32>& pixels, int width, int height, int& outWidth, int& outHeight) {
  outWidth = std::max(1, (width + 1) / 2);
  outHeight = std::max(1, (height + 1) / 2);
  std::vector<Color32> out(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
  for (int y = 0; y < outHeight; ++y) {
    for (int x = 0; x < outWidth; ++x) {
      unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const int sx = std::min(2 * x + dx, width - 1);
          const int sy = std::min(2 * y + dy, height - 1);
          const Color32 p = pixels[static_cast<std::size_t>(sy * width + sx)];
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
          ++n;
        }
      }
      Color32& q = out[static_cast<std::size_t>(y * outWidth + x)];
      if (a > 0) {
        q.r = static_cast<std::uint8_t>((r + a / 2) / a);
        q.g = static_cast<std::uint8_t>((g + a / 2) / a);
        q.b = static_cast<std::uint8_t>((b + a / 2) / a);
      }
      q.a = static_cast<std::uint8_t>((a + n / 2) / n);
    }
  }
  return out;
}

// The smallest copy kept: 1 / 64 of the size.
constexpr int kMaxSmaller = 6;

void destroyAll(std::vector<SDL_Texture*>& textures) {
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  textures.clear();
}

}  // namespace

GpuTexture::~GpuTexture() {
  if (device_ == nullptr) return;
  device_->live_.erase(this);
  SDL_DestroyTexture(texture_);
  destroyAll(smaller_);
}

RenderDevice::RenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RenderDevice::~RenderDevice() {
  // The renderer destroys its textures with itself; the handles must not free them again.
  for (GpuTexture* gpu : live_) {
    SDL_DestroyTexture(gpu->texture_);
    destroyAll(gpu->smaller_);
    gpu->device_ = nullptr;
    gpu->texture_ = nullptr;
  }
  if (gCurrent == this) gCurrent = nullptr;
}

RenderDevice* RenderDevice::current() { return gCurrent; }
void RenderDevice::setCurrent(RenderDevice* device) { gCurrent = device; }

int RenderDevice::width() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int RenderDevice::height() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void RenderDevice::clear(Color color) {
  SDL_Color c = toSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

bool RenderDevice::upload(Texture& texture) {
  GpuTexture* gpu = texture.gpu();
  if (gpu != nullptr && gpu->device_ != this) {
    texture.setGpu(nullptr);  // made by a device that is gone
    gpu = nullptr;
  }
  if (gpu != nullptr && gpu->uploadedRevision == texture.revision()) return true;
  if (gpu == nullptr) {
    SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                          texture.height());
    if (made == nullptr) {
      logError("RenderDevice: cannot make a ", texture.width(), " x ", texture.height(), " texture: ", SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    auto owned = std::make_unique<GpuTexture>(this, made);
    gpu = owned.get();
    live_.insert(gpu);
    texture.setGpu(std::move(owned));
  }
  // Rows go up bottom-first as stored; texture coordinates count v from the bottom to match.
  SDL_UpdateTexture(gpu->texture_, nullptr, texture.pixels32().data(), texture.width() * 4);
  SDL_SetTextureScaleMode(gpu->texture_,
                          texture.filterMode() == FilterMode::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  gpu->uploadedRevision = texture.revision();
  ++uploads_;
  return true;
}

SDL_Texture* RenderDevice::smaller(Texture& texture, int level) {
  GpuTexture* gpu = texture.gpu();
  if (level <= 0) return gpu->texture_;
  if (gpu->smallerRevision_ != texture.revision()) {
    destroyAll(gpu->smaller_);
    gpu->smallerRevision_ = texture.revision();
  }
  if (static_cast<int>(gpu->smaller_.size()) >= level) return gpu->smaller_[static_cast<std::size_t>(level - 1)];
  // Each copy is made from the one before it.
  std::vector<Color32> pixels = texture.pixels32();
  int w = texture.width();
  int h = texture.height();
  for (int made = 1; made <= level; ++made) {
    int hw = 0;
    int hh = 0;
    pixels = halve(pixels, w, h, hw, hh);
    w = hw;
    h = hh;
    if (made <= static_cast<int>(gpu->smaller_.size())) continue;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (copy == nullptr) return gpu->smaller_.empty() ? gpu->texture_ : gpu->smaller_.back();
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(copy, nullptr, pixels.data(), w * 4);
    SDL_SetTextureScaleMode(copy, texture.filterMode() == FilterMode::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    gpu->smaller_.push_back(copy);
  }
  return gpu->smaller_.back();
}

void RenderDevice::drawTexture(Texture& texture, Rect uv, Rect screen, Color tint) {
  if (texture.isDestroyed() || texture.width() == 0 || screen.width == 0.0F || screen.height == 0.0F) return;
  if (!upload(texture)) return;
  // Drawn at half its size or less, a filtered texture is drawn from a copy averaged down to
  // within twice the drawn size; sampling the full one would skip texels and alias.
  int level = 0;
  if (texture.filterMode() == FilterMode::Bilinear) {
    const float across = std::fabs(uv.width) * static_cast<float>(texture.width()) / std::fabs(screen.width);
    const float up = std::fabs(uv.height) * static_cast<float>(texture.height()) / std::fabs(screen.height);
    for (float shrink = std::min(across, up); shrink >= 2.0F && level < kMaxSmaller; shrink *= 0.5F) ++level;
  }
  SDL_Texture* source = smaller(texture, level);
  int sourceW = texture.width();
  int sourceH = texture.height();
  for (int i = 0; i < level; ++i) {
    sourceW = std::max(1, (sourceW + 1) / 2);
    sourceH = std::max(1, (sourceH + 1) / 2);
  }
  // A whole-texel source rectangle drawn with a copy: unrotated sprites need nothing more, and
  // the software renderer's copy samples exactly where the window's does.
  auto texel = [](float coordinate, int size) {
    return std::clamp(static_cast<int>(std::lround(coordinate * static_cast<float>(size))), 0, size);
  };
  int u0 = texel(uv.xMin(), sourceW);
  int u1 = texel(uv.xMax(), sourceW);
  int v0 = texel(uv.yMin(), sourceH);
  int v1 = texel(uv.yMax(), sourceH);
  // A part thinner than a texel still shows the texel it falls in.
  if (u1 == u0) {
    u1 = std::min(u0 + 1, sourceW);
    u0 = u1 - 1;
  }
  if (v1 == v0) {
    v1 = std::min(v0 + 1, sourceH);
    v0 = v1 - 1;
  }
  SDL_Rect texels{u0, v0, u1 - u0, v1 - v0};
  SDL_FRect target{screen.xMin(), static_cast<float>(height()) - screen.yMax(), std::fabs(screen.width),
                   std::fabs(screen.height)};
  if (level == 0 && texels.w == 1 && texels.h == 1) {
    // One texel stretched (a dimming panel, a solid bar) is a fill of its tinted colour: the
    // software renderer then touches only the pixels on screen, however large the rectangle,
    // and blends them as it blends a tinted copy.
    Color32 colour = texture.pixel(u0, v0);
    Color32 by = Color32::from(tint);
    auto modulate = [](std::uint8_t channel, std::uint8_t factor) {
      return static_cast<std::uint8_t>(static_cast<unsigned>(channel) * factor / 255U);
    };
    SDL_SetRenderDrawColor(renderer_, modulate(colour.r, by.r), modulate(colour.g, by.g), modulate(colour.b, by.b),
                           modulate(colour.a, by.a));
    if (SDL_RenderFillRectF(renderer_, &target) != 0) logError("RenderDevice: filling a rectangle failed: ", SDL_GetError());
    return;
  }
  // Rows are stored bottom-first, so an upright draw flips SDL's top-down copy.
  bool mirrorX = (screen.width < 0.0F) != (uv.width < 0.0F);
  bool mirrorY = (screen.height < 0.0F) == (uv.height < 0.0F);
  int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
  SDL_Color color = toSdl(tint);
  SDL_SetTextureColorMod(source, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(source, color.a);
  if (SDL_RenderCopyExF(renderer_, source, &texels, &target, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip)) != 0) {
    logError("RenderDevice: drawing a texture failed: ", SDL_GetError());
  }
}

void RenderDevice::setClip(const Rect* area) {
  if (area == nullptr) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::lround(area->xMin()));
  int x1 = static_cast<int>(std::lround(area->xMax()));
  int y0 = static_cast<int>(std::lround(area->yMin()));
  int y1 = static_cast<int>(std::lround(area->yMax()));
  // An empty clip rectangle would mean "no clip" to SDL; keep a one-pixel one off screen instead.
  SDL_Rect rect = x1 > x0 && y1 > y0 ? SDL_Rect{x0, height() - y1, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &rect);
}

std::vector<Color32> RenderDevice::readPixels(int x, int y, int w, int h) const {
  std::vector<Color32> out(static_cast<std::size_t>(std::max(0, w)) * static_cast<std::size_t>(std::max(0, h)));
  int screenW = width();
  int screenH = height();
  // The part of the area on screen, in SDL's top-down rows.
  int x0 = std::max(x, 0);
  int y0 = std::max(y, 0);
  int x1 = std::min(x + w, screenW);
  int y1 = std::min(y + h, screenH);
  if (x0 >= x1 || y0 >= y1) return out;
  SDL_Rect rect{x0, screenH - y1, x1 - x0, y1 - y0};
  std::vector<Color32> rows(static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h));
  if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, rows.data(), rect.w * 4) != 0) {
    logError("RenderDevice: reading screen pixels failed: ", SDL_GetError());
    return out;
  }
  for (int row = 0; row < rect.h; ++row) {
    int screenY = y1 - 1 - row;  // SDL row 0 of the rect is the highest screen row
    for (int col = 0; col < rect.w; ++col) {
      out[static_cast<std::size_t>((screenY - y) * w + (x0 - x + col))] =
          rows[static_cast<std::size_t>(row * rect.w + col)];
    }
  }
  return out;
}

}  // namespace platform
