// Pixel-die: each block starts to fall at its own noise threshold, dropping faster as it goes and
// drifting a little sideways while it fades; at amount 1 every block has fallen away.
#include <algorithm>

#include "platform/effects/ParamRead.h"
#include "platform/effects/PixelMath.h"
#include "platform/effects/SpriteEffects.h"

namespace platform {

namespace {
// A block starts falling when the amount passes kStartSpan x its threshold and is gone
// kFallSpan later, so at amount 1 all have gone.
constexpr float kStartSpan = 0.7F;
constexpr float kFallSpan = 0.3F;
// How far a block falls by the time it is gone, in picture heights; sideways drift in blocks.
constexpr float kFallHeights = 0.4F;
constexpr float kDriftBlocks = 6.0F;
}  // namespace

void PixelDieEffect::setAmount(float amount) {
  if (assignChanged(amount_, unitRange(amount))) changed();
}

void PixelDieEffect::readParams(FieldReader& fields) { readUnit(fields, "amount", amount_); }

void PixelDieEffect::render(const EffectImage& image, std::vector<Color32>& canvas, double /*seconds*/) const {
  if (amount_ <= 0.0F) return;
  const std::vector<std::uint8_t>& noise = image.noise();
  // Read from the picture as it came in; write the moved blocks onto a cleared canvas.
  std::vector<Color32> before;
  before.swap(canvas);
  canvas.assign(before.size(), Color32{});
  const int block = image.blockSize();
  const float fall = kFallHeights * static_cast<float>(image.contentHeight());
  for (const PixelRun& run : image.runs()) {
    for (int x = run.begin; x < run.end; ++x) {
      const std::size_t i = image.index(x, run.y);
      Color32 c = before[i];
      if (c.a == 0) continue;
      const float start = kStartSpan * static_cast<float>(noise[i]) / 256.0F;
      const float progress = std::clamp((amount_ - start) / kFallSpan, 0.0F, 1.0F);
      if (progress >= 1.0F) continue;
      int tx = x;
      int ty = run.y;
      if (progress > 0.0F) {
        const float drift = (hashUnit(x / block, run.y / block, 71U) - 0.5F) * kDriftBlocks * static_cast<float>(block);
        tx += static_cast<int>(drift * progress);
        ty -= static_cast<int>(progress * progress * fall);
        c.a = pixels::scale(c.a, pixels::weight(1.0F - progress));
      }
      if (tx < 0 || tx >= image.width() || ty < 0) continue;
      Color32& target = canvas[image.index(tx, ty)];
      if (c.a >= target.a) target = c;
    }
  }
}

}  // namespace platform
