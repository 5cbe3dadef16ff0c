// Scene files: the input is the scene "Fuzz" (JSON), built with every game component the real
// scenes name, then three frames stepped.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "GameComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  registerGameComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Engine::reset();
  platform::MemoryResources& memory = fuzz::freshResources();
  fuzz::putTables(memory);
  memory.put("Scenes/Fuzz.json", fuzz::text(data, size));
  if (platform::SceneManager::loadScene("Fuzz")) {
    for (int frame = 0; frame < 3; ++frame) platform::Engine::step(platform::Time::kFixedDeltaTime);
  }
  platform::Engine::reset();
  return 0;
}
