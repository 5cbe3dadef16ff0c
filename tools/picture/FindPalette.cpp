// Finding the flat colours of a raster picture and merging its anti-aliased edge pixels into them.
#include "FindPalette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "Pack.h"
#include "platform/base/Log.h"

namespace picture {

namespace {

using ColourKey = std::uint32_t;

// Separates the flat colours of an image from the blends along their edges. findPalette() counts
// the opaque colours, collects the flat ones, makes sure every other colour resolves to one of
// them and then puts them in palette order. flattenToPalette() repaints an image with such a
// palette. Both rely on resolve(), so a smaller tolerance in the second step can leave pixels that
// the first one accepted. paletteJson() and parseColourList() handle the text forms of palettes
// and colour lists.
ColourKey keyOf(const std::uint8_t* rgba) {
  return (ColourKey{rgba[0]} << 16) | (ColourKey{rgba[1]} << 8) | ColourKey{rgba[2]};
}

// Each cast keeps only the lowest byte, so 0x102030 gives red 0x10, green 0x20 and blue 0x30.
Rgb rgbOf(ColourKey key) {
  return Rgb{static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)};
}

bool opaque(const std::uint8_t* rgba) { return rgba[3] >= kAlphaThreshold; }

// Perceived brightness, to find the darkest colour (Rec. 601 weights).
int luminance(const Rgb& c) { return 299 * c.red + 587 * c.green + 114 * c.blue; }

// The largest single difference counts, not the sum: (10, 20, 30) and (12, 17, 30) are 3 apart. A
// tolerance therefore limits each channel by itself.
int channelDistance(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

// How far `c` lies from the straight blend between `a` and `b` (largest channel difference), and
// where along it (`t` from 0 at a to 1 at b): an anti-aliased edge pixel lies on such a blend.
int blendDistance(const Rgb& c, const Rgb& a, const Rgb& b, double& t) {
  const double dr = b.red - a.red;
  const double dg = b.green - a.green;
  const double db = b.blue - a.blue;
  // This is the squared length, so dividing the dot product by it gives the share `t` directly.
  // For grey 64 between black and white, t is 64 / 255, about 0.25, and the distance comes out as
  // 0.
  const double length = dr * dr + dg * dg + db * db;
  // Two equal ends would divide by zero; with t at 0 the result is simply the distance to `a`.
  t = length == 0 ? 0 : ((c.red - a.red) * dr + (c.green - a.green) * dg + (c.blue - a.blue) * db) / length;
  // A colour beyond either end is measured against that end, not against the line extended past
  // it.
  t = std::clamp(t, 0.0, 1.0);
  const double red = std::abs(c.red - (a.red + t * dr));
  const double green = std::abs(c.green - (a.green + t * dg));
  const double blue = std::abs(c.blue - (a.blue + t * db));
  return static_cast<int>(std::lround(std::max({red, green, blue})));
}

// The flat colour a pixel colour belongs to: itself when near one, or the nearer end of the blend
// it lies on; -1 when it is no flat colour nor blend within the tolerance.
int resolve(const Rgb& colour, const std::vector<Rgb>& flats, int tolerance) {
  int best = -1;
  // Starting one above the tolerance lets the strict comparison accept distances up to and
  // including it. On a tie the earlier candidate stays.
  int bestDistance = tolerance + 1;
  for (std::size_t i = 0; i < flats.size(); ++i) {
    const int distance = channelDistance(colour, flats[i]);
    if (distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  // Nothing can beat an exact match, and this skips the search over all pairs, whose cost grows
  // with the square of the number of flat colours.
  if (bestDistance == 0) return best;
  for (std::size_t i = 0; i < flats.size(); ++i) {
    for (std::size_t j = i + 1; j < flats.size(); ++j) {
      double t = 0;
      const int distance = blendDistance(colour, flats[i], flats[j], t);
      // A blend has to be strictly nearer than the best flat colour found so far, so a tie goes to
      // the flat colour.
      if (distance < bestDistance) {
        // The exact middle, t = 0.5, goes to `j`.
        best = static_cast<int>(t < 0.5 ? i : j);
        bestDistance = distance;
      }
    }
  }
  return best;
}

}  // namespace

Result<std::vector<Entry>> findPalette(const Image& image, const FindOptions& options, const std::string& name) {
  using R = Result<std::vector<Entry>>;
  // Every opaque colour with its pixel count, and the colours that fill a 2 x 2 block somewhere.
  std::unordered_map<ColourKey, std::size_t> counts;
  std::unordered_set<ColourKey> blocky;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.pixel(x, y);
      if (!opaque(p)) continue;
      const ColourKey key = keyOf(p);
      ++counts[key];
      // Pixels of the last row and column start no block but are still counted; they are compared
      // as part of blocks that start further up or left.
      if (x + 1 >= image.width || y + 1 >= image.height) continue;
      const std::uint8_t* right = image.pixel(x + 1, y);
      const std::uint8_t* below = image.pixel(x, y + 1);
      const std::uint8_t* diagonal = image.pixel(x + 1, y + 1);
      if (opaque(right) && opaque(below) && opaque(diagonal) && keyOf(right) == key && keyOf(below) == key &&
          keyOf(diagonal) == key) {
        blocky.insert(key);
      }
    }
  }
  if (counts.empty()) return R::failure(platform::concat(name, ": no opaque pixel (alpha ", kAlphaThreshold, " or more)"));

  // Largest areas first, so the order below (and every tie) does not depend on hashing.
  std::vector<std::pair<ColourKey, std::size_t>> byArea(counts.begin(), counts.end());
  std::sort(byArea.begin(), byArea.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::vector<Rgb> flats;
  for (const auto& [key, count] : byArea) {
    if (blocky.count(key) != 0) flats.push_back(rgbOf(key));
  }
  // The limit is tested already here because resolve() tries every pair of flat colours, which
  // would take very long for a photo with thousands of them.
  if (flats.size() > static_cast<std::size_t>(kMaxPaletteEntries)) {
    return R::failure(platform::concat(name, ": ", flats.size(), " flat colours; a stage holds at most ", kMaxPaletteEntries,
                                       " (is this a photo or a gradient rather than a flat-colour picture?)"));
  }
  // Thin flat colours (a one-pixel outline) are those many pixels share that are no blend.
  for (const auto& [key, count] : byArea) {
    if (blocky.count(key) != 0 || count < kFlatColourPixels) continue;
    // Each accepted colour joins `flats` at once, so later, rarer colours are also tested against
    // it. Going from large to small counts, a frequent outline colour is taken first and its near
    // shades then merge into it.
    if (resolve(rgbOf(key), flats, options.tolerance) < 0) flats.push_back(rgbOf(key));
  }
  if (flats.size() > static_cast<std::size_t>(kMaxPaletteEntries)) {
    return R::failure(platform::concat(name, ": ", flats.size(), " flat colours; a stage holds at most ", kMaxPaletteEntries));
  }

  // Every other colour must merge into a flat one; the area of each flat colour after merging.
  std::vector<std::size_t> area(flats.size(), 0);
  for (const auto& [key, count] : byArea) {
    // A flat colour resolves to itself at distance 0, so its area is its own pixels plus those
    // merged into it.
    const int flat = resolve(rgbOf(key), flats, options.tolerance);
    if (flat >= 0) {
      area[static_cast<std::size_t>(flat)] += count;
      continue;
    }
    // The counts hold no positions, so the image is searched once more to name the first pixel of
    // this colour. One is always found, as the colour was counted from the same image.
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* p = image.pixel(x, y);
        if (!opaque(p) || keyOf(p) != key) continue;
        return R::failure(platform::concat(name, ": pixel (", x, ", ", y, ") from the top-left has colour ", hexColour(rgbOf(key)),
                                           ", which is no flat colour of the picture nor a blend of two within ",
                                           options.tolerance, " (", count, " such pixel", count == 1 ? "" : "s", ")"));
      }
    }
  }

  std::vector<int> order(flats.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Only the indices are sorted, so `flats` and `area` still match each other. The stable sort
  // keeps the earlier order where areas are equal.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return area[static_cast<std::size_t>(a)] > area[static_cast<std::size_t>(b)]; });
  int prefilled = -1;
  if (options.darkestPrefilled) {
    // Of equally dark colours the first is taken, which is the one with the larger area after the
    // sort above.
    prefilled = *std::min_element(order.begin(), order.end(), [&](int a, int b) {
      return luminance(flats[static_cast<std::size_t>(a)]) < luminance(flats[static_cast<std::size_t>(b)]);
    });
    // Once removed, the outline is no playable colour: a given order may not name it, and a
    // picture with no other flat colour fails the next check.
    order.erase(std::find(order.begin(), order.end(), prefilled));
  }
  if (order.empty()) return R::failure(platform::concat(name, ": no playable colour is left once the outline is pre-filled"));

  // The given order must name each playable colour exactly once. This loop refuses unknown and
  // repeated colours, the one after it refuses omissions. The comparison is exact; the tolerance
  // does not apply here.
  if (options.ordering == ColourOrder::Given) {
    std::vector<int> given;
    for (const Rgb& colour : options.order) {
      auto it = std::find_if(order.begin(), order.end(), [&](int i) { return flats[static_cast<std::size_t>(i)] == colour; });
      if (it == order.end() || std::find(given.begin(), given.end(), *it) != given.end()) {
        return R::failure(platform::concat(name, ": the given order names ", hexColour(colour),
                                           ", which is no playable colour of the picture or is named twice"));
      }
      given.push_back(*it);
    }
    for (int i : order) {
      if (std::find(given.begin(), given.end(), i) == given.end()) {
        return R::failure(platform::concat(name, ": the given order leaves out the playable colour ",
                                           hexColour(flats[static_cast<std::size_t>(i)])));
      }
    }
    order = given;
  }

  std::vector<Entry> palette;
  // The pre-filled colour takes index 0, so playable colours start at index 1 when there is one
  // and at 0 otherwise.
  if (prefilled >= 0) palette.push_back(Entry{1, flats[static_cast<std::size_t>(prefilled)]});
  for (int i : order) palette.push_back(Entry{0, flats[static_cast<std::size_t>(i)]});
  return R{std::move(palette), {}};
}

Image flattenToPalette(const Image& image, const std::vector<Entry>& palette, int tolerance) {
  std::vector<Rgb> flats;
  for (const Entry& entry : palette) flats.push_back(entry.colour);
  // Remembers the result for each colour, failures included, so that resolve() runs once per
  // colour and not once per pixel.
  std::unordered_map<ColourKey, int> resolved;
  Image flat = image;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = flat.pixel(x, y);
      if (!opaque(p)) continue;
      const ColourKey key = keyOf(p);
      auto it = resolved.find(key);
      if (it == resolved.end()) it = resolved.emplace(key, resolve(rgbOf(key), flats, tolerance)).first;
      if (it->second < 0) continue;  // left as it is, for the quantiser to name
      const Rgb& colour = flats[static_cast<std::size_t>(it->second)];
      p[0] = colour.red;
      p[1] = colour.green;
      p[2] = colour.blue;
      // A pixel that passed the alpha threshold becomes fully opaque, while those below it keep
      // their bytes unchanged.
      p[3] = 255;
    }
  }
  return flat;
}

std::string paletteJson(const std::vector<Entry>& palette) {
  nlohmann::ordered_json json;
  // Both lists are created first so that an empty one is written as an empty array and not left
  // out; ordered_json keeps them in this sequence.
  json["prefilled"] = nlohmann::ordered_json::array();
  json["playable"] = nlohmann::ordered_json::array();
  for (const Entry& entry : palette) json[entry.prefilled() ? "prefilled" : "playable"].push_back(hexColour(entry.colour));
  return json.dump(2) + "\n";
}

bool parseColourList(const std::string& text, std::vector<Rgb>& colours) {
  colours.clear();
  std::size_t start = 0;
  // The end position is included on purpose: text that ends in a comma, like empty text, yields
  // one more empty piece for the parser to judge. After the last piece `start` is size + 1, which
  // ends the loop.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    Rgb colour;
    // On failure `colours` still holds the pieces parsed before the bad one.
    if (!parseHexColour(text.substr(start, comma - start), colour)) return false;
    colours.push_back(colour);
    start = comma + 1;
  }
  return true;
}

}  // namespace picture
