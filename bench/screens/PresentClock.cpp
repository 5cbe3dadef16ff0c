// Preloaded into a program under measurement: notes the wall time of every SDL_RenderPresent, one
// line of milliseconds since the epoch each, in the file TINTARO_PRESENT_LOG names. The window
// scroll benchmark reads the frame intervals from it without any help from the game.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern "C" void SDL_RenderPresent(void* renderer) {
  using Present = void (*)(void*);
  static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static std::FILE* log = [] {
    const char* path = std::getenv("TINTARO_PRESENT_LOG");
    return path != nullptr ? std::fopen(path, "w") : nullptr;
  }();
  real(renderer);
  if (log == nullptr) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::fprintf(log, "%.3f\n", std::chrono::duration<double, std::milli>(now).count());
  std::fflush(log);
}
