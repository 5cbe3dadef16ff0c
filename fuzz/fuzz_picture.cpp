// The packed picture reader, then the picture model drawing it uncoloured, a colour filled in,
// one colour alone and the whole picture complete.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "picture/SpriteMaker.h"
#include "picture/SpriteOnlyOneColor.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  platform::registerRenderComponents();
  platform::registerEffectComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Engine::reset();
  fuzz::freshResources().put("Data/Image/fuzz", platform::Bytes(data, data + size));
  platform::GameObject* object = platform::GameObject::create("Picture");
  object->addComponent<platform::SpriteRenderer>();
  SpriteMaker* maker = object->addComponent<SpriteMaker>();
  maker->LoadImage("fuzz");
  maker->refresh();
  maker->setStageCurrentColor(0, platform::Color{1, 0, 0, 1});
  maker->refresh();
  maker->setOnlyColor(1);
  maker->refresh();
  maker->setOnlyColor(-1);
  maker->setCurrentColorTableComplete();

  platform::GameObject* piece = platform::GameObject::create("Piece");
  piece->addComponent<platform::SpriteRenderer>();
  SpriteOnlyOneColor* only = piece->addComponent<SpriteOnlyOneColor>();
  only->LoadImage("fuzz");
  only->setOnlyColor(0);
  only->refresh();
  platform::Engine::reset();
  return 0;
}
