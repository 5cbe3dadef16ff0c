// Contact sheets: many PNGs laid out in a grid on one picture, each labelled with its name, so the
// whole content can be looked over at a glance.
#pragma once

#include <string>
#include <vector>

namespace picture {

struct SheetLayout {
  int columns = 4;
  int cell = 256;        // pixels; each image is fitted into a square of this size
  std::string fontPath;  // TrueType font for the labels; empty: no labels, only the legend
};

// Writes the sheet to `outPath`. `legend` gets one line per cell ("3: cat_complete"), so the sheet
// can be read without labels too.
bool writeSheet(const std::vector<std::string>& images, const SheetLayout& layout, const std::string& outPath,
                std::vector<std::string>& legend, std::string& error);

}  // namespace picture
