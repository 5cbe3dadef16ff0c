// tintaro-picture: packs drawn stage pictures into the game's picture resources and makes the
// thumbnails, data tables and contact sheets the content build needs.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Draw.h"
#include "FindPalette.h"
#include "Pack.h"
#include "Picture.h"
#include "Sheet.h"
#include "platform/base/Log.h"

namespace {

// Runs one command per process: main takes the first argument as the command and hands the rest to
// the matching run function. The run functions take named options out first, so what remains can
// be counted as positional arguments, and then they read, convert and write. Command-line mistakes
// go through usage before any input file is opened, while failures of the work itself go through
// fail. Their return values become the exit status.
constexpr const char* kHelp = R"(usage: tintaro-picture COMMAND ...

  pack SRC.svg PALETTE.json OUT.bytes
      Rasterise the drawing at 1:1 (rsvg-convert), quantise every pixel to the palette (alpha
      below 128 is no pixel; otherwise the nearest palette colour with every channel within 40)
      and write the run-length packed picture. Refuses stray colours (naming the pixel from the
      top-left and its colour), palette colours no pixel uses, duplicate colours, a palette with
      no playable colour or more than 255 colours, and sizes outside 1..4096. Warns about
      playable colours under about 400 pixels, colours hard to tell apart and specks (patches of a
      playable colour under 8 pixels, usually slivers where shapes meet).
  pack SRC.png PALETTE.json OUT.bytes
      The same from a flat-colour PNG (a drawing or pixel art, with or without transparency):
      anti-aliased edge pixels are merged into the palette colour they blend (within 40 on every
      channel of a colour or of the blend between two); any other colour is refused, pixel named.
  stage SRC.png OUTDIR [--name NAME] [--outline] [--order area|#rrggbb,...] [--tolerance N]
        [--thumb-size PX]
      Makes a stage from a flat-colour PNG that has no palette file: finds its flat colours (a
      colour filling a 2 x 2 block, or a one-pixel line that blends no two others), merges edge
      pixels into them, and writes OUTDIR/NAME.bytes, NAME_ready.png, NAME_complete.png
      (thumbnails, default 256 px) and NAME.palette.json. --outline pre-fills the darkest colour;
      --order area (the default) offers the largest colour first, or give every playable colour
      in play order. NAME defaults to the PNG's name. The same checks as pack apply.
  inspect IN.bytes
      Print the size, the palette (pre-filled or playable, in play order) and pixels per colour.
  render IN.bytes --mode uncoloured|finished|colour=N OUT.png [--size PX]
      Draw the picture: uncoloured (pre-filled colours, playable ones white at 80 % opacity),
      finished, or only playable colour N (from 0). --size fits it in PX x PX.
  thumbs IN.bytes READY.png COMPLETE.png --size PX
      The ready (uncoloured) and complete (finished) thumbnails, PX x PX with the picture fitted
      and centred on a transparent margin. Names ending in .webp are written as lossless WebP.
  convert IN OUT.webp
      Write a PNG (or WebP) image as lossless WebP, every pixel kept (checked by decoding it).
  tables CATALOGUE.json PICTUREDIR OUTDIR
      Write the five data tables (orvane_stage.txt, orvane_shop.txt, orvane_bgm.txt,
      orvane_background.txt, orvane_backgroundclear.txt) from the content list. Stages are
      numbered in pack order; a stage whose PICTUREDIR/<name>.bytes is missing is left out with a
      warning. Stage colour columns: palette index of the first and of the last playable colour,
      and the number of playable colours. Play type: 100 (in a pack) plus 1 when the pack is free.
      Open: 1 for the stages of packs marked open. Shop group: the pack's row in the shop table,
      whose range covers the pack's stages.
  sheet OUT.png --columns N --cell PX [--font FONT.ttf] IMAGE.png...
      A contact sheet: every image fitted into a PX x PX cell on a grey checkerboard, labelled
      with its number and name when a font is given, else listed in a printed legend.
  --help
      This text.

Exit status 0 on success, 1 on any refusal or error (the message names file, pixel and colour).
)";

// Returns the status so a caller can log and leave in one statement.
int fail(const std::string& message) {
  platform::logError(message);
  return 1;
}

// Returns 2 rather than fail's 1, so scripts can tell a badly formed command line from a refused
// input.
int usage(const std::string& message) {
  platform::logError(message, " (see tintaro-picture --help)");
  return 2;
}

// Takes "--name VALUE" out of the arguments; false if the option is absent.
bool takeOption(std::vector<std::string>& args, const std::string& name, std::string& value, std::string& error) {
  // Only the first match is removed, so a repeated option stays in the list and trips the caller's
  // count of positional arguments.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name) continue;
    if (i + 1 >= args.size()) {
      // An option in last place also returns false, but with the error set. Callers must look at
      // the error to tell this from an absent option.
      error = platform::concat(name, " needs a value");
      return false;
    }
    value = args[i + 1];
    // Removes the name and its value together, leaving the other arguments in order.
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    return true;
  }
  return false;
}

// Accepts a whole decimal number in 1..4096 and leaves the output alone on failure, so a default
// set by the caller survives. Trailing text such as "12px" is refused because parsing stops before
// the end. A number too large for long is clamped by strtol and then fails the upper bound.
bool parseSize(const std::string& text, int& size) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 1 || value > picture::kMaxSide) return false;
  size = static_cast<int>(value);
  return true;
}

int runPack(const std::vector<std::string>& args) {
  if (args.size() != 3) return usage("pack needs SRC.svg|SRC.png PALETTE.json OUT.bytes");
  std::vector<std::string> warnings;
  auto result = picture::packPicture(args[0], args[1], warnings);
  // Logged before the result is checked, so warnings gathered ahead of a refusal are still shown.
  for (const auto& warning : warnings) platform::logWarning(warning);
  if (!result.value) return fail(result.error);
  std::string error;
  if (!picture::writePackedFile(args[2], *result.value, error)) return fail(error);
  return 0;
}

// Takes a switch such as "--outline" out of the arguments; true if it was there.
bool takeSwitch(std::vector<std::string>& args, const std::string& name) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

// Like picture::writeBytes, tests the stream after closing it, so errors that appear only on
// flushing are reported too.
bool writeText(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (out) return true;
  error = platform::concat(path, ": cannot be written");
  return false;
}

int runStage(std::vector<std::string> args) {
  picture::FindOptions options;
  std::string name;
  std::string order;
  std::string toleranceText;
  std::string thumbText;
  std::string error;
  // Options come out before the count check below; otherwise their names and values would be
  // counted as SRC and OUTDIR.
  options.darkestPrefilled = takeSwitch(args, "--outline");
  // The return values can be ignored: an absent option leaves its text empty, and a missing value
  // sets the error, which is tested once after the last call.
  takeOption(args, "--name", name, error);
  takeOption(args, "--order", order, error);
  takeOption(args, "--tolerance", toleranceText, error);
  takeOption(args, "--thumb-size", thumbText, error);
  if (!error.empty()) return usage(error);
  if (args.size() != 2) return usage("stage needs SRC.png and OUTDIR");
  // Leaving the option out and writing "area" both keep the default ordering. Other text must
  // parse as a colour list and switches to the given order.
  if (!order.empty() && order != "area") {
    options.ordering = picture::ColourOrder::Given;
    if (!picture::parseColourList(order, options.order)) return usage(platform::concat("--order takes area or #rrggbb,#rrggbb,..., not ", order));
  }
  if (!toleranceText.empty()) {
    int tolerance = 0;
    // parseSize allows up to 4096, so the channel range needs its own upper bound: 300 parses but
    // is refused here.
    if (!parseSize(toleranceText, tolerance) || tolerance > 255) return usage(platform::concat("--tolerance ", toleranceText, " is not 1..255"));
    options.tolerance = tolerance;
  }
  int thumbSize = 256;
  if (!thumbText.empty() && !parseSize(thumbText, thumbSize)) return usage(platform::concat("--thumb-size ", thumbText, " is not 1..4096"));
  const std::string& source = args[0];
  if (name.empty()) name = std::filesystem::path(source).stem().string();
  // The name is joined to OUTDIR and given suffixes, so separators and a leading dot are refused.
  // That also rules out "..", which would climb out of the directory. A name taken from the source
  // file passes the same test.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.front() == '.') {
    return usage(platform::concat("--name ", name, " is not a plain file name"));
  }

  auto image = picture::loadImage(source);
  if (!image.value) return fail(image.error);
  // The palette found here drives both later steps: edge pixels are merged into it, then the
  // merged image is quantised against the same entries, so its order fixes the stored indices.
  auto palette = picture::findPalette(*image.value, options, source);
  if (!palette.value) return fail(palette.error);
  std::vector<std::string> warnings;
  auto pic = picture::quantise(picture::flattenToPalette(*image.value, *palette.value, options.tolerance), *palette.value, source, warnings);
  for (const auto& warning : warnings) platform::logWarning(warning);
  if (!pic.value) return fail(pic.error);

  const std::string base = (std::filesystem::path(args[1]) / name).string();
  std::error_code made;
  // The error code is not examined because a directory that could not be made shows up as a failed
  // write just below.
  std::filesystem::create_directories(args[1], made);
  // The chain stops at the first failure with its message in error. Files written before that
  // point stay on disk.
  if (!picture::writePackedFile(base + ".bytes", *pic.value, error) ||
      !picture::saveImage(picture::thumbnail(*pic.value, picture::Look::Uncoloured, thumbSize), base + "_ready.png", error) ||
      !picture::saveImage(picture::thumbnail(*pic.value, picture::Look::Finished, thumbSize), base + "_complete.png", error) ||
      !writeText(base + ".palette.json", picture::paletteJson(*palette.value), error)) {
    return fail(error);
  }
  std::cout << base << ".bytes: " << pic.value->width << " x " << pic.value->height << ", " << pic.value->playableEntries().size()
            << " playable colours; palette in " << base << ".palette.json\n";
  return 0;
}

int runInspect(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage("inspect needs IN.bytes");
  auto result = picture::readPackedFile(args[0]);
  if (!result.value) return fail(result.error);
  const picture::Picture& pic = *result.value;
  // Indexed like the palette, so counts[i] below belongs to entry i.
  const auto counts = pic.pixelCounts();
  std::size_t empty = 0;
  // pixelCounts leaves out pixels without a colour, so they are counted separately here.
  for (const auto p : pic.pixels) empty += p == picture::kNoPixel ? 1 : 0;
  std::cout << args[0] << ": " << pic.width << " x " << pic.height << " pixels, " << pic.palette.size()
            << " colours (" << pic.playableEntries().size() << " playable), " << empty << " empty pixels\n";
  // Counts playable entries only, giving the number that render expects in colour=N, which differs
  // from the palette index once a pre-filled colour comes first.
  int ordinal = 0;
  for (std::size_t i = 0; i < pic.palette.size(); ++i) {
    const auto& entry = pic.palette[i];
    std::cout << "  " << i << "  " << picture::hexColour(entry.colour) << "  flag " << entry.flag << "  ";
    if (entry.prefilled()) {
      std::cout << "pre-filled   ";
    } else {
      // Pads to the 13 characters of the pre-filled text for one- and two-digit numbers, so the
      // pixel counts line up.
      std::cout << "playable " << ordinal << (ordinal < 10 ? "  " : " ") << " ";
      ++ordinal;
    }
    std::cout << counts[i] << " pixels\n";
  }
  return 0;
}

int runRender(std::vector<std::string> args) {
  std::string mode;
  std::string sizeText;
  std::string error;
  const bool hasMode = takeOption(args, "--mode", mode, error);
  const bool hasSize = takeOption(args, "--size", sizeText, error);
  // Checked before the missing-mode message, so a trailing "--mode" is reported as lacking its
  // value rather than as absent.
  if (!error.empty()) return usage(error);
  if (!hasMode) return usage("render needs --mode uncoloured|finished|colour=N");
  if (args.size() != 2) return usage("render needs IN.bytes and OUT.png");
  // These are starting values for parseLook to fill. The ordinal matters only for the
  // single-colour look.
  picture::Look look = picture::Look::Finished;
  int ordinal = 0;
  if (!picture::parseLook(mode, look, ordinal)) return usage(platform::concat("unknown --mode ", mode));
  int size = 0;
  if (hasSize && !parseSize(sizeText, size)) return usage(platform::concat("--size ", sizeText, " is not 1..4096"));
  auto result = picture::readPackedFile(args[0]);
  if (!result.value) return fail(result.error);
  const picture::Picture& pic = *result.value;
  // The number can be checked only once the picture is read. Ordinals start at 0, so with 3
  // playable colours, colour=2 is the last one accepted and colour=3 is refused.
  if (look == picture::Look::OneColour && ordinal >= static_cast<int>(pic.playableEntries().size())) {
    return fail(platform::concat(args[0], ": has no playable colour ", ordinal, " (it has ", pic.playableEntries().size(), ")"));
  }
  picture::Image image = picture::draw(pic, look, ordinal);
  // Without --size the drawing is saved at the size draw returned.
  if (hasSize) {
    int width = 0;
    int height = 0;
    picture::fitSize(image.width, image.height, size, size, width, height);
    image = picture::resample(image, width, height);
  }
  if (!picture::saveImage(image, args[1], error)) return fail(error);
  return 0;
}

int runThumbs(std::vector<std::string> args) {
  std::string sizeText;
  std::string error;
  // False covers both an absent option and one without a value; an empty error means it was
  // absent.
  if (!takeOption(args, "--size", sizeText, error)) return usage(error.empty() ? "thumbs needs --size PX" : error);
  int size = 0;
  if (!parseSize(sizeText, size)) return usage(platform::concat("--size ", sizeText, " is not 1..4096"));
  if (args.size() != 3) return usage("thumbs needs IN.bytes READY.png COMPLETE.png");
  auto result = picture::readPackedFile(args[0]);
  if (!result.value) return fail(result.error);
  // The ready thumbnail is written first; if that fails, the complete one is not attempted.
  if (!picture::saveImage(picture::thumbnail(*result.value, picture::Look::Uncoloured, size), args[1], error) ||
      !picture::saveImage(picture::thumbnail(*result.value, picture::Look::Finished, size), args[2], error)) {
    return fail(error);
  }
  return 0;
}

int runConvert(const std::vector<std::string>& args) {
  if (args.size() != 2) return usage("convert needs IN and OUT.webp");
  // The length test comes first because subtracting 5 from a shorter size would wrap round and
  // make compare throw. The match is case-sensitive, so ".WEBP" is refused.
  if (args[1].size() < 5 || args[1].compare(args[1].size() - 5, 5, ".webp") != 0) return usage("convert writes only .webp");
  auto image = picture::loadImage(args[0]);
  if (!image.value) return fail(image.error);
  std::string error;
  if (!picture::saveImage(*image.value, args[1], error)) return fail(error);
  return 0;
}

int runTables(const std::vector<std::string>& args) {
  if (args.size() != 3) return usage("tables needs CATALOGUE.json PICTUREDIR OUTDIR");
  auto catalogue = picture::readCatalogue(args[0]);
  if (!catalogue.value) return fail(catalogue.error);
  std::vector<std::string> warnings;
  std::string error;
  const bool written = picture::writeTables(*catalogue.value, args[1], args[2], warnings, error);
  // Warnings are shown whether or not the tables were written, so they can help explain a failure.
  for (const auto& warning : warnings) platform::logWarning(warning);
  return written ? 0 : fail(error);
}

int runSheet(std::vector<std::string> args) {
  picture::SheetLayout layout;
  std::string columns;
  std::string cell;
  std::string error;
  // Goes straight into the layout: without --font the path stays empty, which turns labels off and
  // the printed legend on.
  takeOption(args, "--font", layout.fontPath, error);
  const bool hasColumns = takeOption(args, "--columns", columns, error);
  const bool hasCell = takeOption(args, "--cell", cell, error);
  if (!error.empty()) return usage(error);
  // The option must be present and valid. Columns share parseSize's limit of 1..4096.
  if (!hasColumns || !parseSize(columns, layout.columns)) return usage("sheet needs --columns N");
  if (!hasCell || !parseSize(cell, layout.cell)) return usage("sheet needs --cell PX");
  if (args.size() < 2) return usage("sheet needs OUT.png and at least one IMAGE.png");
  // The first remaining argument is the output file; the rest are images in cell order, which also
  // sets their numbers.
  const std::vector<std::string> images(args.begin() + 1, args.end());
  std::vector<std::string> legend;
  const bool written = picture::writeSheet(images, layout, args[0], legend, error);
  // Printed before the status is returned, so a failed sheet without labels still lists the images
  // reached.
  if (layout.fontPath.empty()) {
    std::cout << args[0] << ":\n";
    for (const auto& line : legend) std::cout << "  " << line << "\n";
  }
  return written ? 0 : fail(error);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The empty test must come first, since it guards the look at args[0].
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cout << kHelp;
    // Help that was asked for is a success; running with no command prints the same text but
    // counts as a usage error.
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  // Removes the command so the run functions see only their own arguments, with positions starting
  // at 0.
  args.erase(args.begin());
  if (command == "pack") return runPack(args);
  if (command == "stage") return runStage(args);
  if (command == "inspect") return runInspect(args);
  if (command == "render") return runRender(args);
  if (command == "thumbs") return runThumbs(args);
  if (command == "convert") return runConvert(args);
  if (command == "tables") return runTables(args);
  if (command == "sheet") return runSheet(args);
  return usage(platform::concat("unknown command ", command));
}
