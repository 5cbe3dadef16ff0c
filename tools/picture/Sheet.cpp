// Contact sheets of thumbnails and backgrounds, labelled with SDL2_ttf.
#include "Sheet.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "Image.h"
#include "SdlSurface.h"
#include "platform/base/Log.h"

namespace picture {

namespace {

// Builds one image holding a grid of pictures, with an optional text label under each. writeSheet
// checks the layout, opens the font, sizes the sheet, then fills the cells left to right and top
// to bottom. For each cell it paints the checkerboard first, then draws the fitted picture and
// label over it. The sheet is saved only after every image has loaded.
constexpr int kGap = 12;         // pixels between cells
constexpr int kLabelHeight = 28; // pixels under each cell
constexpr int kFontSize = 16;    // points

// Cell backgrounds in two soft greys, so white and 80 %-white areas stay visible.
void fillCell(Image& sheet, int x0, int y0, int size) {
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Squares are 16 pixels wide, and the pattern starts afresh at each cell's corner, so cells
      // look alike wherever they sit.
      const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
      std::uint8_t* out = sheet.pixel(x0 + x, y0 + y);
      out[0] = out[1] = out[2] = dark ? 150 : 172;
      out[3] = 255;
    }
  }
}

}  // namespace

bool writeSheet(const std::vector<std::string>& images, const SheetLayout& layout, const std::string& outPath,
                std::vector<std::string>& legend, std::string& error) {
  if (images.empty() || layout.columns < 1 || layout.cell < 1) {
    error = "a sheet needs at least one image, one column and a cell size";
    return false;
  }
  TTF_Font* font = nullptr;
  if (!layout.fontPath.empty()) {
    // SDL2_ttf may already be running from an earlier call, so it is started only when needed.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      error = platform::concat("cannot start SDL2_ttf: ", TTF_GetError());
      return false;
    }
    font = TTF_OpenFont(layout.fontPath.c_str(), kFontSize);
    if (!font) {
      error = platform::concat(layout.fontPath, ": cannot open the label font (", TTF_GetError(), ")");
      return false;
    }
  }
  const int count = static_cast<int>(images.size());
  // Rounds up so a part-filled last row gets space: 5 images in 4 columns need 2 rows.
  const int rows = (count + layout.columns - 1) / layout.columns;
  const int pitchX = layout.cell + kGap;
  const int pitchY = layout.cell + kLabelHeight + kGap;
  // The extra gap closes the right and bottom edges. Four columns and two rows of 256-pixel cells
  // give 1084 x 604.
  Image sheet(layout.columns * pitchX + kGap, rows * pitchY + kGap);
  for (auto& value : sheet.rgba) value = 236;  // a light paper colour, opaque
  bool ok = true;
  for (int i = 0; i < count && ok; ++i) {
    const auto& path = images[static_cast<std::size_t>(i)];
    const std::string name = std::filesystem::path(path).stem().string();
    // Added before loading, so after a failure the legend's last line is the image that could not
    // be read.
    legend.push_back(platform::concat(i + 1, ": ", name));
    const int x0 = kGap + (i % layout.columns) * pitchX;
    const int y0 = kGap + (i / layout.columns) * pitchY;
    auto image = loadImage(path);
    if (!image.value) {
      error = image.error;
      ok = false;
      break;
    }
    fillCell(sheet, x0, y0, layout.cell);
    int width = 0;
    int height = 0;
    fitSize(image.value->width, image.value->height, layout.cell, layout.cell, width, height);
    // Centres the picture in its cell: 256 x 128 in a 256 cell starts 64 pixels down.
    drawOver(sheet, resample(*image.value, width, height), x0 + (layout.cell - width) / 2, y0 + (layout.cell - height) / 2);
    if (font) {
      const std::string label = platform::concat(i + 1, " ", name);
      SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{40, 36, 56, 255});
      // A label that cannot be rendered is skipped without failing the sheet. The surface belongs
      // to this code and is freed once copied.
      if (text) {
        drawOver(sheet, imageFromSurface(text), x0 + 2, y0 + layout.cell + 3);
        SDL_FreeSurface(text);
      }
    }
  }
  if (font) TTF_CloseFont(font);
  // A failed image skips the save, so no sheet is written and the error keeps naming that image.
  return ok && saveImage(sheet, outPath, error);
}

}  // namespace picture
