// Palette files and quantisation of rasterised stage pictures.
#include "Pack.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FindPalette.h"
#include "platform/base/Log.h"

namespace picture {

namespace {

// Turns a palette file and a stage picture into a record that holds one palette index per pixel.
// The palette is parsed and checked first, then the picture is rendered or loaded, and each
// sufficiently opaque pixel is matched to its nearest palette colour. An entry's position in the
// palette is the value stored in the record, so the order built while parsing must stay unchanged.
// Problems that make the stage unusable end the work with an error, while doubtful colours and
// tiny patches are only added to the caller's warnings.
int channelDistance(const std::uint8_t* rgba, const Rgb& colour) {
  const int red = std::abs(rgba[0] - colour.red);
  const int green = std::abs(rgba[1] - colour.green);
  const int blue = std::abs(rgba[2] - colour.blue);
  return std::max(red, std::max(green, blue));
}

// Measures two palette colours by their largest channel difference, the same measure used for
// pixels: #102030 and #142230 differ by 4, 2 and 0, so the distance is 4.
int rgbDistance(const Rgb& a, const Rgb& b) {
  return std::max(std::abs(a.red - b.red), std::max(std::abs(a.green - b.green), std::abs(a.blue - b.blue)));
}

// The index counts through the joined palette, not through one JSON list: after two pre-filled
// colours, the first playable one is entry 2.
std::string describe(const Entry& entry, std::size_t index) {
  return platform::concat(entry.prefilled() ? "pre-filled" : "playable", " colour ", hexColour(entry.colour),
                          " (palette entry ", index, ")");
}

}  // namespace

bool parseHexColour(const std::string& text, Rgb& colour) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < 7; ++i) {
    // Each digit is checked because strtoul alone would accept a sign or leading space and stop
    // quietly at a bad character. The cast matters since isxdigit is undefined for negative char
    // values.
    if (std::isxdigit(static_cast<unsigned char>(text[i])) == 0) return false;
  }
  const unsigned long value = std::strtoul(text.c_str() + 1, nullptr, 16);
  // Each cast keeps the low eight bits: for "#1a2b3c" the shifts give 0x1a, 0x1a2b cut to 0x2b,
  // and 0x1a2b3c cut to 0x3c. The output is written only here, so a refused text leaves it
  // untouched.
  colour = Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
  return true;
}

Result<std::vector<Entry>> parsePalette(const std::string& text, const std::string& name) {
  using R = Result<std::vector<Entry>>;
  // With exceptions turned off, malformed text yields a discarded value, which the next check
  // reports as an ordinary error.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return R::failure(platform::concat(name, ": not a JSON object"));
  // Unknown members are refused so that a misspelt list name is reported instead of its colours
  // silently going missing.
  for (const auto& item : json.items()) {
    if (item.key() != "prefilled" && item.key() != "playable") {
      return R::failure(platform::concat(name, ": unknown member \"", item.key(), "\" (expected \"prefilled\" and \"playable\")"));
    }
  }
  std::vector<Entry> palette;
  // The lists are read in this fixed order whatever their order in the file, so pre-filled entries
  // come before playable ones. A missing list counts as empty.
  for (const char* list : {"prefilled", "playable"}) {
    if (!json.contains(list)) continue;
    const nlohmann::json& colours = json[list];
    if (!colours.is_array()) return R::failure(platform::concat(name, ": \"", list, "\" is not a list of colours"));
    for (std::size_t i = 0; i < colours.size(); ++i) {
      Entry entry;
      entry.flag = std::string(list) == "prefilled" ? 1 : 0;
      if (!colours[i].is_string() || !parseHexColour(colours[i].get<std::string>(), entry.colour)) {
        return R::failure(platform::concat(name, ": \"", list, "\"[", i, "] = ", colours[i].dump(), " is not a colour \"#rrggbb\""));
      }
      palette.push_back(entry);
    }
  }
  // Positions in the palette are later stored in one byte per pixel, so the number of entries has
  // to be bounded here.
  if (palette.size() > static_cast<std::size_t>(kMaxPaletteEntries)) {
    return R::failure(platform::concat(name, ": ", palette.size(), " colours; a palette holds at most ", kMaxPaletteEntries));
  }
  // Repeats are looked for across both lists. Matching picks the earlier of two equal colours, so
  // a second copy would never receive a pixel.
  for (std::size_t i = 0; i < palette.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (palette[i].colour == palette[j].colour) {
        return R::failure(platform::concat(name, ": ", describe(palette[i], i), " repeats ", describe(palette[j], j)));
      }
    }
  }
  bool anyPlayable = false;
  for (const Entry& entry : palette) anyPlayable = anyPlayable || !entry.prefilled();
  // An empty object, or one with pre-filled colours only, passes the earlier checks and is refused
  // here.
  if (!anyPlayable) return R::failure(platform::concat(name, ": no playable colour; a stage needs at least one"));
  return R{std::move(palette), {}};
}

Result<std::vector<Entry>> readPalette(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<std::vector<Entry>>::failure(platform::concat(path, ": cannot be opened"));
  std::ostringstream text;
  text << in.rdbuf();
  // The path doubles as the name in messages. An empty file gives empty text, which the parser
  // refuses as no JSON object.
  return parsePalette(text.str(), path);
}

// Flood-fills each connected patch of one playable colour and gathers the patches that are too
// small, with one result per colour. The results follow the order in which each colour's first
// speck is met.
std::vector<Specks> findSpecks(const Picture& picture) {
  std::vector<Specks> found;
  const int w = picture.width;
  const int h = picture.height;
  std::vector<bool> seen(picture.pixels.size(), false);
  std::vector<int> patch;  // record positions of the patch being flooded
  // Rows from the top, so the first speck reported is the first an artist meets reading the picture.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The scan runs from the top, but the record starts at the bottom row. With w = 4 and h =
      // 10, the pixel x = 1, y = 0 is at 9 * 4 + 1 = 37.
      const auto start = static_cast<std::size_t>((h - 1 - y) * w + x);
      const std::uint8_t value = picture.pixels[start];
      // Values outside the palette stand for no colour and are passed over, and so are pre-filled
      // colours.
      if (seen[start] || value >= picture.palette.size() || picture.palette[value].prefilled()) continue;
      patch.assign(1, static_cast<int>(start));
      seen[start] = true;
      // The patch is also the work queue: it grows while being walked, so it is indexed rather
      // than iterated, and its final size is the patch's pixel count.
      for (std::size_t k = 0; k < patch.size(); ++k) {
        // All eight neighbours count, so pixels touching only at a corner belong to one patch. The
        // centre itself is already marked and drops out.
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = patch[k] % w + dx;
            const int ny = patch[k] / w + dy;
            // Testing the column as well keeps the fill from running off one side of a row into
            // the next.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const auto next = static_cast<std::size_t>(ny * w + nx);
            if (seen[next] || picture.pixels[next] != value) continue;
            // Marking on queueing, not on visiting, keeps a pixel with several neighbours in the
            // patch from being counted more than once.
            seen[next] = true;
            patch.push_back(static_cast<int>(next));
          }
        }
      }
      if (patch.size() >= kSpeckPixels) continue;
      auto it = std::find_if(found.begin(), found.end(), [&](const Specks& s) { return s.entry == value; });
      // The position stored is the first pixel scanned of that colour's first speck: its top row,
      // and the leftmost pixel in it. Later specks only raise the count.
      if (it == found.end()) it = found.insert(found.end(), Specks{value, 0, x, y});
      ++it->count;
    }
  }
  return found;
}

Result<Picture> quantise(const Image& image, const std::vector<Entry>& palette, const std::string& name,
                         std::vector<std::string>& warnings) {
  using R = Result<Picture>;
  // The size is checked before the record is allocated, so an empty or oversized image costs
  // nothing.
  if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide) {
    return R::failure(platform::concat(name, ": size ", image.width, " x ", image.height, " is outside 1..", kMaxSide));
  }
  Picture picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.palette = palette;
  picture.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), kNoPixel);
  std::size_t strays = 0;
  std::string firstStray;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* rgba = image.pixel(x, y);
      // Pixels below the alpha threshold keep the no-pixel value that the record was filled with.
      if (rgba[3] < kAlphaThreshold) continue;
      int best = -1;
      // Starting one above the tolerance lets the strict comparison accept a distance exactly
      // equal to it. On a tie the earlier palette entry wins.
      int bestDistance = kColourTolerance + 1;
      for (std::size_t i = 0; i < palette.size(); ++i) {
        const int distance = channelDistance(rgba, palette[i].colour);
        if (distance < bestDistance) {
          best = static_cast<int>(i);
          bestDistance = distance;
        }
      }
      if (best < 0) {
        // The scan continues after a stray pixel so the message can give the total, but only the
        // first is described.
        if (strays++ == 0) {
          firstStray = platform::concat("pixel (", x, ", ", y, ") from the top-left has colour ",
                                        hexColour(Rgb{rgba[0], rgba[1], rgba[2]}), " alpha ", int{rgba[3]});
        }
        continue;
      }
      // For a height of 3, the top image row y = 0 goes to record row 2 and y = 2 goes to row 0.
      const auto row = static_cast<std::size_t>(image.height - 1 - y);  // the record starts at the bottom row
      picture.pixels[row * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(best);
    }
  }
  if (strays > 0) {
    return R::failure(platform::concat(name, ": ", firstStray, ", which is no palette colour (tolerance ", kColourTolerance,
                                       "); ", strays, " such pixel", strays == 1 ? "" : "s", " in all"));
  }
  const auto counts = picture.pixelCounts();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // A colour without pixels is an error for both kinds of entry; having merely few pixels is a
    // warning, and only for playable ones.
    if (counts[i] == 0) return R::failure(platform::concat(name, ": ", describe(palette[i], i), " is used by no pixel"));
    if (!palette[i].prefilled() && counts[i] < kSmallColourPixels) {
      warnings.push_back(platform::concat(name, ": ", describe(palette[i], i), " has only ", counts[i],
                                          " pixels; a piece should have at least about ", kSmallColourPixels));
    }
    // Comparing only with earlier entries visits each pair once. Pre-filled colours take part too.
    for (std::size_t j = 0; j < i; ++j) {
      if (rgbDistance(palette[i].colour, palette[j].colour) <= kSimilarColour) {
        warnings.push_back(platform::concat(name, ": ", describe(palette[i], i), " is hard to tell from ", describe(palette[j], j)));
      }
    }
  }
  for (const Specks& specks : findSpecks(picture)) {
    const auto entry = static_cast<std::size_t>(specks.entry);
    warnings.push_back(platform::concat(name, ": ", describe(palette[entry], entry), " has ", specks.count, " speck",
                                        specks.count == 1 ? "" : "s", " of under ", kSpeckPixels, " pixels, the first at (",
                                        specks.firstX, ", ", specks.firstY, ") from the top-left"));
  }
  return R{std::move(picture), {}};
}

Result<Picture> packSvg(const std::string& svgPath, const std::string& palettePath, std::vector<std::string>& warnings) {
  // The palette is read first, so a bad palette file is reported without starting the rasteriser.
  auto palette = readPalette(palettePath);
  if (!palette.value) return Result<Picture>::failure(palette.error);
  auto image = rasteriseSvg(svgPath);
  if (!image.value) return Result<Picture>::failure(image.error);
  return quantise(*image.value, *palette.value, svgPath, warnings);
}

Result<Picture> packPng(const std::string& pngPath, const std::string& palettePath, std::vector<std::string>& warnings) {
  auto palette = readPalette(palettePath);
  if (!palette.value) return Result<Picture>::failure(palette.error);
  auto image = loadImage(pngPath);
  if (!image.value) return Result<Picture>::failure(image.error);
  // Anti-aliased edges are merged into the colours they blend; a pixel that blends none stays
  // as it is, and the quantiser names it.
  return quantise(flattenToPalette(*image.value, *palette.value, kColourTolerance), *palette.value, pngPath, warnings);
}

Result<Picture> packPicture(const std::string& sourcePath, const std::string& palettePath, std::vector<std::string>& warnings) {
  // Only the exact lower-case ending ".png" takes the PNG route; any other path is handed to the
  // SVG rasteriser. The length test keeps the unsigned subtraction from wrapping on short paths.
  const bool png = sourcePath.size() >= 4 && sourcePath.compare(sourcePath.size() - 4, 4, ".png") == 0;
  return png ? packPng(sourcePath, palettePath, warnings) : packSvg(sourcePath, palettePath, warnings);
}

}  // namespace picture
