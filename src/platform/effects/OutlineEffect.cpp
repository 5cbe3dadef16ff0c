// Outline: every uncovered pixel within the band width of the picture's shape takes the outline
// colour, then a one-pixel soft edge; the picture itself is left as it is.
#include <algorithm>
#include <cmath>

#include "platform/effects/ParamRead.h"
#include "platform/effects/PixelMath.h"
#include "platform/effects/SpriteEffects.h"

namespace platform {

void OutlineEffect::setColor(Color color) {
  Color limited{unitRange(color.r), unitRange(color.g), unitRange(color.b), unitRange(color.a)};
  if (assignChanged(color_, limited)) changed();
}

void OutlineEffect::setSpread(float spread) {
  if (assignChanged(spread_, unitRange(spread))) changed();
}

float OutlineEffect::bandPixels(int width, int height) const {
  return spread_ * static_cast<float>(std::max(width, height));
}

int OutlineEffect::padding(int width, int height) const {
  if (spread_ <= 0.0F || color_.a <= 0.0F) return 0;
  return static_cast<int>(std::ceil(bandPixels(width, height))) + 1;
}

void OutlineEffect::readParams(FieldReader& fields) {
  fields.read("color", color_);
  readUnit(fields, "spread", spread_);
  if (!(color_.r >= 0.0F && color_.r <= 1.0F && color_.g >= 0.0F && color_.g <= 1.0F && color_.b >= 0.0F &&
        color_.b <= 1.0F && color_.a >= 0.0F && color_.a <= 1.0F)) {
    fields.error("color", "channels take 0 to 1");
  }
}

void OutlineEffect::render(const EffectImage& image, std::vector<Color32>& canvas, double /*seconds*/) const {
  const float band = bandPixels(image.contentWidth(), image.contentHeight());
  if (band <= 0.0F || color_.a <= 0.0F) return;
  const std::vector<float>& distance = image.distance();
  const Color32 ink = Color32::from(color_);
  // Pixels up to the band width are covered fully, the next one in part.
  const float reach = band + 1.0F;
  for (std::size_t i = 0; i < canvas.size(); ++i) {
    const float d = distance[i];
    if (d <= 0.0F || d >= reach || canvas[i].a != 0) continue;
    Color32 c = ink;
    c.a = pixels::scale(ink.a, pixels::weight(reach - d));
    canvas[i] = c;
  }
}

}  // namespace platform
