// Shiny reflection: a bright band leaning like "/" sweeps from left to right across the covered
// pixels, with a thin second streak behind it, then pauses and sweeps again.
#include <algorithm>
#include <cmath>

#include "platform/effects/PixelMath.h"
#include "platform/effects/SpriteEffects.h"

namespace platform {

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
// Band half-widths and the streak's distance behind the band, in units of the diagonal (0..1).
constexpr float kBandHalf = 0.07F;
constexpr float kStreakHalf = 0.022F;
constexpr float kStreakGap = 0.12F;
constexpr float kStreakStrength = 0.6F;
constexpr float kMaxBrighten = 0.85F;

float bump(float d, float centre, float half) {
  float u = (d - centre) / half;
  return u * u < 1.0F ? 1.0F - u * u : 0.0F;
}

}  // namespace

void ShinyReflectionEffect::readParams(FieldReader& /*fields*/) {}

void ShinyReflectionEffect::render(const EffectImage& image, std::vector<Color32>& canvas, double seconds) const {
  const double t = std::max(0.0, seconds - onSince());
  const double phase = std::fmod(t, kSweepSeconds + kPauseSeconds);
  if (phase > kSweepSeconds) return;
  // The band enters fully outside the picture and leaves fully outside it.
  const auto centre = static_cast<float>(-0.2 + 1.4 * phase / kSweepSeconds);
  const int w = image.contentWidth();
  const int h = image.contentHeight();
  const int pad = image.pad();
  const auto span = static_cast<float>(w + h);
  const float lowest = centre - kStreakGap - kStreakHalf;
  const float highest = centre + kBandHalf;
  for (const PixelRun& run : image.runs()) {
    // d = (x - y + h) / (w + h) in picture coordinates; only the x inside the lit range are visited.
    const int y = run.y - pad;
    const int from = std::max(run.begin, static_cast<int>(std::floor(lowest * span)) + y - h + pad);
    const int to = std::min(run.end, static_cast<int>(std::ceil(highest * span)) + y - h + pad + 1);
    for (int x = from; x < to; ++x) {
      Color32& p = canvas[image.index(x, run.y)];
      if (p.a == 0) continue;
      const auto d = static_cast<float>(x - pad - y + h) / span;
      const float light =
          std::max(bump(d, centre, kBandHalf), kStreakStrength * bump(d, centre - kStreakGap, kStreakHalf));
      if (light > 0.0F) p = pixels::mixColor(p, kWhite, pixels::weight(light * kMaxBrighten));
    }
  }
}

}  // namespace platform
