// Text rasterising: UTF-8 text drawn with a font resource into an RGBA image, for labels.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace platform {

// A top-row-first RGBA image with straight (not premultiplied) alpha.
struct TextImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  std::string font;          // "Fonts/<font>.ttf" in the resources
  int pixelSize = 1;
  Color color{1.0F, 1.0F, 1.0F, 1.0F};
  int wrapPixels = 0;        // line width to wrap at; 0 breaks only at "\n"
  TextAlign align = TextAlign::Left;  // of the lines within the block
  int outlinePixels = 0;     // > 0 draws only the glyphs' outline of that thickness
};

// `text` drawn in `style`. An empty image when the font cannot be read (logged once per font)
// or the text cannot be drawn (`error` then says why).
TextImage rasterizeText(const std::string& text, const TextStyle& style, std::string& error);

}  // namespace platform
