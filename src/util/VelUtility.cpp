// Hue-to-colour conversion (six sectors of 60 degrees) and the byte clamp.
#include "util/VelUtility.h"

#include <cmath>

platform::Color VelUtility::ChangeHSVtoRGB(double h, double S, double V) {
  // fmod instead of repeated steps of 360, so a huge hue cannot keep the loop turning; a hue
  // that is not a number at all counts as red.
  h = std::isfinite(h) ? std::fmod(h, 360.0) : 0.0;
  if (h < 0.0) h += 360.0;
  if (h >= 360.0) h -= 360.0;

  struct Rgb {
    double red, green, blue;
  };
  Rgb rgb{V, V, V};
  if (V <= 0.0) {
    rgb = {0.0, 0.0, 0.0};
  } else if (S > 0.0) {
    const double hf = h / 60.0;
    // The sector is taken from the hue rounded to a float, so a hue just below 360 may land in
    // sector 6, which is handled like sector 0.
    const int i = static_cast<int>(std::floor(static_cast<float>(hf)));
    const double f = hf - i;
    const double pv = V * (1.0 - S);
    const double qv = V * (1.0 - S * f);
    const double tv = V * (1.0 - S * (1.0 - f));
    switch (i) {
      case 0:
      case 6:
        rgb = {V, tv, pv};
        break;
      case 1:
        rgb = {qv, V, pv};
        break;
      case 2:
        rgb = {pv, V, tv};
        break;
      case 3:
        rgb = {pv, qv, V};
        break;
      case 4:
        rgb = {tv, pv, V};
        break;
      case 5:
      case -1:
        rgb = {V, pv, qv};
        break;
      default:
        break;  // grey at V, as for no saturation
    }
  }
  return {static_cast<float>(rgb.red), static_cast<float>(rgb.green), static_cast<float>(rgb.blue), 1.0F};
}

int VelUtility::Clamp(int i) {
  if (i < 0) return 0;
  if (i > 255) return 255;
  return i;
}
