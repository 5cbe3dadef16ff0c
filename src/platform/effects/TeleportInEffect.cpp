// Teleport-in: the picture's pixels shown only on bright scrolling scanlines and twinkling sparkles
// while `fade` is high, filling in to the solid picture as it falls; `alpha` fades the whole.
#include <algorithm>
#include <cmath>

#include "platform/effects/ParamRead.h"
#include "platform/effects/PixelMath.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/render/RowBands.h"

namespace platform {

namespace {
constexpr Color32 kBeamColor{110, 200, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
// Scanlines scroll upward by this many line periods per second; sparkles change this often.
constexpr double kLinePeriodsPerSecond = 6.0;
constexpr double kSparkleRate = 20.0;
// Share of pixels (of 1000) that sparkle in a given sparkle frame.
constexpr std::uint32_t kSparklesPerMille = 30;
}  // namespace

void TeleportInEffect::setFade(float fade) {
  if (assignChanged(fade_, unitRange(fade))) changed();
}

void TeleportInEffect::setAlpha(float alpha) {
  if (assignChanged(alpha_, unitRange(alpha))) changed();
}

void TeleportInEffect::readParams(FieldReader& fields) {
  readUnit(fields, "fade", fade_);
  readUnit(fields, "alpha", alpha_);
}

void TeleportInEffect::render(const EffectImage& image, std::vector<Color32>& canvas, double seconds) const {
  if (alpha_ >= 1.0F && fade_ <= 0.0F) return;
  if (alpha_ <= 0.0F) {
    std::fill(canvas.begin(), canvas.end(), Color32{});
    return;
  }
  const double t = std::max(0.0, seconds - onSince());
  const int period = std::max(4, image.contentHeight() / 32);
  const int thickness = std::max(2, period / 2);
  const int scroll = static_cast<int>(std::fmod(t * kLinePeriodsPerSecond, 1.0) * static_cast<double>(period));
  const int sparkleFrame = static_cast<int>(t * kSparkleRate);
  const int block = image.blockSize();
  const int fadeW = pixels::weight(fade_);
  const int alphaW = pixels::weight(alpha_);
  // How far the colours move toward the beam's light: most on the lines, some in between.
  const int gapGlowW = (fadeW * 60) >> 8;
  const int lineGlowW = fadeW;
  // Sparkles come per block: hashed once per row of blocks, kept per pixel column for its rows.
  // Rows are worked on apart, in bands over threads, each band with its own sparkle row.
  inRowBands(image.height(), static_cast<std::int64_t>(image.width()) * image.height(), [&](int first, int end) {
    std::vector<std::uint8_t> sparkles(static_cast<std::size_t>(image.width()));
    for (int y = first; y < end; ++y) {
      if (y % block == 0 || y == first) {
        for (int x = 0; x < image.width(); ++x) {
          const std::uint32_t roll = hashCell(x / block, y / block, static_cast<std::uint32_t>(sparkleFrame)) % 1000U;
          sparkles[static_cast<std::size_t>(x)] = roll < kSparklesPerMille ? 1 : 0;
        }
      }
      const bool line = ((y - scroll) % period + period) % period < thickness;
      Color32* row = &canvas[image.index(0, y)];
      // Pictures are runs of flat colour: the last pixel's result is reused while the input repeats.
      Color32 lastIn{};
      Color32 lastOut{};
      for (int x = 0; x < image.width(); ++x) {
        const Color32 p = row[x];
        if (p.a == 0) continue;
        if (sparkles[static_cast<std::size_t>(x)] != 0) {
          row[x] = Color32{255, 255, 255, pixels::scale(p.a, alphaW)};
          continue;
        }
        if (p != lastIn) {
          lastIn = p;
          Color32 c = pixels::mixColor(p, pixels::screen(p, kBeamColor), line ? lineGlowW : gapGlowW);
          if (line) c = pixels::mixColor(c, kWhite, (fadeW * 80) >> 8);
          // Lit rows stay whole; the rest show with 1 - fade.
          c.a = pixels::scale(pixels::scale(p.a, line ? 256 : 256 - fadeW), alphaW);
          lastOut = c;
        }
        row[x] = lastOut;
      }
    }
  });
}

}  // namespace platform
