// Drawing through SDL_Renderer: texture uploads, quads as two triangles, screen read-back.
#include "platform/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <type_traits>

#include "platform/base/Log.h"
#include "platform/render/RowBands.h"
#include "platform/render/SoftwareBlit.h"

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

// The bytes of a part of its size, kept.
std::size_t sizeOf(const GpuTexture::Part& part) {
  return static_cast<std::size_t>(part.w) * static_cast<std::size_t>(part.h) * 4;
}

// The bytes a part holds: none while it is not kept.
std::size_t bytesOf(const GpuTexture::Part& part) {
  return part.texture != nullptr ? sizeOf(part) : part.scaled.size() * sizeof(Color32);
}

// Rows are handed over in bands of this many, each turned top-first in a small buffer.
constexpr int kBandRows = 64;

// Uploads bottom-first `pixels` (width x height) into `texture` with its rows top-first, the way
// SDL lays them out, so upright draws need no flip.
void updateTopFirst(SDL_Texture* texture, const Color32* pixels, int width, int height) {
  std::vector<Color32> band(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::min(height, kBandRows)));
  for (int top = 0; top < height; top += kBandRows) {
    const int rows = std::min(kBandRows, height - top);
    for (int row = 0; row < rows; ++row) {
      const Color32* source = pixels + static_cast<std::size_t>(height - 1 - (top + row)) * static_cast<std::size_t>(width);
      std::copy(source, source + width, band.begin() + static_cast<std::ptrdiff_t>(row) * width);
    }
    const SDL_Rect rect{0, top, width, rows};
    SDL_UpdateTexture(texture, &rect, band.data(), width * 4);
  }
}

SDL_ScaleMode scaleModeOf(const Texture& texture) {
  return texture.filterMode() == FilterMode::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
}

// The most bytes of scaled and mirrored parts a device keeps, in screens of its own size.
constexpr std::size_t kKeptScreens = 1;

// The flip of a part that is the level's pixels as stored, bottom row first, at their own size.
constexpr int kAsStored = -1;

// The colour of the w x h block at (u, v) of bottom-first `pixels` (rows `width` long) when every
// texel there is that one opaque colour.
std::optional<Color32> opaqueColourOf(const Color32* pixels, int width, int u, int v, int w, int h) {
  const Color32 first = pixels[static_cast<std::size_t>(v) * static_cast<std::size_t>(width) + static_cast<std::size_t>(u)];
  if (first.a != 255) return std::nullopt;
  for (int row = v; row < v + h; ++row) {
    const Color32* from = pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(u);
    if (!std::all_of(from, from + w, [first](Color32 p) { return p == first; })) return std::nullopt;
  }
  return first;
}

// A texel colour modulated by a tint as the software renderer does: each channel times the
// tint's, divided by 255 and rounded down.
Color32 tinted(Color32 colour, Color32 by) {
  auto modulate = [](std::uint8_t channel, std::uint8_t factor) {
    return static_cast<std::uint8_t>(static_cast<unsigned>(channel) * factor / 255U);
  };
  return {modulate(colour.r, by.r), modulate(colour.g, by.g), modulate(colour.b, by.b), modulate(colour.a, by.a)};
}

// What a draw shows and where: the level it reads (see drawTexture) and that level's size, the
// whole texels [u0, u1) x [v0, v1) counted from its bottom-left, the target in SDL's top-down
// pixels, and whether it is mirrored across and up.
struct DrawShape {
  int level, sourceW, sourceH, u0, u1, v0, v1;
  SDL_FRect target;
  bool mirrorX, mirrorY;
};

DrawShape shapeOf(const Texture& texture, Rect uv, Rect screen, int screenHeight) {
  // Drawn at half its size or less, a filtered texture is drawn from a copy averaged down to
  // within twice the drawn size; sampling the full one would skip texels and alias.
  int level = 0;
  if (texture.filterMode() == FilterMode::Bilinear) {
    const float across = std::fabs(uv.width) * static_cast<float>(texture.width()) / std::fabs(screen.width);
    const float up = std::fabs(uv.height) * static_cast<float>(texture.height()) / std::fabs(screen.height);
    for (float shrink = std::min(across, up); shrink >= 2.0F && level < kMaxSmaller; shrink *= 0.5F) ++level;
  }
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
  const SDL_FRect target{screen.xMin(), static_cast<float>(screenHeight) - screen.yMax(), std::fabs(screen.width),
                         std::fabs(screen.height)};
  // Rows are uploaded top-first, so only a mirrored draw flips.
  return {level, sourceW, sourceH, u0, u1, v0, v1, target, (screen.width < 0.0F) != (uv.width < 0.0F),
          (screen.height < 0.0F) != (uv.height < 0.0F)};
}

// Whether a draw of `shape` is one texel stretched, drawn as a fill.
bool isOneTexel(const DrawShape& shape) { return shape.level == 0 && shape.u1 - shape.u0 == 1 && shape.v1 - shape.v0 == 1; }

// Where the software renderer draws `target`: the rectangle truncated to whole pixels.
SDL_Rect truncated(const SDL_FRect& target) {
  return {static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w), static_cast<int>(target.h)};
}

// The part a software draw of `shape` at `at` is made from (see RenderDevice::part), or nothing
// when it is a plain copy of the whole texture at its size.
std::optional<GpuTexture::Part> partOf(const DrawShape& shape, const SDL_Rect& at) {
  const int texelW = shape.u1 - shape.u0;
  const int texelH = shape.v1 - shape.v0;
  const bool whole = texelW == shape.sourceW && texelH == shape.sourceH;
  if (whole && !shape.mirrorX && !shape.mirrorY && at.w == texelW && at.h == texelH) return std::nullopt;
  // Such a draw of the copy stored bottom row first, as it was before, was a copy mirrored
  // vertically unless mirrored up, which the software renderer scales and mirrors into new
  // surfaces every time before blending. It is prepared once instead (the same pixels), and
  // then only blended while the texture stays the same.
  const int flip = (shape.mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (shape.mirrorY ? 0 : SDL_FLIP_VERTICAL);
  // Mirrored up only: that was a plain copy of the stored rows; drawn so again, from a copy in
  // that order.
  if (flip == 0) return GpuTexture::Part{shape.level, 0, 0, shape.sourceW, shape.sourceH, shape.sourceW, shape.sourceH, kAsStored, 0, 0, 0, nullptr};
  return GpuTexture::Part{shape.level, shape.u0, shape.v0, texelW, texelH, at.w, at.h, flip, 0, 0, 0, nullptr};
}

// The pixels SDL's software fill of `target` covers: the corner truncated, at least one pixel each
// way, moved by the viewport's corner and cut to `bounds` (see RenderDevice::drawableArea).
bool fillArea(const SDL_FRect& target, const SDL_Rect& bounds, const SDL_Rect& viewport, SDL_Rect& drawn) {
  const SDL_Rect area{static_cast<int>(target.x) + viewport.x, static_cast<int>(target.y) + viewport.y,
                      std::max(static_cast<int>(target.w), 1), std::max(static_cast<int>(target.h), 1)};
  return SDL_IntersectRect(&area, &bounds, &drawn) == SDL_TRUE;
}

// The clip rectangle SDL is given for `area` (pixels, origin bottom-left, rounded to whole pixels)
// on a screen `height` pixels high.
SDL_Rect clipRectOf(const Rect& area, int height) {
  const int x0 = static_cast<int>(std::lround(area.xMin()));
  const int x1 = static_cast<int>(std::lround(area.xMax()));
  const int y0 = static_cast<int>(std::lround(area.yMin()));
  const int y1 = static_cast<int>(std::lround(area.yMax()));
  // An empty clip rectangle would mean "no clip" to SDL; keep a one-pixel one off screen instead.
  return x1 > x0 && y1 > y0 ? SDL_Rect{x0, height - y1, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
}

// Appends the parts of `from` outside `hole` to `out`: at most four, the bands above and below it
// and the two sides between them.
void appendOutside(SDL_Rect from, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
  SDL_Rect inside{};
  if (SDL_IntersectRect(&from, &hole, &inside) == SDL_FALSE) {
    out.push_back(from);
    return;
  }
  const int right = from.x + from.w;
  const int insideRight = inside.x + inside.w;
  const int insideBottom = inside.y + inside.h;
  if (inside.y > from.y) out.push_back({from.x, from.y, from.w, inside.y - from.y});
  if (insideBottom < from.y + from.h) out.push_back({from.x, insideBottom, from.w, from.y + from.h - insideBottom});
  if (inside.x > from.x) out.push_back({from.x, inside.y, inside.x - from.x, inside.h});
  if (insideRight < right) out.push_back({insideRight, inside.y, right - insideRight, inside.h});
}

// The largest two opaque rectangles drawn after the draw at hand (few, so choosing costs nothing).
class Covers {
 public:
  // Keeps `cover` when it is among the largest two and not inside one kept; false when what is
  // kept stays as it was.
  bool add(const SDL_Rect& cover) {
    auto kept = std::span(covers_.data(), count_);
    if (std::any_of(kept.begin(), kept.end(), [&](const SDL_Rect& other) { return within(cover, other); })) return false;
    // One round a kept cover takes its place.
    count_ = static_cast<std::size_t>(std::remove_if(kept.begin(), kept.end(), [&](const SDL_Rect& other) { return within(other, cover); }) -
                                      kept.begin());
    if (count_ < covers_.size()) {
      covers_[count_++] = cover;
    } else {
      SDL_Rect& smaller = area(covers_[0]) <= area(covers_[1]) ? covers_[0] : covers_[1];
      if (area(cover) <= area(smaller)) return false;
      smaller = cover;
    }
    if (count_ == 2 && area(covers_[0]) < area(covers_[1])) std::swap(covers_[0], covers_[1]);
    return true;
  }

  // Appends the pieces of `whole` outside every cover to `out`: cut by the largest, then each
  // piece by the other (`out` holds the pieces of the first cut before them).
  void cut(const SDL_Rect& whole, std::vector<SDL_Rect>& out) const {
    std::size_t begin = out.size();
    out.push_back(whole);
    for (std::size_t c = 0; c < count_; ++c) {
      const std::size_t end = out.size();
      for (std::size_t p = begin; p < end; ++p) appendOutside(out[p], covers_[c], out);
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(begin), out.begin() + static_cast<std::ptrdiff_t>(end));
    }
  }

 private:
  static long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }
  static bool within(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
  }

  std::array<SDL_Rect, 2> covers_{};
  std::size_t count_ = 0;
};

bool samePart(const GpuTexture::Part& p, const GpuTexture::Part& key) {
  return p.level == key.level && p.u == key.u && p.v == key.v && p.texelW == key.texelW && p.texelH == key.texelH &&
         p.w == key.w && p.h == key.h && p.flip == key.flip;
}

}  // namespace

// A frame's clears, draws and clip changes in the order they were asked for (a clear has no
// texture, a clip change holds the clip or nothing in `clip`), and while they are drawn the parts
// of the screen the one being drawn shows.
struct RenderDevice::Held {
  enum class Kind { Clear, Draw, Clip };
  struct Draw {
    Kind kind;
    Texture* texture;
    Rect uv;
    Rect screen;
    Color tint;
    std::optional<Rect> clip = {};
    // The renderer's clip while it is drawn (nothing: the whole screen), and where its pieces of
    // the screen start in `pieces` and how many there are (-1: all of the screen).
    std::optional<SDL_Rect> clipped = {};
    std::size_t firstPiece = 0;
    int pieceCount = -1;
  };
  std::vector<Draw> draws;
  std::vector<SDL_Rect> pieces;
  // While drawing: the pieces the draw being drawn shows.
  const SDL_Rect* shown = nullptr;
  int shownCount = -1;
  // While drawing: the writes into the screen's rows not made yet (see writeHeld), each an area
  // and what to do there, and the pixels made for them alone.
  struct Write {
    SDL_Rect area;
    std::function<void(Color32* rows, int stride, const blit::Area& area)> into;
  };
  std::vector<Write> writes;
  std::vector<std::vector<Color32>> buffers;
  bool holding = false;
  bool drawing = false;
};

template <class Draw>
void RenderDevice::forEachShown(const SDL_Rect& bounds, Draw&& draw) const {
  if (held_ == nullptr || held_->shownCount < 0) {
    draw(bounds);
    return;
  }
  for (int i = 0; i < held_->shownCount; ++i) {
    SDL_Rect piece{};
    if (SDL_IntersectRect(&bounds, &held_->shown[i], &piece) == SDL_TRUE) draw(piece);
  }
}

// Held writes read kept parts' pixels and spans where they are while the part list grows, which
// holds only while a part moves without copying.
static_assert(std::is_nothrow_move_constructible_v<GpuTexture::Part>);

template <class Write>
void RenderDevice::writeShown(const SDL_Rect& bounds, const Write& write) {
  if (held_ != nullptr && held_->drawing) {
    forEachShown(bounds, [&](const SDL_Rect& area) { held_->writes.push_back({area, write}); });
    return;
  }
  // Earlier draws are still queued in the renderer; they land first.
  SDL_RenderFlush(renderer_);
  SDL_LockSurface(screen_);
  forEachShown(bounds, [&](const SDL_Rect& area) {
    write(static_cast<Color32*>(screen_->pixels), screen_->pitch / 4, blit::Area{area.x, area.y, area.w, area.h});
  });
  SDL_UnlockSurface(screen_);
}

void RenderDevice::writeHeld(const SDL_Rect* under) {
  if (held_ == nullptr || held_->writes.empty()) return;
  Held& held = *held_;
  const SDL_Rect within = under != nullptr ? *under : SDL_Rect{0, 0, screen_->w, screen_->h};
  int top = std::numeric_limits<int>::max();
  int bottom = 0;
  std::int64_t pixels = 0;
  for (const Held::Write& write : held.writes) {
    SDL_Rect part{};
    if (SDL_IntersectRect(&write.area, &within, &part) == SDL_FALSE) continue;
    top = std::min(top, part.y);
    bottom = std::max(bottom, part.y + part.h);
    pixels += static_cast<std::int64_t>(part.w) * part.h;
  }
  if (pixels > 0) {
    // Blocks of about a quarter of a megabyte: a core's cache holds one with room to spare.
    const int blockRows = std::max(16, (1 << 16) / std::max(screen_->w, 1));
    SDL_RenderFlush(renderer_);
    SDL_LockSurface(screen_);
    auto* rows = static_cast<Color32*>(screen_->pixels);
    const int stride = screen_->pitch / 4;
    inRowBlocks(bottom - top, blockRows, pixels, [&](int first, int end) {
      const SDL_Rect block{within.x, top + first, within.w, end - first};
      for (const Held::Write& write : held.writes) {
        SDL_Rect part{};
        if (SDL_IntersectRect(&write.area, &block, &part) == SDL_TRUE) write.into(rows, stride, {part.x, part.y, part.w, part.h});
      }
    });
    SDL_UnlockSurface(screen_);
  }
  if (under == nullptr) {
    held.writes.clear();
    held.buffers.clear();
    return;
  }
  // What lies outside stays held, in the same order.
  std::vector<Held::Write> outside;
  std::vector<SDL_Rect> pieces;
  for (Held::Write& write : held.writes) {
    pieces.clear();
    appendOutside(write.area, *under, pieces);
    for (const SDL_Rect& piece : pieces) outside.push_back({piece, write.into});
  }
  held.writes = std::move(outside);
}

void RenderDevice::writeHeldUnder(const SDL_FRect& target) {
  if (held_ == nullptr || held_->writes.empty()) return;
  SDL_Rect bounds{};
  SDL_Rect viewport{};
  if (!drawableArea(bounds, viewport)) return;
  // Every pixel the rectangle reaches into, with one more around it for SDL's rounding.
  const int x0 = static_cast<int>(std::floor(target.x)) - 1 + viewport.x;
  const int y0 = static_cast<int>(std::floor(target.y)) - 1 + viewport.y;
  const int x1 = static_cast<int>(std::ceil(target.x + target.w)) + 1 + viewport.x;
  const int y1 = static_cast<int>(std::ceil(target.y + target.h)) + 1 + viewport.y;
  const SDL_Rect reached{x0, y0, x1 - x0, y1 - y0};
  SDL_Rect under{};
  if (SDL_IntersectRect(&reached, &bounds, &under) == SDL_TRUE) writeHeld(&under);
}

void RenderDevice::keepForWrites(std::vector<Color32>&& pixels) {
  if (held_ != nullptr && held_->drawing && !pixels.empty()) held_->buffers.push_back(std::move(pixels));
}

GpuTexture::~GpuTexture() {
  if (device_ == nullptr) return;
  device_->live_.erase(this);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  destroyAll(smaller_);
  for (const Part& part : parts_) {
    device_->keptBytes_ -= bytesOf(part);
    if (part.texture != nullptr) SDL_DestroyTexture(part.texture);
  }
}

RenderDevice::RenderDevice(SDL_Renderer* renderer, SDL_Surface* screen) : renderer_(renderer), screen_(screen) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  blitsItself_ = software_ && screen_ != nullptr && screen_->format->format == SDL_PIXELFORMAT_RGBA32 &&
                 screen_->pitch % 4 == 0;
  if (blitsItself_) held_ = std::make_unique<Held>();
}

RenderDevice::~RenderDevice() {
  // The renderer destroys its textures with itself; the handles must not free them again.
  for (GpuTexture* gpu : live_) {
    if (gpu->texture_ != nullptr) SDL_DestroyTexture(gpu->texture_);
    destroyAll(gpu->smaller_);
    for (const GpuTexture::Part& part : gpu->parts_) {
      if (part.texture != nullptr) SDL_DestroyTexture(part.texture);
    }
    gpu->parts_.clear();
    gpu->device_ = nullptr;
    gpu->texture_ = nullptr;
  }
  if (gCurrent == this) gCurrent = nullptr;
}

void GpuTexture::beforeTextureChange() {
  if (device_ != nullptr) device_->drawHeld();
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
  if (held_ == nullptr || !held_->holding) {
    clearNow(color);
    return;
  }
  held_->draws.push_back({Held::Kind::Clear, nullptr, {}, {}, color});
}

void RenderDevice::clearNow(Color color) {
  SDL_Color c = toSdl(color);
  if (blitsItself_ && SDL_GetRenderTarget(renderer_) == nullptr) {
    // The whole screen, whatever the clip, as SDL clears it.
    const Color32 colour{c.r, c.g, c.b, c.a};
    writeShown({0, 0, screen_->w, screen_->h},
               [colour](Color32* rows, int stride, const blit::Area& area) { blit::fill(rows, stride, area, colour); });
    return;
  }
  writeHeld();
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

GpuTexture* RenderDevice::handle(Texture& texture) {
  GpuTexture* gpu = texture.gpu();
  if (gpu != nullptr && gpu->device_ != this) {
    texture.setGpu(nullptr);  // made by a device that is gone
    gpu = nullptr;
  }
  if (gpu != nullptr) return gpu;
  if (!texture.hasPixels()) {
    logError("RenderDevice: a ", texture.width(), " x ", texture.height(),
             " texture released its pixels and has no copy on this device; it is not drawn");
    return nullptr;
  }
  auto owned = std::make_unique<GpuTexture>(this, nullptr);
  gpu = owned.get();
  live_.insert(gpu);
  texture.setGpu(std::move(owned));
  return gpu;
}

SDL_Texture* RenderDevice::topFirst(Texture& texture) {
  GpuTexture* gpu = texture.gpu();
  if (gpu->texture_ != nullptr && gpu->uploadedRevision == texture.revision()) return gpu->texture_;
  if (gpu->texture_ == nullptr) {
    gpu->texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(),
                                      texture.height());
    if (gpu->texture_ == nullptr) {
      logError("RenderDevice: cannot make a ", texture.width(), " x ", texture.height(), " texture: ", SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(gpu->texture_, SDL_BLENDMODE_BLEND);
  }
  // Without pixels only the filter can have changed.
  if (texture.hasPixels()) {
    const std::vector<Color32>& pixels = texture.pixels32();
    updateTopFirst(gpu->texture_, pixels.data(), texture.width(), texture.height());
    gpu->opaque = std::all_of(pixels.begin(), pixels.end(), [](Color32 p) { return p.a == 255; });
    gpu->opaqueRevision = texture.revision();
    ++uploads_;
  }
  SDL_SetTextureScaleMode(gpu->texture_, scaleModeOf(texture));
  gpu->uploadedRevision = texture.revision();
  // Held writes may still read the pixels a texture lets go of now.
  if (texture.releasesPixelsOnUpload()) writeHeld();
  texture.pixelsUploaded();
  return gpu->texture_;
}

std::vector<Color32> RenderDevice::levelPixels(Texture& texture, int level, int& width, int& height) {
  width = texture.width();
  height = texture.height();
  std::vector<Color32> pixels;
  if (texture.hasPixels()) {
    pixels = texture.pixels32();
  } else {
    // Copied unchanged into a target of the same size and read back, then turned bottom-first.
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    std::vector<Color32> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    SDL_Texture* source = topFirst(texture);
    if (source != nullptr) SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    const bool read = copy != nullptr && source != nullptr && SDL_SetRenderTarget(renderer_, copy) == 0 &&
                      SDL_RenderCopy(renderer_, source, nullptr, nullptr) == 0 &&
                      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), width * 4) == 0;
    if (source != nullptr) SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, before);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (copy != nullptr) SDL_DestroyTexture(copy);
    if (!read) logError("RenderDevice: reading back a ", width, " x ", height, " texture failed: ", SDL_GetError());
    pixels.resize(rows.size());
    for (int y = 0; y < height; ++y) {
      const auto from = rows.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width;
      std::copy(from, from + width, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
  }
  for (int i = 0; i < level; ++i) {
    int hw = 0;
    int hh = 0;
    pixels = halve(pixels, width, height, hw, hh);
    width = hw;
    height = hh;
  }
  return pixels;
}

SDL_Texture* RenderDevice::smaller(Texture& texture, int level) {
  GpuTexture* gpu = texture.gpu();
  if (level <= 0) return topFirst(texture);
  if (gpu->smallerRevision_ != texture.revision()) {
    destroyAll(gpu->smaller_);
    gpu->smallerRevision_ = texture.revision();
  }
  if (static_cast<int>(gpu->smaller_.size()) >= level) return gpu->smaller_[static_cast<std::size_t>(level - 1)];
  // Each copy is made from the one before it.
  int w = 0;
  int h = 0;
  std::vector<Color32> pixels = levelPixels(texture, 0, w, h);
  for (int made = 1; made <= level; ++made) {
    int hw = 0;
    int hh = 0;
    pixels = halve(pixels, w, h, hw, hh);
    w = hw;
    h = hh;
    if (made <= static_cast<int>(gpu->smaller_.size())) continue;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (copy == nullptr) return gpu->smaller_.empty() ? topFirst(texture) : gpu->smaller_.back();
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    updateTopFirst(copy, pixels.data(), w, h);
    ++uploads_;
    SDL_SetTextureScaleMode(copy, scaleModeOf(texture));
    gpu->smaller_.push_back(copy);
  }
  return gpu->smaller_.back();
}

void RenderDevice::beginFrame() {
  drawHeld();
  ++frame_;
  for (GpuTexture* gpu : live_) {
    std::erase_if(gpu->parts_, [this](const GpuTexture::Part& part) {
      if (part.lastFrame + 1 >= frame_) return false;
      keptBytes_ -= bytesOf(part);
      if (part.texture != nullptr) SDL_DestroyTexture(part.texture);
      return true;
    });
  }
  if (held_ != nullptr) held_->holding = true;
}

void RenderDevice::endFrame() {
  drawHeld();
  if (held_ != nullptr) held_->holding = false;
}

void RenderDevice::drawHeld() {
  if (held_ == nullptr || held_->drawing || held_->draws.empty()) return;
  Held& held = *held_;
  held.drawing = true;
  // The renderer's clip at each draw: as it stands, then as the held changes set it.
  std::optional<SDL_Rect> clip;
  if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) {
    SDL_Rect rect{};
    SDL_RenderGetClipRect(renderer_, &rect);
    clip = rect;
  }
  for (Held::Draw& draw : held.draws) {
    if (draw.kind == Held::Kind::Clip) clip = draw.clip ? std::optional<SDL_Rect>(clipRectOf(*draw.clip, height())) : std::nullopt;
    draw.clipped = clip;
  }
  // From the last draw back: each is drawn only on the screen outside the two largest opaque
  // covers drawn after it (a clear covers the whole screen). Whatever it draws inside them is
  // overwritten, whatever lies between, so leaving it out changes no pixel.
  const SDL_Rect whole{0, 0, screen_->w, screen_->h};
  Covers covers;
  held.pieces.clear();
  std::size_t firstPiece = 0;
  int pieceCount = -1;
  for (std::size_t i = held.draws.size(); i-- > 0;) {
    Held::Draw& draw = held.draws[i];
    draw.firstPiece = firstPiece;
    draw.pieceCount = pieceCount;
    SDL_Rect cover = whole;
    if (draw.kind == Held::Kind::Clip || (draw.kind == Held::Kind::Draw && !coverOf(i, cover))) continue;
    if (!covers.add(cover)) continue;
    firstPiece = held.pieces.size();
    covers.cut(whole, held.pieces);
    pieceCount = static_cast<int>(held.pieces.size() - firstPiece);
  }
  for (const Held::Draw& draw : held.draws) {
    held.shown = held.pieces.data() + draw.firstPiece;
    held.shownCount = draw.pieceCount;
    switch (draw.kind) {
      case Held::Kind::Clear: clearNow(draw.tint); break;
      case Held::Kind::Draw: drawNow(*draw.texture, draw.uv, draw.screen, draw.tint); break;
      case Held::Kind::Clip: setClipNow(draw.clip ? &*draw.clip : nullptr); break;
    }
  }
  writeHeld();
  held.shown = nullptr;
  held.shownCount = -1;
  held.draws.clear();
  held.drawing = false;
}

bool RenderDevice::coverOf(std::size_t at, SDL_Rect& cover) {
  const Held::Draw& draw = held_->draws[at];
  Texture& texture = *draw.texture;
  const Color32 tint = Color32::from(draw.tint);
  if (tint.a != 255 || texture.isDestroyed() || texture.width() == 0 || draw.screen.width == 0.0F || draw.screen.height == 0.0F) {
    return false;
  }
  const DrawShape shape = shapeOf(texture, draw.uv, draw.screen, height());
  SDL_Rect bounds{};
  SDL_Rect viewport{};
  if (!drawableArea(draw.clipped ? &*draw.clipped : nullptr, bounds, viewport)) return false;
  SDL_FRect target = shape.target;
  std::optional<Color32> colour;
  if (isOneTexel(shape)) {
    if (texture.hasPixels()) colour = texture.pixel(shape.u0, shape.v0);
  } else {
    const SDL_Rect drawn = truncated(shape.target);
    const std::optional<GpuTexture::Part> key = partOf(shape, drawn);
    if (!key) {
      // An opaque texture copied at its size from its own pixels (see copyWhole).
      if (shape.level != 0 || !texture.hasPixels() || !opaqueNow(texture)) return false;
      const SDL_Rect placed{drawn.x + viewport.x, drawn.y + viewport.y, texture.width(), texture.height()};
      return SDL_IntersectRect(&placed, &bounds, &cover) == SDL_TRUE;
    }
    // A part drawn as a fill: known once it was found to be one colour and the texture has not
    // changed since (drawing it then finds the same).
    if (key->flip == kAsStored || drawn.w <= 0 || drawn.h <= 0) return false;
    for (const GpuTexture::Part& part : texture.gpu()->parts_) {
      if (samePart(part, *key) && part.revision == texture.revision()) colour = part.solid;
    }
    target = {static_cast<float>(drawn.x), static_cast<float>(drawn.y), static_cast<float>(drawn.w), static_cast<float>(drawn.h)};
  }
  return colour && tinted(*colour, tint).a == 255 && fillArea(target, bounds, viewport, cover);
}

SDL_Texture* RenderDevice::makePart(Texture& texture, const GpuTexture::Part& key, std::optional<Color32>& solid) {
  int sourceW = texture.width();
  int sourceH = texture.height();
  std::vector<Color32> reduced;
  if (key.level > 0 || !texture.hasPixels()) reduced = levelPixels(texture, key.level, sourceW, sourceH);
  const Color32* pixels = reduced.empty() ? texture.pixels32().data() : reduced.data();
  solid = opaqueColourOf(pixels, sourceW, key.u, key.v, key.texelW, key.texelH);
  if (solid) return nullptr;
  SDL_Texture* source = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sourceW, sourceH);
  if (source == nullptr) {
    logError("RenderDevice: cannot make a ", sourceW, " x ", sourceH, " texture: ", SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(source, nullptr, pixels, sourceW * 4);
  ++uploads_;
  SDL_SetTextureScaleMode(source, scaleModeOf(texture));
  if (key.flip == kAsStored) {
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    return source;
  }
  reduced = {};
  SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
  bool drawn = false;
  if (made != nullptr) {
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    const SDL_Rect texels{key.u, key.v, key.texelW, key.texelH};
    drawn = SDL_SetRenderTarget(renderer_, made) == 0 && SDL_RenderCopy(renderer_, source, &texels, nullptr) == 0 &&
            mirrorTarget(made, key.w, key.h, key.flip);
    SDL_SetRenderTarget(renderer_, before);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  }
  SDL_DestroyTexture(source);
  if (!drawn) {
    logError("RenderDevice: preparing a ", key.w, " x ", key.h, " draw failed: ", SDL_GetError());
    if (made != nullptr) SDL_DestroyTexture(made);
    return nullptr;
  }
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  return made;
}

bool RenderDevice::mirrorTarget(SDL_Texture* target, int w, int h, int flip) {
  // Band by band, so only two bands are held at a time: rows swapped with their mirror rows
  // for a vertical flip, each row reversed for a horizontal one.
  const bool vertical = (flip & SDL_FLIP_VERTICAL) != 0;
  const bool horizontal = (flip & SDL_FLIP_HORIZONTAL) != 0;
  std::vector<std::uint32_t> top(static_cast<std::size_t>(w) * kBandRows);
  std::vector<std::uint32_t> bottom(top.size());
  auto reverseRows = [w](std::vector<std::uint32_t>& band, int rows) {
    for (int row = 0; row < rows; ++row) {
      std::reverse(band.begin() + static_cast<std::ptrdiff_t>(row) * w, band.begin() + static_cast<std::ptrdiff_t>(row + 1) * w);
    }
  };
  auto turnOver = [w](std::vector<std::uint32_t>& band, int rows) {
    for (int a = 0, b = rows - 1; a < b; ++a, --b) {
      std::swap_ranges(band.begin() + static_cast<std::ptrdiff_t>(a) * w, band.begin() + static_cast<std::ptrdiff_t>(a + 1) * w,
                       band.begin() + static_cast<std::ptrdiff_t>(b) * w);
    }
  };
  auto read = [&](int y, int rows, std::vector<std::uint32_t>& band) {
    const SDL_Rect rect{0, y, w, rows};
    return SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, band.data(), w * 4) == 0;
  };
  auto write = [&](int y, int rows, const std::vector<std::uint32_t>& band) {
    const SDL_Rect rect{0, y, w, rows};
    return SDL_UpdateTexture(target, &rect, band.data(), w * 4) == 0;
  };
  if (!vertical) {
    for (int y = 0; y < h && horizontal; y += kBandRows) {
      const int rows = std::min(kBandRows, h - y);
      if (!read(y, rows, top)) return false;
      reverseRows(top, rows);
      if (!write(y, rows, top)) return false;
    }
    return true;
  }
  for (int y = 0; y < h / 2; y += kBandRows) {
    const int rows = std::min(kBandRows, h / 2 - y);
    const int mirror = h - y - rows;
    if (!read(y, rows, top) || !read(mirror, rows, bottom)) return false;
    turnOver(top, rows);
    turnOver(bottom, rows);
    if (horizontal) {
      reverseRows(top, rows);
      reverseRows(bottom, rows);
    }
    if (!write(y, rows, bottom) || !write(mirror, rows, top)) return false;
  }
  if (h % 2 == 1 && horizontal) {
    if (!read(h / 2, 1, top)) return false;
    reverseRows(top, 1);
    if (!write(h / 2, 1, top)) return false;
  }
  return true;
}

RenderDevice::PartUse RenderDevice::usePart(Texture& texture, const GpuTexture::Part& key, GpuTexture::Part*& found) {
  GpuTexture& gpu = *texture.gpu();
  auto at = std::find_if(gpu.parts_.begin(), gpu.parts_.end(), [&key](const GpuTexture::Part& p) { return samePart(p, key); });
  if (at == gpu.parts_.end()) {
    at = gpu.parts_.insert(gpu.parts_.end(), key);
    at->revision = texture.revision();
    at->changedFrame = frame_;
  }
  found = &*at;
  found->lastFrame = frame_;
  if (found->revision != texture.revision()) {
    // A part whose texture changes every frame or two (an animated effect) is made for each draw
    // and not kept, so it holds no memory between its draws; one that changes now and then is
    // made again and kept.
    dropPart(*found);
    const bool churning = frame_ - found->changedFrame <= 2;
    found->revision = texture.revision();
    found->changedFrame = frame_;
    if (churning) return PartUse::MakeForThisDraw;
  }
  if (bytesOf(*found) > 0) return PartUse::Kept;
  // Kept once its texture has stayed the same for a few frames, and while within budget.
  if (frame_ - found->changedFrame <= 2 && found->changedFrame != frame_) return PartUse::MakeForThisDraw;
  const std::size_t budget = kKeptScreens * static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4;
  if (keptBytes_ + sizeOf(*found) > budget) return PartUse::MakeForThisDraw;
  return PartUse::MakeAndKeep;
}

void RenderDevice::dropPart(GpuTexture::Part& part) {
  keptBytes_ -= bytesOf(part);
  if (part.texture != nullptr) SDL_DestroyTexture(part.texture);
  part.texture = nullptr;
  part.scaled = {};
  part.spans = {};
  part.solid.reset();
}

SDL_Texture* RenderDevice::part(Texture& texture, GpuTexture::Part key, bool& transient, std::optional<Color32>& solid) {
  GpuTexture::Part* found = nullptr;
  const PartUse use = usePart(texture, key, found);
  transient = use == PartUse::MakeForThisDraw;
  solid = found->solid;
  if (solid) return nullptr;
  if (use == PartUse::Kept) return found->texture;
  SDL_Texture* made = makePart(texture, key, solid);
  // One colour costs nothing to keep: it holds until the texture changes.
  found->solid = solid;
  if (made != nullptr && use == PartUse::MakeAndKeep) {
    found->texture = made;
    keptBytes_ += bytesOf(*found);
  }
  return made;
}

void RenderDevice::drawTexture(Texture& texture, Rect uv, Rect screen, Color tint) {
  if (held_ == nullptr || !held_->holding) {
    drawNow(texture, uv, screen, tint);
    return;
  }
  if (texture.isDestroyed() || texture.width() == 0 || screen.width == 0.0F || screen.height == 0.0F) return;
  if (handle(texture) == nullptr) return;
  held_->draws.push_back({Held::Kind::Draw, &texture, uv, screen, tint});
}

void RenderDevice::drawNow(Texture& texture, Rect uv, Rect screen, Color tint) {
  if (texture.isDestroyed() || texture.width() == 0 || screen.width == 0.0F || screen.height == 0.0F) return;
  if (handle(texture) == nullptr) return;
  const DrawShape shape = shapeOf(texture, uv, screen, height());
  const auto& [level, sourceW, sourceH, u0, u1, v0, v1, target, mirrorX, mirrorY] = shape;
  if (isOneTexel(shape)) {
    // One texel stretched (a dimming panel, a solid bar) is a fill of its tinted colour: the
    // software renderer then touches only the pixels on screen, however large the rectangle,
    // and blends them as it blends a tinted copy.
    Color32 colour = texture.pixel(u0, v0);
    if (!texture.hasPixels()) {
      int w = 0;
      int h = 0;
      colour = levelPixels(texture, 0, w, h)[static_cast<std::size_t>(v0 * w + u0)];
    }
    fillBlended(target, tinted(colour, Color32::from(tint)));
    return;
  }
  const SDL_Rect texels{u0, sourceH - v1, u1 - u0, v1 - v0};
  SDL_Color color = toSdl(tint);
  if (software_) {
    const SDL_Rect at = truncated(target);
    if (std::optional<GpuTexture::Part> drawnFrom = partOf(shape, at)) {
      const GpuTexture::Part& key = *drawnFrom;
      const int flip = key.flip == kAsStored ? 0 : key.flip;
      if (flip != 0) {
        const SDL_Rect screenRect{0, 0, width(), height()};
        if (at.w <= 0 || at.h <= 0 || SDL_HasIntersection(&at, &screenRect) == SDL_FALSE) return;
      }
      // A screen the device can write itself gets the part scaled, turned and blended straight
      // into its rows, with the same arithmetic and no surfaces in between.
      if (flip != 0 && blitsItself_ && SDL_GetRenderTarget(renderer_) == nullptr) {
        blitPart(texture, key, at, {color.r, color.g, color.b, color.a});
        return;
      }
      if (SDL_GetRenderTarget(renderer_) == nullptr) writeHeldUnder(target);
      bool transient = false;
      std::optional<Color32> solid;
      SDL_Texture* prepared = part(texture, key, transient, solid);
      if (solid && at.w > 0 && at.h > 0) fillSolid(at, *solid, {color.r, color.g, color.b, color.a});
      if (prepared == nullptr) return;
      SDL_SetTextureColorMod(prepared, color.r, color.g, color.b);
      SDL_SetTextureAlphaMod(prepared, color.a);
      const SDL_Rect bottomUp{u0, v0, u1 - u0, v1 - v0};
      const int failed = flip == 0 ? SDL_RenderCopyF(renderer_, prepared, &bottomUp, &target) : SDL_RenderCopy(renderer_, prepared, nullptr, &at);
      if (failed != 0) logError("RenderDevice: drawing a texture failed: ", SDL_GetError());
      if (transient) SDL_DestroyTexture(prepared);
      return;
    }
    if (level == 0 && blitsItself_ && texture.hasPixels() && SDL_GetRenderTarget(renderer_) == nullptr) {
      copyWhole(texture, at, {color.r, color.g, color.b, color.a});
      return;
    }
  }
  if (SDL_GetRenderTarget(renderer_) == nullptr) writeHeldUnder(target);
  SDL_Texture* source = smaller(texture, level);
  if (source == nullptr) return;
  const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
  // Blending an opaque pixel gives that pixel, so an opaque copy (a backdrop) is copied outright;
  // what was learnt at the last upload holds only while the texture has not changed since.
  const GpuTexture& gpu = *texture.gpu();
  const bool opaque = gpu.opaque && gpu.opaqueRevision == texture.revision();
  SDL_SetTextureBlendMode(source, opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(source, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(source, color.a);
  if (SDL_RenderCopyExF(renderer_, source, &texels, &target, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip)) != 0) {
    logError("RenderDevice: drawing a texture failed: ", SDL_GetError());
  }
}

void RenderDevice::fillBlended(const SDL_FRect& target, Color32 colour) {
  // SDL blends a fill on a surface of this format one pixel at a time through its general format
  // code (about 12 ms for a 1080 x 1920 dimming panel); the same arithmetic over whole rows here
  // costs about a tenth of that and gives the same bytes.
  if (screen_ == nullptr || screen_->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_GetRenderTarget(renderer_) != nullptr) {
    writeHeld();
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    if (SDL_RenderFillRectF(renderer_, &target) != 0) logError("RenderDevice: filling a rectangle failed: ", SDL_GetError());
    return;
  }
  SDL_Rect bounds{};
  SDL_Rect viewport{};
  SDL_Rect covered{};
  if (!drawableArea(bounds, viewport) || !fillArea(target, bounds, viewport, covered)) return;
  writeShown(covered, [colour](Color32* rows, int stride, const blit::Area& area) { blit::fillBlended(rows, stride, area, colour); });
}

bool RenderDevice::opaqueNow(Texture& texture) {
  GpuTexture& gpu = *texture.gpu();
  if (gpu.opaqueRevision != texture.revision() && texture.hasPixels()) {
    const std::vector<Color32>& pixels = texture.pixels32();
    gpu.opaque = std::all_of(pixels.begin(), pixels.end(), [](Color32 p) { return p.a == 255; });
    gpu.opaqueRevision = texture.revision();
  }
  return gpu.opaque && gpu.opaqueRevision == texture.revision();
}

void RenderDevice::copyWhole(Texture& texture, SDL_Rect at, Color32 tint) {
  SDL_Rect bounds{};
  SDL_Rect viewport{};
  if (!drawableArea(bounds, viewport)) return;
  // Blending opaque pixels replaces what lies below with each pixel tinted, which is also what the
  // unblended copy of an opaque texture gives; the stored rows are bottom first, so the part is
  // turned over.
  const blit::Placement placed{at.x + viewport.x, at.y + viewport.y, texture.width(), texture.height(), true, false, tint, true};
  const blit::PixelView pixels{texture.pixels32().data(), texture.width(), texture.width(), texture.height()};
  // Pixels of a revision not drawn here before are taken up as an upload would be.
  GpuTexture& gpu = *texture.gpu();
  if (gpu.copiedRevision != texture.revision()) {
    gpu.copiedRevision = texture.revision();
    ++uploads_;
  }
  writeShown(bounds, [placed, pixels](Color32* rows, int stride, const blit::Area& area) {
    blit::blendPart(rows, stride, area, placed, pixels);
  });
}

void RenderDevice::fillSolid(SDL_Rect at, Color32 colour, Color32 tint) {
  // Texels of one opaque colour (a panel's middle) scale to that colour, and the fill blends the
  // tinted colour with the arithmetic the copy would, without making or blending a copy.
  fillBlended({static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w), static_cast<float>(at.h)},
              tinted(colour, tint));
}

bool RenderDevice::drawableArea(SDL_Rect& bounds, SDL_Rect& viewport) const {
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  return drawableArea(clipped ? &clip : nullptr, bounds, viewport);
}

bool RenderDevice::drawableArea(const SDL_Rect* clip, SDL_Rect& bounds, SDL_Rect& viewport) const {
  SDL_RenderGetViewport(renderer_, &viewport);
  bounds = viewport;
  if (clip != nullptr) {
    const SDL_Rect moved{clip->x + viewport.x, clip->y + viewport.y, clip->w, clip->h};
    if (SDL_IntersectRect(&viewport, &moved, &bounds) == SDL_FALSE) return false;
  }
  const SDL_Rect whole{0, 0, screen_->w, screen_->h};
  return SDL_IntersectRect(&bounds, &whole, &bounds) == SDL_TRUE;
}

void RenderDevice::blitPart(Texture& texture, const GpuTexture::Part& key, SDL_Rect at, Color32 tint) {
  SDL_Rect bounds{};
  SDL_Rect viewport{};
  if (!drawableArea(bounds, viewport)) return;
  GpuTexture::Part* found = nullptr;
  const PartUse use = usePart(texture, key, found);
  if (found->solid) {
    fillSolid(at, *found->solid, tint);
    return;
  }
  // Stored rows were drawn turned over unless mirrored up: the part is turned as it is blended.
  const blit::Placement placed{at.x + viewport.x, at.y + viewport.y, key.w, key.h, (key.flip & SDL_FLIP_VERTICAL) != 0,
                               (key.flip & SDL_FLIP_HORIZONTAL) != 0, tint};
  if (use == PartUse::Kept) {
    // The kept pixels and spans stay where they are while the texture is unchanged.
    const blit::PixelView part{found->scaled.data(), key.w, key.w, key.h};
    const std::pair<int, int>* spans = found->spans.data();
    writeShown(bounds, [placed, part, spans](Color32* rows, int stride, const blit::Area& area) {
      blit::blendPart(rows, stride, area, placed, part, spans);
    });
    return;
  }
  // The level's rows as stored, bottom first, and the texels the part shows.
  int levelW = texture.width();
  int levelH = texture.height();
  std::vector<Color32> reduced;
  if (key.level > 0 || !texture.hasPixels()) reduced = levelPixels(texture, key.level, levelW, levelH);
  const Color32* level = reduced.empty() ? texture.pixels32().data() : reduced.data();
  // One colour costs nothing to keep: it holds until the texture changes.
  found->solid = opaqueColourOf(level, levelW, key.u, key.v, key.texelW, key.texelH);
  if (found->solid) {
    fillSolid(at, *found->solid, tint);
    return;
  }
  ++uploads_;  // the texture's pixels taken afresh, as an upload would
  const blit::PixelView texels{level + static_cast<std::ptrdiff_t>(key.v) * levelW + key.u, levelW, key.texelW, key.texelH};
  const bool linear = texture.filterMode() == FilterMode::Bilinear && blit::scalesLinearly(texels);
  // A changing part drawn linearly is scaled row by row as it is blended; any other is made whole.
  std::vector<Color32> made;
  if (use == PartUse::MakeAndKeep || !linear) {
    if (linear) {
      blit::scaleLinear(texels, key.w, key.h, made);
    } else {
      // Point filtered, or too small for the linear scaler here: SDL's own scaler makes it.
      made.resize(sizeOf(key) / sizeof(Color32));
      SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(level), levelW, levelH, 32, levelW * 4,
                                                             SDL_PIXELFORMAT_RGBA32);
      SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(made.data(), key.w, key.h, 32, key.w * 4, SDL_PIXELFORMAT_RGBA32);
      const SDL_Rect source{key.u, key.v, key.texelW, key.texelH};
      const bool stretched = from != nullptr && to != nullptr &&
                             (texture.filterMode() == FilterMode::Bilinear ? SDL_SoftStretchLinear(from, &source, to, nullptr)
                                                                            : SDL_SoftStretch(from, &source, to, nullptr)) == 0;
      SDL_FreeSurface(from);
      SDL_FreeSurface(to);
      if (!stretched) {
        logError("RenderDevice: preparing a ", key.w, " x ", key.h, " draw failed: ", SDL_GetError());
        return;
      }
    }
  }
  if (made.empty()) {
    const auto plan = std::make_shared<const blit::ScalePlan>(blit::planScale(texels, key.w, key.h));
    writeShown(bounds, [placed, texels, plan](Color32* rows, int stride, const blit::Area& area) {
      blit::blendScaled(rows, stride, area, placed, texels, *plan);
    });
    keepForWrites(std::move(reduced));
    return;
  }
  const blit::PixelView part{made.data(), key.w, key.w, key.h};
  writeShown(bounds, [placed, part](Color32* rows, int stride, const blit::Area& area) { blit::blendPart(rows, stride, area, placed, part); });
  if (use == PartUse::MakeAndKeep) {
    // Moved, the pixels stay where the writes read them.
    found->spans = blit::rowSpans(part);
    found->scaled = std::move(made);
    keptBytes_ += bytesOf(*found);
  } else {
    keepForWrites(std::move(made));
  }
}

void RenderDevice::setClip(const Rect* area) {
  if (held_ == nullptr || !held_->holding) {
    setClipNow(area);
    return;
  }
  held_->draws.push_back({Held::Kind::Clip, nullptr, {}, {}, {}, area != nullptr ? std::optional<Rect>(*area) : std::nullopt});
}

void RenderDevice::setClipNow(const Rect* area) {
  if (area == nullptr) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect rect = clipRectOf(*area, height());
  SDL_RenderSetClipRect(renderer_, &rect);
}

std::vector<Color32> RenderDevice::readPixels(int x, int y, int w, int h) {
  drawHeld();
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
