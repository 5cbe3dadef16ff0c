// The one drawing interface both backends share: an SDL renderer (window or software surface)
// wrapped so that the engine's draw pass and textures never include SDL headers.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

class RenderDevice;

// The renderer's copies of a texture. Freed with its texture, or forgotten (not freed twice) when
// the device goes first.
class GpuTexture {
 public:
  GpuTexture(RenderDevice* device, SDL_Texture* texture) : device_(device), texture_(texture) {}
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  SDL_Texture* texture() const { return texture_; }
  // Called before the texture changes or goes: the device draws what it holds of this frame first,
  // while the texture still shows what it was drawn with.
  void beforeTextureChange();
  std::uint64_t uploadedRevision = ~std::uint64_t{0};
  // The revision last copied from the texture's own pixels straight into a software screen.
  std::uint64_t copiedRevision = ~std::uint64_t{0};
  // Whether every pixel of the texture at revision `opaqueRevision` was opaque: drawn untinted or
  // with an opaque tint, such a texture covers what lies below, so it is copied without blending.
  bool opaque = false;
  std::uint64_t opaqueRevision = ~std::uint64_t{0};

  // A scaled or mirrored part of the texture as the software renderer draws it: cut out, scaled to
  // its drawn size and mirrored, ready to be blended (texture; nullptr while not kept), with the
  // texture revision it shows, the frame that revision was first drawn and the last frame it was.
  // A device that blends into its screen itself keeps the part scaled only, not mirrored, in
  // `scaled` (rows in the level's order) instead of a texture. `solid` holds the colour when the
  // texels that revision showed there were all one opaque colour: then nothing is made, the draw
  // is a fill.
  struct Part {
    int level, u, v, texelW, texelH, w, h, flip;
    std::uint64_t revision;
    std::uint64_t changedFrame;
    std::uint64_t lastFrame;
    SDL_Texture* texture;
    std::vector<Color32> scaled = {};
    // Per row of `scaled`, the columns from its first pixel that is not clear to its last.
    std::vector<std::pair<int, int>> spans = {};
    std::optional<Color32> solid = {};
  };

 private:
  friend class RenderDevice;
  RenderDevice* device_;
  SDL_Texture* texture_;
  // Copies at half, quarter, ... the size, made when the texture is first drawn that small, so a
  // downscaled picture is averaged instead of sampled (no stair steps on its curves).
  std::vector<SDL_Texture*> smaller_;
  std::uint64_t smallerRevision_ = ~std::uint64_t{0};
  // Software renderer only: the parts drawn in the last frames (see RenderDevice::part).
  std::vector<Part> parts_;
};

class RenderDevice {
 public:
  // Wraps (does not own) `renderer`; the backend destroys the renderer after the device. `screen` is
  // the surface a software renderer draws into, when there is one: blended fills then go straight
  // into its rows.
  explicit RenderDevice(SDL_Renderer* renderer, SDL_Surface* screen = nullptr);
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
  std::vector<Color32> readPixels(int x, int y, int w, int h);

  // How many texture uploads the device has made (a part blended into the screen's rows made
  // afresh from a texture's pixels counts as one, and so does a texture copied into them straight
  // from its pixels, once for each change), so a test can see an idle frame upload nothing.
  std::uint64_t uploadCount() const { return uploads_; }

  // Starts a frame: the kept parts the frame before did not draw are freed. On a screen the device
  // writes itself, clears, draws and clips are then held until endFrame() and drawn in order, each
  // only where nothing opaque drawn after it covers the screen (the same pixels, less to draw).
  void beginFrame();
  // Ends the frame: draws what it holds. Reading the screen, a new frame and a change to a texture
  // drawn in it draw it first too.
  void endFrame();

 private:
  friend class GpuTexture;
  // A frame's held draws (see beginFrame).
  struct Held;
  void clearNow(Color color);
  void drawNow(Texture& texture, Rect uv, Rect screen, Color tint);
  void setClipNow(const Rect* area);
  // Draws what the frame holds, in order, each only where no later opaque cover hides it.
  void drawHeld();
  // The screen rectangle the held draw `at` (an index into its list) covers with opaque pixels
  // drawn here, when it is such a draw: a stretched texel or a part of one colour, tinted
  // opaquely, or an opaque texture copied at its size.
  bool coverOf(std::size_t at, SDL_Rect& cover);
  // Calls draw(area) for every part of `bounds` the frame shows (all of it outside held drawing).
  template <class Draw>
  void forEachShown(const SDL_Rect& bounds, Draw&& draw) const;
  // Has write(rows, stride, area) change the screen's rows in every part of `bounds` the frame
  // shows: at once outside held drawing; while held draws are drawn, later, with the writes of the
  // draws around it (see writeHeld). What `write` reads must last until then.
  template <class Write>
  void writeShown(const SDL_Rect& bounds, const Write& write);
  // Makes the writes held so far, in order, block of rows by block of rows over the band helpers:
  // each block stays in the cache from the first write to the last. With `under`, only their
  // parts inside it, and the rest stay held. Called before anything SDL draws itself, on the
  // screen pixels it can touch, so every pixel is still written in the order the draws were asked for.
  void writeHeld(const SDL_Rect* under = nullptr);
  // writeHeld on the screen pixels SDL can touch drawing into `target` (SDL's top-down pixels).
  void writeHeldUnder(const SDL_FRect& target);
  // Keeps `pixels` until the held writes that read them are made.
  void keepForWrites(std::vector<Color32>&& pixels);
  // The texture's handle on this device, made if needed; nullptr when it cannot be drawn here.
  GpuTexture* handle(Texture& texture);
  // The renderer's copy of the texture, rows top-first, made or brought up to date when needed
  // (a texture drawn only scaled or mirrored never needs it); nullptr when it cannot be made.
  SDL_Texture* topFirst(Texture& texture);
  // The copy of `texture` at 1 / 2^level of its size (level 0: the texture itself), made if needed.
  SDL_Texture* smaller(Texture& texture, int level);
  // The texture's pixels at 1 / 2^level of its size, bottom row first (read back from the
  // renderer's copy when the texture no longer keeps them).
  std::vector<Color32> levelPixels(Texture& texture, int level, int& width, int& height);
  // Software renderer: the part `key` names (see makePart), kept while it is drawn frame after
  // frame, its texture stays the same and the kept parts stay within budget. A part not kept is
  // made for the draw and `transient` set: the caller frees it after drawing. nullptr when it
  // cannot be made, or when its texels are all one opaque colour: `solid` then holds it.
  SDL_Texture* part(Texture& texture, GpuTexture::Part key, bool& transient, std::optional<Color32>& solid);
  // What a draw of a part does: draws the kept one, makes it and keeps it, or makes it for this
  // draw only.
  enum class PartUse { Kept, MakeAndKeep, MakeForThisDraw };
  // Finds or adds the part `key` names (`found`), frees a kept one whose texture changed, and says
  // how it is drawn: a part whose texture changes every frame or two is made for each draw; one
  // kept must have stayed the same a few frames and fit the budget.
  PartUse usePart(Texture& texture, const GpuTexture::Part& key, GpuTexture::Part*& found);
  // Frees what a part keeps.
  void dropPart(GpuTexture::Part& part);
  // Draws the part `key` names into the screen's rows directly (see SoftwareBlit), at `at` (SDL's
  // top-down pixels) tinted by `tint`: the way a device with its own screen draws parts.
  void blitPart(Texture& texture, const GpuTexture::Part& key, SDL_Rect at, Color32 tint);
  // The screen rectangle SDL draws in: the viewport cut to the clip rectangle (`clip`, or the
  // renderer's) and the surface, and the viewport's corner; false when nothing can be drawn.
  bool drawableArea(SDL_Rect& bounds, SDL_Rect& viewport) const;
  bool drawableArea(const SDL_Rect* clip, SDL_Rect& bounds, SDL_Rect& viewport) const;
  // Makes the part `key` names: the level's pixels as stored, or cut out, scaled and mirrored as
  // the renderer does before it blends such a draw of them. nullptr when it cannot be made, or
  // when those texels are all one opaque colour (scaled and mirrored they stay that colour):
  // `solid` then holds it.
  SDL_Texture* makePart(Texture& texture, const GpuTexture::Part& key, std::optional<Color32>& solid);
  // Draws a part whose texels are all `colour`, tinted, at `at` (SDL's top-down pixels): every
  // pixel it covers comes out as a fill of the tinted colour gives it.
  void fillSolid(SDL_Rect at, Color32 colour, Color32 tint);
  // Mirrors the w x h render target `target` (the current one) by `flip`; false on failure.
  bool mirrorTarget(SDL_Texture* target, int w, int h, int flip);
  // Whether every pixel of the texture is opaque now, judged from its pixels when it changed.
  bool opaqueNow(Texture& texture);
  // Copies the texture (with its pixels) at its own size to `at` (SDL's top-down pixels), tinted
  // by `tint` and blended, straight into the screen's rows: the pixels SDL's copy gives (unblended
  // for an opaque texture under an opaque tint), without a texture of that size uploaded for it.
  void copyWhole(Texture& texture, SDL_Rect at, Color32 tint);
  // Blends the colour over `target` (SDL's top-down pixels) as SDL's blended fill does.
  void fillBlended(const SDL_FRect& target, Color32 colour);

  SDL_Renderer* renderer_;
  SDL_Surface* screen_;
  std::set<GpuTexture*> live_;
  std::uint64_t uploads_ = 0;
  bool software_ = false;
  // Whether the device blends scaled and mirrored parts into its screen's rows itself (a software
  // screen in the pixel order it knows).
  bool blitsItself_ = false;
  std::uint64_t frame_ = 0;
  std::size_t keptBytes_ = 0;
  std::unique_ptr<Held> held_;
};

}  // namespace platform
