// Pixel-die: the picture crumbles from the bottom up: each block starts to fall at a threshold made
// of its height and its noise, dropping faster as it goes and drifting a little sideways while it
// fades; at amount 1 every block has fallen away.
#include <algorithm>
#include <array>

#include "platform/effects/ParamRead.h"
#include "platform/effects/PixelMath.h"
#include "platform/effects/SpriteEffects.h"

namespace platform {

namespace {
// A block starts falling when the amount passes kStartSpan x its threshold and is gone
// kFallSpan later, so at amount 1 all have gone. Of the threshold, kHeightShare comes from the
// block's height in the picture (low rows first) and the rest from its noise.
constexpr float kStartSpan = 0.7F;
constexpr float kFallSpan = 0.3F;
// How far a block falls by the time it is gone, in picture heights; sideways drift in blocks.
constexpr float kFallHeights = 0.5F;
constexpr float kDriftBlocks = 6.0F;
constexpr int kHeightShare = 115;  // of 256
// Height of the fade at the bottom edge, in picture heights.
constexpr float kEdgeFadeHeights = 0.15F;
}  // namespace

void PixelDieEffect::setAmount(float amount) {
  if (assignChanged(amount_, unitRange(amount))) changed();
}

void PixelDieEffect::readParams(FieldReader& fields) { readUnit(fields, "amount", amount_); }

void PixelDieEffect::render(const EffectImage& image, std::vector<Color32>& canvas, double /*seconds*/) const {
  if (amount_ <= 0.0F) return;
  const std::vector<std::uint8_t>& noise = image.noise();
  // Everything about a block but its drift depends only on its threshold: one table a redraw.
  struct Fall {
    float progress;
    int drop;     // pixels down
    int opacity;  // weight 0..256
    int edgeMix;  // how much of the bottom-edge fade applies, 0..256 (a block just starting to fall
                  // near the edge does not dim at once)
  };
  std::array<Fall, 256> falls{};
  const float fallPixels = kFallHeights * static_cast<float>(image.contentHeight());
  for (std::size_t level = 0; level < falls.size(); ++level) {
    const float start = kStartSpan * static_cast<float>(level) / 256.0F;
    const float progress = std::clamp((amount_ - start) / kFallSpan, 0.0F, 1.0F);
    // Falling speeds up and fading comes late, so the blocks are seen to drop before they go.
    const float squared = progress * progress;
    falls[level] = {progress, static_cast<int>(squared * fallPixels), pixels::weight(1.0F - squared),
                    pixels::weight(progress * 4.0F)};
  }
  // Read from the picture as it came in; write the moved blocks onto a cleared canvas.
  scratch_.assign(canvas.begin(), canvas.end());
  std::fill(canvas.begin(), canvas.end(), Color32{});
  const int block = image.blockSize();
  const int rows = std::max(1, image.contentHeight());
  const int edgeRows = std::max(1, static_cast<int>(kEdgeFadeHeights * static_cast<float>(rows)));
  edgeFade_.resize(static_cast<std::size_t>(edgeRows));
  for (int row = 0; row < edgeRows; ++row) {
    edgeFade_[static_cast<std::size_t>(row)] = pixels::weight(static_cast<float>(row) / static_cast<float>(edgeRows));
  }
  const float driftPixels = kDriftBlocks * static_cast<float>(block);
  // Each block's sideways drift at full progress, hashed once per row of blocks.
  drifts_.resize(static_cast<std::size_t>(image.width()));
  int driftRow = -1;
  for (const PixelRun& run : image.runs()) {
    if (run.y / block != driftRow) {
      driftRow = run.y / block;
      for (int x = 0; x < image.width(); ++x) {
        drifts_[static_cast<std::size_t>(x)] = (hashUnit(x / block, driftRow, 71U) - 0.5F) * driftPixels;
      }
    }
    const int rowShare = kHeightShare * std::clamp(run.y - image.pad(), 0, rows - 1) / rows;
    for (int x = run.begin; x < run.end; ++x) {
      const std::size_t i = image.index(x, run.y);
      Color32 c = scratch_[i];
      if (c.a == 0) continue;
      const Fall& fall = falls[static_cast<std::size_t>(rowShare + (((256 - kHeightShare) * noise[i]) >> 8))];
      if (fall.progress >= 1.0F) continue;
      int tx = x;
      int ty = run.y;
      if (fall.progress > 0.0F) {
        tx += static_cast<int>(drifts_[static_cast<std::size_t>(x)] * fall.progress);
        ty -= fall.drop;
        if (tx < 0 || tx >= image.width() || ty < 0) continue;
        // Falling blocks fade out toward the bottom edge instead of piling up against it.
        int opacity = fall.opacity;
        if (ty < edgeRows) {
          const int dim = ((256 - edgeFade_[static_cast<std::size_t>(ty)]) * fall.edgeMix) >> 8;
          opacity = (opacity * (256 - dim)) >> 8;
        }
        c.a = pixels::scale(c.a, opacity);
      }
      Color32& target = canvas[image.index(tx, ty)];
      if (c.a >= target.a) target = c;
    }
  }
}

}  // namespace platform
