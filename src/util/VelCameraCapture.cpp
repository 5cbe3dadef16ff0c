// VelCameraCapture: the five-frame wait, then the copy once the frame is drawn.
#include "util/VelCameraCapture.h"

#include "platform/engine/Commands.h"
#include "platform/engine/GameObject.h"
#include "platform/render/DrawPass.h"
#include "platform/render/RenderDevice.h"

void VelCameraCapture::Capture(int x, int y, int w, int h, platform::GameObject* receiver, const std::string& method) {
  nFrameWait = 5;
  Clear();
  mp_Texture = platform::Texture::create(w, h);
  mrct_Area = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
  mp_Receiver = platform::ObjectRef(receiver);
  mstr_Method = method;
}

void VelCameraCapture::Clear() {
  if (mp_Texture) mp_Texture->destroy();
  mp_Texture.reset();
}

void VelCameraCapture::update() {
  int n = nFrameWait;
  // Counts on down from -1 would one day overflow; nothing happens below 1 anyway.
  if (nFrameWait > -1) --nFrameWait;
  if (n != 1) return;
  // The screen holds this frame's picture only once drawing is done.
  platform::ComponentRef<VelCameraCapture> self(objectRef(), this);
  platform::callAfterDraw([self] {
    if (VelCameraCapture* capture = self.get()) capture->copyScreen();
  });
}

void VelCameraCapture::copyScreen() {
  platform::RenderDevice* device = platform::RenderDevice::current();
  if (!mp_Texture || device == nullptr) return;
  int x = static_cast<int>(mrct_Area.x);
  int y = static_cast<int>(mrct_Area.y);
  int w = static_cast<int>(mrct_Area.width);
  int h = static_cast<int>(mrct_Area.height);
  mp_Texture->setPixelBlock(0, 0, w, h, device->readPixels(x, y, w, h));
  mp_Texture->apply();
  platform::deliver(mp_Receiver, mstr_Method);
}
