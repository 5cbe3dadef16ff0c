// Pixel dissolve: blocks vanish where their fixed noise threshold lies below the amount; those just
// above it glow, which draws a bright front moving through the picture.
#include <algorithm>

#include "platform/effects/ParamRead.h"
#include "platform/effects/PixelMath.h"
#include "platform/effects/SpriteEffects.h"

namespace platform {

namespace {
// How many noise levels (of 256) the glowing front spans.
constexpr float kFrontLevels = 18.0F;
constexpr Color32 kFrontColor{255, 236, 170, 255};
}  // namespace

void PixelDissolveEffect::setAmount(float amount) {
  if (assignChanged(amount_, unitRange(amount))) changed();
}

void PixelDissolveEffect::readParams(FieldReader& fields) { readUnit(fields, "amount", amount_); }

void PixelDissolveEffect::render(const EffectImage& image, std::vector<Color32>& canvas, double /*seconds*/) const {
  if (amount_ <= 0.0F) return;
  const std::vector<std::uint8_t>& noise = image.noise();
  const float cut = amount_ * 256.0F;
  // The front fades in over the first eighth so a nearly whole picture does not glow suddenly.
  const int frontStrength = pixels::weight(std::min(1.0F, amount_ * 8.0F));
  for (const PixelRun& run : image.runs()) {
    for (int x = run.begin; x < run.end; ++x) {
      const std::size_t i = image.index(x, run.y);
      Color32& p = canvas[i];
      if (p.a == 0) continue;
      const auto level = static_cast<float>(noise[i]);
      if (level < cut) {
        p = Color32{};
      } else if (level < cut + kFrontLevels) {
        int w = (frontStrength * pixels::weight(1.0F - (level - cut) / kFrontLevels)) >> 8;
        p = pixels::mixColor(p, kFrontColor, w);
      }
    }
  }
}

}  // namespace platform
