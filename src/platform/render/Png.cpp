// PNG through SDL2_image: textures to and from surfaces with the rows turned around.
#include "platform/render/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "platform/base/Log.h"

namespace platform {

namespace {

// An SDL stream that appends whatever is written to a byte vector.
struct ByteSink {
  static size_t write(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* out = static_cast<Bytes*>(ops->hidden.unknown.data1);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // SDL expects the number of objects written, not bytes; a smaller number would count as a
    // failed write.
    return count;
  }
  static Sint64 size(SDL_RWops* ops) { return static_cast<Sint64>(static_cast<Bytes*>(ops->hidden.unknown.data1)->size()); }
  // Ignores the requested position and reports the end, since write() can only append.
  static Sint64 seek(SDL_RWops* ops, Sint64, int) { return size(ops); }
  static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  // Frees the stream alone; the byte vector belongs to encodePng().
  static int close(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
  }
};

}  // namespace

Bytes encodePng(const Texture& texture) {
  Bytes out;
  if (texture.width() == 0 || texture.height() == 0) {
    logError("encodePng: the texture is empty");
    return out;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, texture.width(), texture.height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    logError("encodePng: cannot make a surface: ", SDL_GetError());
    return out;
  }
  const std::vector<Color32>& pixels = texture.pixels32();
  for (int y = 0; y < texture.height(); ++y) {
    // Texture rows run bottom first and surface rows top first: in a texture 3 rows high, surface
    // row 0 takes texture row 2.
    const Color32* source = pixels.data() + static_cast<std::size_t>((texture.height() - 1 - y) * texture.width());
    // Copied row by row because the surface's pitch may be larger than width * 4.
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, source,
                static_cast<std::size_t>(texture.width()) * 4);
  }
  SDL_RWops* sink = SDL_AllocRW();
  // The stream points at a local vector, which works because the stream is closed before this
  // function returns.
  sink->hidden.unknown.data1 = &out;
  sink->write = ByteSink::write;
  sink->read = ByteSink::read;
  sink->seek = ByteSink::seek;
  sink->size = ByteSink::size;
  sink->close = ByteSink::close;
  // The final 1 makes SDL_image close the stream, which runs ByteSink::close, so it must not be
  // freed again here.
  if (IMG_SavePNG_RW(surface, sink, 1) != 0) {
    logError("encodePng: ", IMG_GetError());
    // Drops a partly written image, so callers can take an empty result as failure, as savePng()
    // does.
    out.clear();
  }
  SDL_FreeSurface(surface);
  return out;
}

TextureRef decodePng(const Bytes& bytes, const std::string& what) {
  // The stream reads the caller's bytes in place, and the final 1 closes it even when loading
  // fails.
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (loaded == nullptr) {
    logError("decodePng: ", what, " is not a readable image: ", IMG_GetError());
    return nullptr;
  }
  // Whatever pixel format the image had, this gives four bytes per pixel in r, g, b, a order,
  // which the row copies below depend on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    logError("decodePng: cannot convert ", what, ": ", SDL_GetError());
    return nullptr;
  }
  TextureRef texture = Texture::create(rgba->w, rgba->h);
  std::vector<Color32> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  for (int y = 0; y < rgba->h; ++y) {
    // The same turn as in encodePng(): the surface's top row becomes the texture's last, so
    // encoding and decoding keep an image upright.
    std::memcpy(pixels.data() + static_cast<std::size_t>((rgba->h - 1 - y) * rgba->w),
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_FreeSurface(rgba);
  texture->setPixels32(pixels);
  texture->apply();
  return texture;
}

TextureRef loadTexture(const std::string& path) {
  std::optional<Bytes> bytes = loadTextureFile(path);
  if (!bytes) {
    logError("loadTexture: no texture resource '", path, ".png'");
    return nullptr;
  }
  // The path comes without its extension; ".png" is added here only to name the image in log
  // messages.
  return decodePng(*bytes, "'" + path + ".png'");
}

bool savePng(const Texture& texture, const std::string& filePath) {
  Bytes bytes = encodePng(texture);
  // encodePng() has already logged the reason, and no file is opened, so an existing one stays
  // untouched.
  if (bytes.empty()) return false;
  std::FILE* file = std::fopen(filePath.c_str(), "wb");
  if (file == nullptr) {
    logError("savePng: cannot write '", filePath, "'");
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose() stands first so that the file is closed even after a short write. It also flushes
  // buffered data, so a full disk may show only here.
  written = std::fclose(file) == 0 && written;
  if (!written) logError("savePng: writing '", filePath, "' failed");
  return written;
}

}  // namespace platform
