// The scripted input file of headless runs, parsed and replayed for its first frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/app/Input.h"
#include "platform/app/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto script = platform::InputScript::parse(fuzz::text(data, size), "fuzz", error);
  if (!script) return 0;
  platform::InputState input;
  const int last = script->lastFrame() < 120 ? script->lastFrame() : 120;
  for (int frame = 0; frame <= last; ++frame) {
    input.beginFrame();
    script->applyFrame(frame, input);
  }
  return 0;
}
