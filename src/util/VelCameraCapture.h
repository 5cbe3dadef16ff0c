// VelCameraCapture: copies a rectangle of the drawn screen into a texture a few frames after it
// is asked to, then tells a receiver by a named command.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Texture.h"

class VelCameraCapture : public platform::Component {
 public:
  platform::TextureRef mp_Texture;
  platform::Rect mrct_Area;  // screen pixels, origin bottom-left
  platform::ObjectRef mp_Receiver;
  std::string mstr_Method;
  int nFrameWait = -1;  // frames left before the copy starts

  // Asks for the area (x, y, w, h) in screen pixels; replaces an earlier request that has not
  // been copied yet (its texture is destroyed).
  void Capture(int x, int y, int w, int h, platform::GameObject* receiver, const std::string& method);
  const platform::TextureRef& GetTexture() const { return mp_Texture; }
  // Destroys the texture and forgets it.
  void Clear();

 protected:
  void update() override;

 private:
  void copyScreen();
};
