// RGBA images: rasterising through rsvg-convert, PNG and WebP read through SDL2_image, PNG written
// through SDL2_image and lossless WebP through libwebp, and area resampling through the engine's
// resampler.
#include "Image.h"
#include "SdlSurface.h"

#include <SDL.h>
#include <SDL_image.h>
#include <webp/decode.h>
#include <webp/encode.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/render/Resample.h"

// Moves pictures between files, memory and sizes as straight RGBA buffers. An SVG is rendered by a
// child process whose PNG output comes back through a pipe and goes into the same decoder as
// in-memory PNG bytes; image files are opened by path. Both loading routes end in one conversion
// that packs the decoded surface into tightly laid rows, and a zero width there signals failure.
// Saving picks its encoder from the path's ending. Failures come back as text that starts with the
// path or name the caller gave.
extern char** environ;

namespace picture {

namespace {

// Reads everything from `fd` until end of file.
Bytes readAll(int fd) {
  Bytes out;
  std::uint8_t buffer[65536];
  for (;;) {
    // A read interrupted by a signal is retried. Any other error ends the loop like end of file,
    // so the caller gets the bytes read so far and has to judge by other means whether they are
    // complete.
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      out.insert(out.end(), buffer, buffer + got);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  return out;
}

bool endsWith(const std::string& text, const std::string& end) {
  // The length is compared first because the unsigned subtraction would wrap for a text shorter
  // than the ending. The match is case-sensitive.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool savePng(const Image& image, const std::string& path, std::string& error) {
  // The surface borrows the image's buffer instead of copying it, so the image must outlive it.
  // RGBA32 means the byte order R, G, B, A on any machine, which matches the image's layout.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = platform::concat(path, ": cannot make a surface (", SDL_GetError(), ")");
    return false;
  }
  const int saved = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (saved != 0) {
    error = platform::concat(path, ": cannot be written (", IMG_GetError(), ")");
    return false;
  }
  return true;
}

// Lossless WebP at the encoder's strongest setting, keeping the colour of transparent pixels too
// (textures are filtered, so those colours show at soft edges). The bytes are decoded again and
// must give back every pixel.
bool saveWebp(const Image& image, const std::string& path, std::string& error) {
  WebPConfig config;
  WebPPicture picture;
  // The init calls return 0 when the library's ABI differs from the header compiled against. Level
  // 9 is the slowest and smallest lossless preset.
  if (WebPConfigInit(&config) == 0 || WebPConfigLosslessPreset(&config, 9) == 0 || WebPPictureInit(&picture) == 0) {
    error = platform::concat(path, ": the WebP encoder does not match its header");
    return false;
  }
  // Without this the encoder may change the colour under fully transparent pixels, and the
  // comparison below would then fail.
  config.exact = 1;
  // Lossless coding works on ARGB samples; this must be set before the import, which would
  // otherwise convert to YUV and lose precision.
  picture.use_argb = 1;
  picture.width = image.width;
  picture.height = image.height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool encoded = WebPPictureImportRGBA(&picture, image.rgba.data(), image.width * 4) != 0 &&
                       WebPEncode(&config, &picture) != 0;
  const int code = picture.error_code;
  WebPPictureFree(&picture);
  // The bytes are copied out before the writer's memory is released. If nothing was encoded, the
  // range is empty.
  Bytes bytes(writer.mem, writer.mem + writer.size);
  WebPMemoryWriterClear(&writer);
  if (!encoded) {
    error = platform::concat(path, ": WebP encoding failed (error ", code, ")");
    return false;
  }
  int width = 0;
  int height = 0;
  std::uint8_t* decoded = WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
  // The sizes are compared before the bytes, so memcmp runs only when both buffers have the same
  // length.
  const bool same = decoded != nullptr && width == image.width && height == image.height &&
                    std::memcmp(decoded, image.rgba.data(), image.rgba.size()) == 0;
  WebPFree(decoded);
  if (!same) {
    error = platform::concat(path, ": the WebP file does not decode to the same pixels");
    return false;
  }
  return writeBytes(path, bytes, error);
}

}  // namespace

// The caller keeps ownership of the surface passed in. When the conversion fails the result is a 0
// x 0 image, which the callers detect by its width.
Image imageFromSurface(SDL_Surface* loaded) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  Image image;
  if (!rgba) return image;
  image = Image(rgba->w, rgba->h);
  const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad its rows, so the pitch can exceed width * 4; copying row by row drops the
    // padding.
    std::memcpy(image.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch), rowBytes);
  }
  SDL_FreeSurface(rgba);
  return image;
}

Result<Image> rasteriseSvg(const std::string& svgPath) {
  using R = Result<Image>;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(svgPath, ec)) return R::failure(platform::concat(svgPath, ": no such file"));
  // An absolute path can never be taken for an option, whatever the file is called.
  const std::string absolute = std::filesystem::absolute(svgPath, ec).string();
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return R::failure(platform::concat(svgPath, ": cannot make a pipe: ", std::strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe, and then both original pipe ends are closed in
  // it. Its standard error is left alone, so its messages reach the user directly.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  std::string program = "rsvg-convert";
  std::string format = "--format=png";
  std::vector<char*> argv{program.data(), format.data(), const_cast<char*>(absolute.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must be closed before reading; while it stays open, readAll
  // would never see end of file.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return R::failure(platform::concat(svgPath, ": cannot start rsvg-convert (", std::strerror(spawned),
                                       "); install librsvg2-bin"));
  }
  // The output is drained before waiting for the child. A pipe holds a limited amount, so a child
  // with a large PNG would block on writing while the parent blocked in waitpid.
  const Bytes png = readAll(pipeFds[0]);
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has no exit status and is reported as -1. This check also comes
  // before decoding, so partial output of a failed run is not used.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return R::failure(platform::concat(svgPath, ": rsvg-convert failed (exit status ",
                                       WIFEXITED(status) ? WEXITSTATUS(status) : -1, "); its message is above"));
  }
  return decodePng(png, svgPath);
}

Result<Image> decodePng(const Bytes& png, const std::string& nameForMessages) {
  SDL_RWops* stream = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  // The 1 hands the stream over to SDL2_image, which closes it whether or not loading succeeds.
  SDL_Surface* loaded = stream ? IMG_Load_RW(stream, 1) : nullptr;
  if (!loaded) return Result<Image>::failure(platform::concat(nameForMessages, ": not a readable PNG (", IMG_GetError(), ")"));
  Image image = imageFromSurface(loaded);
  SDL_FreeSurface(loaded);
  if (image.width == 0) return Result<Image>::failure(platform::concat(nameForMessages, ": cannot convert to RGBA (", SDL_GetError(), ")"));
  return Result<Image>{std::move(image), {}};
}

Result<Image> loadImage(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return Result<Image>::failure(platform::concat(path, ": not a readable PNG or WebP image (", IMG_GetError(), ")"));
  Image image = imageFromSurface(loaded);
  SDL_FreeSurface(loaded);
  if (image.width == 0) return Result<Image>::failure(platform::concat(path, ": cannot convert to RGBA (", SDL_GetError(), ")"));
  return Result<Image>{std::move(image), {}};
}

bool saveImage(const Image& image, const std::string& path, std::string& error) {
  return endsWith(path, ".webp") ? saveWebp(image, path, error) : savePng(image, path, error);
}

Image resample(const Image& source, int width, int height) {
  Image result;
  result.width = width;
  result.height = height;
  // The resampler returns the whole buffer, so the size is set by hand above instead of allocating
  // zeroed pixels that would be replaced.
  result.rgba = platform::resampleRgba(source.rgba, source.width, source.height, width, height, platform::ResampleFilter::Area);
  return result;
}

void fitSize(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight) {
  // The tighter side decides the scale: 400 x 100 in a 64 x 64 box gives min(0.16, 0.64) = 0.16,
  // so 64 x 16. The source sides must not be zero, and the box sides must be at least 1 for the
  // clamp to be valid.
  const double scale = std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
  outWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, boxWidth);
  // A very flat source could round to nothing: 1000 x 2 in a 100 x 100 box scales to a height of
  // 0.2, which the clamp raises to 1.
  outHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, boxHeight);
}

void drawOver(Image& target, const Image& source, int x0, int y0) {
  for (int y = 0; y < source.height; ++y) {
    const int ty = y0 + y;
    // Parts of the source that fall outside the target are skipped, so the offsets may be negative
    // or reach past the edges.
    if (ty < 0 || ty >= target.height) continue;
    for (int x = 0; x < source.width; ++x) {
      const int tx = x0 + x;
      if (tx < 0 || tx >= target.width) continue;
      const std::uint8_t* in = source.pixel(x, y);
      std::uint8_t* out = target.pixel(tx, ty);
      const float a = in[3] / 255.0f;
      const float b = out[3] / 255.0f;
      const float alpha = a + b * (1.0f - a);
      for (int c = 0; c < 3; ++c) {
        // Colours are stored unmultiplied, so each is weighted by its own coverage and divided by
        // the combined alpha. White at alpha 128 over opaque black gives 255 * 0.502 = 128 with
        // alpha 255. Two fully transparent pixels give alpha 0, where the division is avoided and
        // the colour becomes black.
        const float value = alpha > 0.0f ? (in[c] * a + out[c] * b * (1.0f - a)) / alpha : 0.0f;
        out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
      }
      out[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    }
  }
}

}  // namespace picture
