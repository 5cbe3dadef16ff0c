// Drawing packed pictures into RGBA images and thumbnails.
#include "Draw.h"

#include <cstdlib>

namespace picture {

// Paints the palette indices of a packed picture as RGBA in one of three looks. draw() does the
// colouring, thumbnail() scales its result and lays it centred over an empty square, and
// parseLook() turns text into the look and ordinal that draw() takes.
Image draw(const Picture& picture, Look look, int ordinal) {
  const auto playable = picture.playableEntries();
  const int only = (look == Look::OneColour && ordinal >= 0 && ordinal < static_cast<int>(playable.size()))
                       ? playable[static_cast<std::size_t>(ordinal)]
                       : -1;
  Image image(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t p = picture.at(x, y);
      // An index beyond the palette is skipped like an empty pixel, before it is used to look up
      // an entry.
      if (p == kNoPixel || p >= picture.palette.size()) continue;
      const Entry& entry = picture.palette[p];
      std::uint8_t* out = image.pixel(x, y);
      switch (look) {
        case Look::OneColour:
          // `continue` goes to the next pixel and leaves this one transparent; `break` leads on to
          // the painting below.
          if (p != only) continue;
          break;
        case Look::Uncoloured:
          if (!entry.prefilled()) {
            out[0] = out[1] = out[2] = 255;
            out[3] = kUncolouredAlpha;
            continue;
          }
          break;
        case Look::Finished:
          break;
      }
      out[0] = entry.colour.red;
      out[1] = entry.colour.green;
      out[2] = entry.colour.blue;
      out[3] = 255;
    }
  }
  return image;
}

Image thumbnail(const Picture& picture, Look look, int size) {
  int width = 0;
  int height = 0;
  fitSize(picture.width, picture.height, size, size, width, height);
  const Image scaled = resample(draw(picture, look), width, height);
  Image square(size, size);
  // Halving rounds down: a height of 51 in a square of 100 leaves 24 rows above and 25 below.
  drawOver(square, scaled, (size - width) / 2, (size - height) / 2);
  return square;
}

bool parseLook(const std::string& text, Look& look, int& ordinal) {
  if (text == "uncoloured") {
    look = Look::Uncoloured;
    return true;
  }
  if (text == "finished") {
    look = Look::Finished;
    return true;
  }
  const std::string prefix = "colour=";
  if (text.rfind(prefix, 0) != 0 || text.size() == prefix.size()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str() + prefix.size(), &end, 10);
  // Text after the number, as in "colour=3x", leaves `end` on the "x" and is refused.
  if (*end != '\0' || value < 0 || value > 254) return false;
  look = Look::OneColour;
  ordinal = static_cast<int>(value);
  return true;
}

}  // namespace picture
