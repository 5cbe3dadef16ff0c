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

}  // namespace

GpuTexture::~GpuTexture() {
  if (device_ == nullptr) return;
  device_->live_.erase(this);
  SDL_DestroyTexture(texture_);
}

RenderDevice::RenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

RenderDevice::~RenderDevice() {
  // The renderer destroys its textures with itself; the handles must not free them again.
  for (GpuTexture* gpu : live_) {
    SDL_DestroyTexture(gpu->texture_);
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

void RenderDevice::drawTexture(Texture& texture, Rect uv, Rect screen, Color tint) {
  if (texture.isDestroyed() || texture.width() == 0 || screen.width == 0.0F || screen.height == 0.0F) return;
  if (!upload(texture)) return;
  // A whole-texel source rectangle drawn with a copy: unrotated sprites need nothing more, and
  // the software renderer's copy samples exactly where the window's does.
  auto texel = [](float coordinate, int size) {
    return std::clamp(static_cast<int>(std::lround(coordinate * static_cast<float>(size))), 0, size);
  };
  int u0 = texel(uv.xMin(), texture.width());
  int u1 = texel(uv.xMax(), texture.width());
  int v0 = texel(uv.yMin(), texture.height());
  int v1 = texel(uv.yMax(), texture.height());
  // A part thinner than a texel still shows the texel it falls in.
  if (u1 == u0) {
    u1 = std::min(u0 + 1, texture.width());
    u0 = u1 - 1;
  }
  if (v1 == v0) {
    v1 = std::min(v0 + 1, texture.height());
    v0 = v1 - 1;
  }
  SDL_Rect source{u0, v0, u1 - u0, v1 - v0};
  SDL_FRect target{screen.xMin(), static_cast<float>(height()) - screen.yMax(), std::fabs(screen.width),
                   std::fabs(screen.height)};
  if (source.w == 1 && source.h == 1) {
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
  SDL_Texture* gpu = texture.gpu()->texture();
  SDL_SetTextureColorMod(gpu, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(gpu, color.a);
  if (SDL_RenderCopyExF(renderer_, gpu, &source, &target, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip)) != 0) {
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
