// Scaling and blending straight into a software screen's rows with the software renderer's own
// arithmetic (its linear scaler and its blenders), so a scaled, mirrored or changing draw gives the
// renderer's pixels without the temporary surfaces the renderer makes for it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"

namespace platform::blit {

// `width` x `height` pixels, row r starting at pixels + r * stride.
struct PixelView {
  const Color32* pixels;
  int stride;
  int width;
  int height;
};

// Pixel rectangle, origin top-left.
struct Area {
  int x;
  int y;
  int w;
  int h;
};

// A scale of `from` pixels over `to`, per destination pixel: the first of the two source pixels it
// mixes and the second one's weight out of 128 (pixel centres map onto pixel centres; outside the
// outermost centres the edge pixel is repeated).
struct LinearSteps {
  std::vector<int> first;
  std::vector<std::uint8_t> weight;
};
LinearSteps linearSteps(int from, int to);

// Whether the linear scaler here can make a scale from `source` (at least 2 x 2 pixels).
inline bool scalesLinearly(const PixelView& source) { return source.width >= 2 && source.height >= 2; }

// `source` scaled linearly to w x h, rows in the source's order (row r at out + r * w).
void scaleLinear(const PixelView& source, int w, int h, std::vector<Color32>& out);

// A draw of w x h pixels with its top-left corner at (x, y) on the screen, only where it lies in
// `area`; `turnOver` shows its last row on top, `reverse` its last column on the left. A tint other
// than opaque white modulates each pixel before it is blended. `sameOrder`: the pixels are a
// texture's in the screen's own pixel order, copied at their size, which the renderer blends
// untinted with rounding of its own.
struct Placement {
  int x;
  int y;
  int w;
  int h;
  bool turnOver;
  bool reverse;
  Color32 tint;
  bool sameOrder = false;
};

// Per row of a part, the columns [first, end) from its first pixel that is not clear to its last
// (first == end for a row all clear): what lies outside leaves the screen as it is.
using RowSpans = std::vector<std::pair<int, int>>;
RowSpans rowSpans(const PixelView& part);

// Blends `part` (already w x h) into `screen` (rows of `stride` pixels) as placed, only within
// `spans` (one per row of the part, see RowSpans) when given.
void blendPart(Color32* screen, int stride, const Area& area, const Placement& at, const PixelView& part,
               const std::pair<int, int>* spans = nullptr);

// What blending `source` scaled linearly to w x h needs, found once however many areas it is then
// blended in: the steps across and up, and the runs of pixels that are not clear in each source row
// (pictures and pieces are mostly clear around their shapes).
struct ScalePlan {
  LinearSteps across;
  LinearSteps up;
  std::vector<std::vector<std::pair<int, int>>> runs;
};
ScalePlan planScale(const PixelView& source, int w, int h);
// Blends `source` scaled linearly to w x h (as `plan`, made for that size) into `screen` as placed,
// row by row, making only the rows and columns that show.
void blendScaled(Color32* screen, int stride, const Area& area, const Placement& at, const PixelView& source,
                 const ScalePlan& plan);

// Sets every pixel of `area` in `screen` to `colour`.
void fill(Color32* screen, int stride, const Area& area, Color32 colour);
// Blends `colour` over the pixels of `area` in `screen` as the renderer blends a fill: per channel
// the colour weighted by its alpha plus the pixel weighted by what is left, each product divided by
// 255 and rounded down (an opaque colour replaces).
void fillBlended(Color32* screen, int stride, const Area& area, Color32 colour);

}  // namespace platform::blit
