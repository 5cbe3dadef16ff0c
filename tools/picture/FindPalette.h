// Finding the palette of a flat-colour raster picture (a drawing exported as PNG, or pixel art),
// so a stage can be made from a picture that comes without a palette file.
#pragma once

#include <string>
#include <vector>

#include "Image.h"
#include "Picture.h"

namespace picture {

// How the playable colours are put in play order.
enum class ColourOrder {
  LargestFirst,  // the colour covering most pixels is offered first
  Given,         // the order of `FindOptions::order`
};

struct FindOptions {
  // The darkest flat colour (the outline, in most drawings) is pre-filled instead of played.
  bool darkestPrefilled = false;
  ColourOrder ordering = ColourOrder::LargestFirst;
  // With ColourOrder::Given: every playable colour, in play order.
  std::vector<Rgb> order;
  // An edge pixel is merged into a flat colour when it lies within this (0..255, on every channel)
  // of that colour or of the blend between two flat colours.
  int tolerance = 40;
};

// A colour of the picture that fills at least a 2 x 2 block of pixels is flat; so is one that
// covers at least this many pixels and is no blend of two flat colours (a one-pixel outline in
// pixel art). Anything else is an edge pixel to merge.
inline constexpr std::size_t kFlatColourPixels = 24;

// Finds the flat colours of the image and orders them: pre-filled first, then playable in play
// order. Refuses a picture with no opaque pixel, more than 255 flat colours (not a flat-colour
// picture), a pixel that is no flat colour nor a blend of two within the tolerance (naming the
// first such pixel from the top-left), and a given order that does not list exactly the playable
// colours.
Result<std::vector<Entry>> findPalette(const Image& image, const FindOptions& options, const std::string& nameForMessages);

// Maps every opaque pixel to its flat colour or the nearer end of the blend it lies on, so the
// image can be quantised to `palette` with no tolerance left to guess. Transparent pixels stay.
Image flattenToPalette(const Image& image, const std::vector<Entry>& palette, int tolerance);

// The palette file the SVG path reads: {"prefilled": [...], "playable": [...]}.
std::string paletteJson(const std::vector<Entry>& palette);

// Parses "#rrggbb,#rrggbb,..." into colours; false on a malformed entry.
bool parseColourList(const std::string& text, std::vector<Rgb>& colours);

}  // namespace picture
