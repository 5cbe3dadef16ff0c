// Turning a drawn stage picture into its packed record: the palette file, and quantising every
// rasterised pixel to exactly one palette entry or no pixel.
#pragma once

#include <string>
#include <vector>

#include "Image.h"
#include "Picture.h"

namespace picture {

// A pixel whose channels are all within this of a palette colour is that colour (0..255 scale).
inline constexpr int kColourTolerance = 40;
// Below this alpha (0..255) a pixel is no pixel.
inline constexpr int kAlphaThreshold = 128;
// A playable colour with fewer pixels than this makes a piece that is hard to see and grab.
inline constexpr std::size_t kSmallColourPixels = 400;
// Palette colours with every channel within this of each other are hard to tell apart on screen.
inline constexpr int kSimilarColour = 24;
// A patch of a playable colour smaller than this (pixels, touching sideways or diagonally) is a
// speck: usually a sliver where shapes meet, a stray dot when the piece is shown on its own.
inline constexpr std::size_t kSpeckPixels = 8;

// Specks of one playable colour: how many, and where the first lies (x, y from the top-left).
struct Specks {
  int entry = 0;
  std::size_t count = 0;
  int firstX = 0;
  int firstY = 0;
};
std::vector<Specks> findSpecks(const Picture& picture);

// Reads "#rrggbb" (either case); false on anything else.
bool parseHexColour(const std::string& text, Rgb& colour);

// Reads `{"prefilled": ["#rrggbb", ...], "playable": [...]}` into palette entries: the pre-filled
// colours first (flag 1), then the playable ones in play order (flag 0). Refuses malformed
// colours, duplicates, no playable colour and more than 255 entries.
Result<std::vector<Entry>> readPalette(const std::string& path);
Result<std::vector<Entry>> parsePalette(const std::string& text, const std::string& nameForMessages);

// Quantises the image. Refuses a size outside 1..4096, a pixel that is no palette colour (naming
// the first such pixel from the top-left and its colour) and a palette colour that no pixel uses.
// Soft problems (tiny playable colours, specks, near-identical colours) go to `warnings`.
Result<Picture> quantise(const Image& image, const std::vector<Entry>& palette, const std::string& nameForMessages,
                         std::vector<std::string>& warnings);

// The whole `pack` step from an SVG and its palette file.
Result<Picture> packSvg(const std::string& svgPath, const std::string& palettePath, std::vector<std::string>& warnings);
// The same from a flat-colour PNG: anti-aliased edge pixels are merged into the palette colours
// they blend (within kColourTolerance) before quantising.
Result<Picture> packPng(const std::string& pngPath, const std::string& palettePath, std::vector<std::string>& warnings);
// packPng for a ".png" source, packSvg for anything else.
Result<Picture> packPicture(const std::string& sourcePath, const std::string& palettePath, std::vector<std::string>& warnings);

}  // namespace picture
