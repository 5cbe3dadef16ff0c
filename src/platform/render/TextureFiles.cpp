// Texture files: PNG written and read through libpng, WebP read through libwebp, rows turned
// around (textures keep the bottom row first).
#include "platform/render/TextureFiles.h"

#include <png.h>
#include <webp/decode.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <future>
#include <map>
#include <string_view>
#include <thread>

#include "platform/base/Log.h"

namespace platform {

namespace {

// A decoded image, rows already bottom-first, or why it could not be decoded.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
  std::string error;
};

// PNG through libpng's simplified reader, which writes RGBA rows straight into the pixel buffer,
// last row first through a negative row stride.
Decoded decodePngPixels(const Bytes& bytes) {
  Decoded out;
  // libpng's simplified API wants the struct zeroed and its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    out.error = concat("is not a readable PNG image: ", image.message);
    return out;
  }
  // Set after the begin call, which fills in the file's own format. From here libpng converts
  // palette, grey or RGB files to four bytes per pixel, so Color32 has to stay four bytes in RGBA
  // order.
  image.format = PNG_FORMAT_RGBA;
  out.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  // The stride depends on width and format, so both must be known first. An image 3 pixels wide
  // gives 12, negated to -12, and libpng then puts the top row at the buffer's end.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (png_image_finish_read(&image, nullptr, out.pixels.data(), stride, nullptr) == 0) {
    out.error = concat("is not a readable PNG image: ", image.message);
    out.pixels.clear();
    return out;
  }
  // Set only on success, so a failed Decoded keeps size 0 x 0 and no pixels beside its error.
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

// WebP through libwebp, decoding RGBA into the pixel buffer with the rows flipped as it goes.
Decoded decodeWebpPixels(const Bytes& bytes) {
  Decoded out;
  WebPDecoderConfig config;
  // WebPGetFeatures reads just the header into config.input. The size is needed before decoding
  // because the pixel buffer is allocated here, not by libwebp.
  if (WebPInitDecoderConfig(&config) == 0 || WebPGetFeatures(bytes.data(), bytes.size(), &config.input) != VP8_STATUS_OK) {
    out.error = "is not a readable WebP image";
    return out;
  }
  const int width = config.input.width;
  const int height = config.input.height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  config.options.flip = 1;
  config.output.colorspace = MODE_RGBA;
  // Makes libwebp write into out.pixels instead of a buffer of its own. The vector must not be
  // resized until WebPDecode returns.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(out.pixels.data());
  // Stride and size are in bytes: a 256 pixel wide image has a stride of 1024.
  config.output.u.RGBA.stride = width * 4;
  config.output.u.RGBA.size = out.pixels.size() * sizeof(Color32);
  const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
  // Runs on success and failure alike. Memory marked external is not released by it, so out.pixels
  // stays valid.
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) {
    out.error = concat("is not a readable WebP image (libwebp status ", static_cast<int>(status), ")");
    out.pixels.clear();
    return out;
  }
  out.width = width;
  out.height = height;
  return out;
}

// Safe on any thread: it touches no texture and logs nothing. Each format's own library decodes
// into the texture's bottom-first rows, with no surface, format conversion or flip copy between.
Decoded decodePixels(const Bytes& bytes) {
  // The length is tested before comparing, so short input gives false instead of reading past the
  // end: starts(8, "WEBP") needs at least 12 bytes.
  const auto starts = [&bytes](std::size_t at, std::string_view text) {
    return bytes.size() >= at + text.size() && std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  };
  // Bytes 4 to 7 hold the RIFF chunk's size and are skipped. Whatever fails this test goes to the
  // PNG reader, so a WAV file, also RIFF, is reported as an unreadable PNG.
  if (starts(0, "RIFF") && starts(8, "WEBP")) return decodeWebpPixels(bytes);
  return decodePngPixels(bytes);
}

// The half of loading that logs and creates the texture, kept apart from decodePixels() so that it
// runs on the caller's thread. The "decodePng:" prefix appears for WebP files too.
TextureRef toTexture(Decoded&& image, const std::string& what) {
  if (!image.error.empty()) {
    logError("decodePng: ", what, " ", image.error);
    return nullptr;
  }
  TextureRef texture = Texture::create(image.width, image.height, std::move(image.pixels));
  texture->apply();
  return texture;
}

// Weak pointers let a texture go once its last holder drops it; the expired entry stays in the map
// and is refilled by the next load. There is no lock, so callers must keep to one thread.
std::map<std::string, std::weak_ptr<Texture>>& sharedTextures() {
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  return cache;
}

}  // namespace

Bytes encodePng(const Texture& texture) {
  Bytes out;
  if (texture.width() == 0 || texture.height() == 0) {
    logError("encodePng: the texture is empty");
    return out;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(texture.width());
  image.height = static_cast<png_uint_32>(texture.height());
  image.format = PNG_FORMAT_RGBA;
  // The texture's rows are bottom-first; a negative stride writes its last row as the image's top.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  const void* pixels = texture.pixels32().data();
  png_alloc_size_t size = 0;
  // First of two passes: without a target buffer libpng only works out the byte count, which sizes
  // the vector for the real write below.
  if (png_image_write_get_memory_size(image, size, 0, pixels, stride, nullptr) != 0) {
    out.resize(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, pixels, stride, nullptr) != 0) {
      // libpng has put the number of bytes really written into size, so the vector is cut to
      // match.
      out.resize(size);
      return out;
    }
  }
  // Reached when either pass fails. The buffer may already have its full size by then, so it is
  // cleared to keep the rule that empty bytes mean failure.
  logError("encodePng: ", image.message);
  out.clear();
  return out;
}

TextureRef decodePng(const Bytes& bytes, const std::string& what) { return toTexture(decodePixels(bytes), what); }

TextureRef loadTexture(const std::string& path) {
  std::optional<Bytes> bytes = loadTextureFile(path);
  if (!bytes) {
    logError("loadTexture: no texture resource '", path, "' (.webp or .png)");
    return nullptr;
  }
  return decodePng(*bytes, "'" + path + "'");
}

TextureRef loadSharedTexture(const std::string& path) {
  // Creates an empty slot for a new path. The reference stays valid during the load because
  // std::map does not move its elements.
  std::weak_ptr<Texture>& slot = sharedTextures()[path];
  if (TextureRef live = slot.lock()) return live;
  TextureRef loaded = loadTexture(path);
  // A failed load stores an empty pointer, so the next call for this path tries again.
  slot = loaded;
  return loaded;
}

// Works in four steps: collect the live textures and read the other files, decode in parallel,
// build textures on the calling thread, then fill the gaps in the result. Only the decoding leaves
// the calling thread.
std::vector<TextureRef> loadSharedTextures(const std::vector<std::string>& paths) {
  std::vector<TextureRef> out(paths.size());
  // The paths not in use yet, each once, read here (providers need not be thread-safe).
  std::map<std::string, std::size_t> wanted;
  // names, files, decoded and made share one index, and wanted maps a path to it.
  std::vector<std::string> names;
  std::vector<std::optional<Bytes>> files;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if ((out[i] = sharedTextures()[paths[i]].lock())) continue;
    // For paths a, b, a with none live, a gets index 0 and b gets 1; the third insert fails, so a
    // is read once and both its places are filled at the end.
    if (wanted.emplace(paths[i], names.size()).second) {
      names.push_back(paths[i]);
      files.push_back(loadTextureFile(paths[i]));
    }
  }
  // Decoding is most of the work; spread it over the cores.
  std::vector<Decoded> decoded(names.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // The atomic counter hands each index to one thread, so no two threads write the same element
    // of decoded, and the vector is sized before they start.
    for (std::size_t k = next++; k < names.size(); k = next++) {
      if (files[k]) decoded[k] = decodePixels(*files[k]);
    }
  };
  // hardware_concurrency() may return 0, hence the floor of 1. With 8 cores and 3 files this gives
  // 3: two new threads plus the caller. With no files it gives 0 and no thread is started.
  const std::size_t helpers = std::min<std::size_t>(std::max(1U, std::thread::hardware_concurrency()), names.size());
  std::vector<std::thread> threads;
  for (std::size_t t = 1; t < helpers; ++t) threads.emplace_back(work);
  work();
  // The threads use this function's locals by reference, so they must end before decoded is read
  // or the function returns.
  for (std::thread& thread : threads) thread.join();

  std::vector<TextureRef> made(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (!files[k]) {
      logError("loadTexture: no texture resource '", names[k], "' (.webp or .png)");
      continue;
    }
    made[k] = toTexture(std::move(decoded[k]), "'" + names[k] + "'");
    sharedTextures()[names[k]] = made[k];
  }
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // An empty element means its path was entered in wanted above, so the lookup finds an existing
    // index. Missing or broken files stay nullptr.
    if (!out[i]) out[i] = made[wanted[paths[i]]];
  }
  return out;
}

struct TextureDecode::State {
  std::string path;
  bool found = false;
  // Has a result to wait for only when found is true. It yields its result once, and copies of a
  // TextureDecode share this State.
  std::future<Decoded> decoded;
};

// A missing file still gives a started decode, with found() false, so that take() can report it
// under its path.
TextureDecode TextureDecode::start(const std::string& path) {
  TextureDecode decode;
  decode.state_ = std::make_shared<State>();
  decode.state_->path = path;
  if (std::optional<Bytes> bytes = loadTextureFile(path)) {
    decode.state_->found = true;
    // launch::async forces a real thread instead of deferring the work to get(). The bytes are
    // moved into the task, which owns them for as long as it runs. Dropping the last State without
    // take() waits for the task.
    decode.state_->decoded = std::async(std::launch::async, [file = std::move(*bytes)] { return decodePixels(file); });
  }
  return decode;
}

bool TextureDecode::found() const { return state_ != nullptr && state_->found; }

// The reference points into the State, so copy the string if it is needed after take().
const std::string& TextureDecode::path() const {
  static const std::string none;
  return state_ != nullptr ? state_->path : none;
}

TextureRef TextureDecode::take() {
  if (state_ == nullptr) return nullptr;
  // Emptying state_ first makes started() false and a second take() return nullptr, while the
  // local pointer keeps the path and future alive to the end.
  const std::shared_ptr<State> state = std::move(state_);
  if (!state->found) {
    logError("loadTexture: no texture resource '", state->path, "' (.webp or .png)");
    return nullptr;
  }
  return toTexture(state->decoded.get(), "'" + state->path + "'");
}

bool savePng(const Texture& texture, const std::string& filePath) {
  Bytes bytes = encodePng(texture);
  // encodePng() has already logged the reason.
  if (bytes.empty()) return false;
  std::FILE* file = std::fopen(filePath.c_str(), "wb");
  if (file == nullptr) {
    logError("savePng: cannot write '", filePath, "'");
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose() writes out what is still buffered and can fail by itself, for instance on a full
  // disk. It stands first in the condition so that the file is closed even after a short write.
  written = std::fclose(file) == 0 && written;
  if (!written) logError("savePng: writing '", filePath, "' failed");
  return written;
}

}  // namespace platform
