// PNG encoding and PNG or WebP decoding of textures, and texture resources by path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Resources.h"
#include "platform/render/Texture.h"

namespace platform {

// The texture's pixels as a PNG file (RGBA). Pixel row 0 (the bottom) becomes the image's last
// row, so the file looks the way the texture is drawn. Empty bytes (and a log line) on failure.
Bytes encodePng(const Texture& texture);
// Decodes any PNG or WebP file into a new texture (rows turned bottom-first), applied. nullptr
// (and a log line naming `what`) when the bytes are not such an image.
TextureRef decodePng(const Bytes& bytes, const std::string& what = "PNG data");
// The texture resource at `path` ("Data/Background/sky" reads "Data/Background/sky.webp", or
// else "Data/Background/sky.png").
// nullptr when it is missing or broken.
TextureRef loadTexture(const std::string& path);
// The same texture resource, shared: while any holder keeps the texture, loading the path again
// returns it instead of reading the file anew.
TextureRef loadSharedTexture(const std::string& path);
// loadSharedTexture for many paths at once (an element per path, nullptr for a missing or broken
// one); the files not in use yet are decoded in parallel.
std::vector<TextureRef> loadSharedTextures(const std::vector<std::string>& paths);
// A texture resource decoded on a worker thread while the caller goes on.
class TextureDecode {
 public:
  TextureDecode() = default;
  // Reads the file at once (resource providers are not thread-safe) and starts decoding it.
  static TextureDecode start(const std::string& path);
  bool started() const { return state_ != nullptr; }
  // False when the resource is missing (take() then logs it and gives nullptr).
  bool found() const;
  const std::string& path() const;
  // The texture, applied (nullptr, logged as loadTexture logs, when it is missing or broken);
  // waits for the worker. Once taken, the decode is no longer started.
  TextureRef take();

 private:
  struct State;
  std::shared_ptr<State> state_;
};
// Writes the texture as a PNG file at `filePath` (a real path, not a resource); false on failure.
bool savePng(const Texture& texture, const std::string& filePath);

}  // namespace platform
