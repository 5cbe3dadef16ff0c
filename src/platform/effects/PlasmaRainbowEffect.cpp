// Plasma rainbow: a sum of three moving sine waves (across, up, and along the diagonal) picks a hue
// per pixel; the hues drift with time so the rainbow flows over the picture's covered pixels.
#include <array>
#include <cmath>
#include <numbers>

#include "platform/effects/ParamRead.h"
#include "platform/effects/PixelMath.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/render/RowBands.h"

namespace platform {

namespace {

// Share of the rainbow in the tinted colour at alpha 1; the rest keeps the picture's own colour.
constexpr float kRainbowShare = 0.7F;
// Hue turns per second and per unit of the wave sum.
constexpr double kHueDrift = 0.35;
constexpr float kHueSpread = 0.22F;

// 256 slightly pastel hues, made once.
const std::array<Color32, 256>& palette() {
  static const std::array<Color32, 256> hues = [] {
    std::array<Color32, 256> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = pixels::mixColor(pixels::hue(static_cast<float>(i) / 256.0F), Color32{255, 255, 255, 255}, 56);
    }
    return out;
  }();
  return hues;
}

// sin(k * i + phase) for i = 0 .. n - 1, into `out`.
void wave(std::vector<float>& out, int n, double k, double phase) {
  out.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(k * i + phase));
}

}  // namespace

void PlasmaRainbowEffect::setAlpha(float alpha) {
  if (assignChanged(alpha_, unitRange(alpha))) changed();
}

void PlasmaRainbowEffect::readParams(FieldReader& fields) { readUnit(fields, "alpha", alpha_); }

void PlasmaRainbowEffect::render(const EffectImage& image, std::vector<Color32>& canvas, double seconds) const {
  if (alpha_ <= 0.0F) return;
  constexpr double kTurn = 2.0 * std::numbers::pi;
  const double w = std::max(1, image.contentWidth());
  const double h = std::max(1, image.contentHeight());
  // Wave tables: the per-pixel work is three look-ups and one palette read.
  wave(across_, image.width(), kTurn * 1.3 / w, seconds * 1.7);
  wave(up_, image.height(), kTurn * 1.1 / h, -seconds * 1.3);
  wave(diagonal_, image.width() + image.height(), kTurn * 0.9 / (w + h), seconds * 0.9);
  const double drift = seconds * kHueDrift;
  const auto shift = static_cast<float>(drift - std::floor(drift)) + 8.0F;  // keeps the index positive
  const int mixW = pixels::weight(alpha_ * kRainbowShare);
  const std::array<Color32, 256>& hues = palette();
  // Each run covers pixels of its own, so the runs are worked on in bands over threads.
  const std::vector<PixelRun>& runs = image.runs();
  inRowBands(static_cast<int>(runs.size()), static_cast<std::int64_t>(image.coveredCount()), [&](int first, int end) {
    for (int i = first; i < end; ++i) {
      const PixelRun& run = runs[static_cast<std::size_t>(i)];
      const float rowWave = up_[static_cast<std::size_t>(run.y)];
      for (int x = run.begin; x < run.end; ++x) {
        Color32& p = canvas[image.index(x, run.y)];
        if (p.a == 0) continue;
        float sum = across_[static_cast<std::size_t>(x)] + rowWave + diagonal_[static_cast<std::size_t>(x + run.y)];
        auto slot = static_cast<unsigned>((sum * kHueSpread + shift) * 256.0F) & 255U;
        p = pixels::mixColor(p, hues[slot], mixW);
      }
    }
  });
}

}  // namespace platform
