// The headless backend: a software renderer drawing into an off-screen surface, input from a
// script.
#include "platform/app/Backend.h"

#include <SDL.h>

#include "platform/base/Log.h"
#include "platform/render/Screen.h"

namespace platform {

std::unique_ptr<HeadlessBackend> HeadlessBackend::create(int width, int height, InputScript script) {
  std::unique_ptr<HeadlessBackend> backend(new HeadlessBackend());
  // With the event system running, SDL turns SIGINT and SIGTERM into a quit event, which ends the
  // run the way closing the window does: the frame loop stops and the game saves.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    logError("headless: cannot start the event system: ", SDL_GetError());
    return nullptr;
  }
  backend->eventsStarted_ = true;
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
  backend->device_ = std::make_unique<RenderDevice>(backend->renderer_, backend->surface_);
  backend->script_ = std::move(script);
  RenderDevice::setCurrent(backend->device_.get());
  setScreenSize(width, height);
  return backend;
}

HeadlessBackend::~HeadlessBackend() {
  device_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool HeadlessBackend::pollEvents(int frame, InputState& input) {
  // Only a quit matters here; everything else in the queue (audio devices and the like) is dropped.
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) open = false;
  }
  if (!open) logInfo("headless: asked to quit (a signal or the system); stopping at frame ", frame);
  script_.applyFrame(frame, input);
  setScreenSize(surface_->w, surface_->h);
  return open;
}

}  // namespace platform
