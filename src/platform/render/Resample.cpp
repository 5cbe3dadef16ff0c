// The stb resizer behind the engine's and the tools' resampling.
#include "platform/render/Resample.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace platform {

std::vector<std::uint8_t> resampleRgba(const std::vector<std::uint8_t>& rgba, int width, int height, int newWidth,
                                       int newHeight, ResampleFilter filter) {
  if (newWidth < 1 || newHeight < 1) return {};
  std::vector<std::uint8_t> out(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * 4, 0);
  if (width < 1 || height < 1 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return out;
  }
  constexpr int kChannels = 4;
  constexpr int kAlphaChannel = 3;
  const bool smooth = filter == ResampleFilter::Smooth;
  // Treating the pixels as premultiplied turns off the resizer's weighting by alpha.
  const int flags = smooth ? STBIR_FLAG_ALPHA_PREMULTIPLIED : 0;
  stbir_resize_uint8_generic(rgba.data(), width, height, 0, out.data(), newWidth, newHeight, 0, kChannels,
                             kAlphaChannel, flags, STBIR_EDGE_CLAMP, smooth ? STBIR_FILTER_TRIANGLE : STBIR_FILTER_BOX,
                             STBIR_COLORSPACE_LINEAR, nullptr);
  return out;
}

}  // namespace platform
