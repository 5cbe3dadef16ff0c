// Text through SDL_ttf, opened when the first text is drawn: fonts opened from the resources once
// per size and kept open.
#include "platform/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>

#include "platform/base/Log.h"
#include "platform/base/Resources.h"
#include "platform/base/SharedLibrary.h"

namespace platform {

namespace {

// SDL_ttf and the font libraries it brings (FreeType, HarfBuzz and theirs) are opened on the first
// text rather than linked, so a start whose first frame shows no text does not wait for them.
constexpr const char* kFontLibrary = "libSDL2_ttf-2.0.so.0";

struct Ttf {
  decltype(&TTF_Init) Init = nullptr;
  decltype(&TTF_Quit) Quit = nullptr;
  decltype(&TTF_OpenFontRW) OpenFontRW = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_SetFontWrappedAlign) SetFontWrappedAlign = nullptr;
  decltype(&TTF_SetFontOutline) SetFontOutline = nullptr;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped = nullptr;
  std::string error;  // why the library cannot be used, or ""
};

const Ttf& ttf() {
  static const Ttf loaded = [] {
    static SharedLibrary library(kFontLibrary);
    Ttf f;
    library.bind("TTF_Init", f.Init);
    library.bind("TTF_Quit", f.Quit);
    library.bind("TTF_OpenFontRW", f.OpenFontRW);
    library.bind("TTF_CloseFont", f.CloseFont);
    library.bind("TTF_SetFontWrappedAlign", f.SetFontWrappedAlign);
    library.bind("TTF_SetFontOutline", f.SetFontOutline);
    library.bind("TTF_RenderUTF8_Blended_Wrapped", f.RenderUTF8_Blended_Wrapped);
    if (!library.error().empty()) f.error = concat("the font library ", library.error());
    return f;
  }();
  return loaded;
}

struct FontFile {
  FontFile() = default;
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;
  ~FontFile() {
    for (const auto& [size, font] : sizes) ttf().CloseFont(font);
  }

  std::string path;                // the font file, read by the font library as it needs, or
  Bytes bytes;                     // the whole font, kept for as long as fonts read from it are open
  std::map<int, TTF_Font*> sizes;  // by pixel size
  bool missing = false;
};

// Every font opened in this run, closed (and the font library stopped) when the program ends.
struct FontLibrary {
  ~FontLibrary() {
    files.clear();
    if (ready) ttf().Quit();
  }
  std::map<std::string, FontFile> files;
  bool ready = false;
};

// The font `name` at `pixelSize`, opened once and kept; null when the font cannot be read.
TTF_Font* fontAt(const std::string& name, int pixelSize) {
  // Bound before the font table is made, so the functions outlive it at exit.
  const Ttf& functions = ttf();
  static FontLibrary library;
  if (!library.ready) {
    if (!functions.error.empty()) {
      logError("text: ", functions.error);
      return nullptr;
    }
    if (functions.Init() != 0) {
      logError("text: SDL_ttf cannot start: ", SDL_GetError());
      return nullptr;
    }
    library.ready = true;
  }
  FontFile& file = library.files[name];
  if (file.missing) return nullptr;
  if (file.path.empty() && file.bytes.empty()) {
    // A font is megabytes of which a few glyphs are drawn: from a file, only those are read.
    const std::string resource = "Fonts/" + name + ".ttf";
    if (std::optional<std::string> path = resources().filePath(resource)) {
      file.path = std::move(*path);
    } else {
      std::optional<Bytes> bytes = resources().read(resource);
      if (!bytes || bytes->empty()) {
        logError("text: no font resource '", resource, "'");
        file.missing = true;
        return nullptr;
      }
      file.bytes = std::move(*bytes);
    }
  }
  auto found = file.sizes.find(pixelSize);
  if (found != file.sizes.end()) return found->second;
  SDL_RWops* source = !file.path.empty() ? SDL_RWFromFile(file.path.c_str(), "rb")
                                         : SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
  TTF_Font* font = source != nullptr ? functions.OpenFontRW(source, 1, pixelSize) : nullptr;
  if (font == nullptr) {
    logError("text: cannot open the font 'Fonts/", name, ".ttf' at ", pixelSize, " px: ", SDL_GetError());
    file.missing = true;
    return nullptr;
  }
  file.sizes[pixelSize] = font;
  return font;
}

TextImage fromSurface(SDL_Surface* rendered) {
  TextImage image;
  if (rendered == nullptr) return image;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (rgba == nullptr) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int row = 0; row < rgba->h; ++row) {
    const auto* line = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch;
    for (int col = 0; col < rgba->w; ++col) {
      const std::uint8_t* p = line + static_cast<std::ptrdiff_t>(col) * 4;
      image.pixels[static_cast<std::size_t>(row * rgba->w + col)] = {p[0], p[1], p[2], p[3]};
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace

TextImage rasterizeText(const std::string& text, const TextStyle& style, std::string& error) {
  TTF_Font* font = fontAt(style.font, style.pixelSize);
  if (font == nullptr) return {};
  switch (style.align) {
    case TextAlign::Left: ttf().SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT); break;
    case TextAlign::Center: ttf().SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER); break;
    case TextAlign::Right: ttf().SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_RIGHT); break;
  }
  if (style.outlinePixels > 0) ttf().SetFontOutline(font, style.outlinePixels);
  Color32 c = Color32::from(style.color);
  // Wrapped rendering also breaks at "\n" when no wrap width is given.
  TextImage image = fromSurface(ttf().RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{c.r, c.g, c.b, c.a},
                                                               static_cast<Uint32>(std::max(0, style.wrapPixels))));
  if (style.outlinePixels > 0) ttf().SetFontOutline(font, 0);
  if (image.width == 0) error = SDL_GetError();
  return image;
}

}  // namespace platform
