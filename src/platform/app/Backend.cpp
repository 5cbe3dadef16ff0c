// What both backends share: the screen captured into a texture or a PNG file.
#include "platform/app/Backend.h"

#include "platform/render/TextureFiles.h"

namespace platform {

TextureRef captureScreen(RenderDevice& device) {
  int w = device.width();
  int h = device.height();
  TextureRef texture = Texture::create(w, h);
  texture->setPixels32(device.readPixels(0, 0, w, h));
  return texture;
}

bool saveScreenshot(RenderDevice& device, const std::string& filePath) {
  TextureRef frame = captureScreen(device);
  return frame->width() > 0 && savePng(*frame, filePath);
}

}  // namespace platform
