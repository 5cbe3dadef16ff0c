// The headless backend: a software renderer drawing into an off-screen surface, input from a
// script.
#include "platform/app/Backend.h"

#include <SDL.h>

#include "platform/base/Log.h"
#include "platform/render/Screen.h"

namespace platform {

std::unique_ptr<HeadlessBackend> HeadlessBackend::create(int width, int height, InputScript script) {
  std::unique_ptr<HeadlessBackend> backend(new HeadlessBackend());
  backend->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (backend->surface_ == nullptr) {
    logError("headless: cannot make a ", width, " x ", height, " surface: ", SDL_GetError());
    return nullptr;
  }
  backend->renderer_ = SDL_CreateSoftwareRenderer(backend->surface_);
  if (backend->renderer_ == nullptr) {
    logError("headless: cannot make a software renderer: ", SDL_GetError());
    return nullptr;
  }
  backend->device_ = std::make_unique<RenderDevice>(backend->renderer_);
  backend->script_ = std::move(script);
  RenderDevice::setCurrent(backend->device_.get());
  setScreenSize(width, height);
  return backend;
}

HeadlessBackend::~HeadlessBackend() {
  device_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

bool HeadlessBackend::pollEvents(int frame, InputState& input) {
  script_.applyFrame(frame, input);
  setScreenSize(surface_->w, surface_->h);
  return true;
}

}  // namespace platform
