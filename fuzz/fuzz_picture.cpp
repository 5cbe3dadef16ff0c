// The packed picture reader, then the picture model drawing it uncoloured, a colour filled in,
// one colour alone and the whole picture complete.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "picture/PictureRecord.h"
#include "picture/SpriteMaker.h"
#include "picture/SpriteOnlyOneColor.h"
#include "platform/effects/SpriteEffects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"

namespace {

constexpr std::size_t kMaxDrawnPixels = 64 * 64;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  platform::registerRenderComponents();
  platform::registerEffectComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::freshResources().put("Data/Image/fuzz.bytes", platform::Bytes(data, data + size));
  // Every picture is read; only small ones are drawn, since drawing costs a pass per pixel and a
  // few packed bytes can announce millions of pixels.
  const auto record = loadPictureRecord("fuzz");
  if (!record || record->pixels.size() > kMaxDrawnPixels) return 0;

  platform::Engine::reset();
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
