// The SDL window backend: the window and its renderer, events into input, fullscreen, the
// remembered window size.
#include "platform/app/Backend.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>

#include "platform/app/Application.h"
#include "platform/base/Log.h"
#include "platform/render/Screen.h"

namespace platform {

namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;

bool readRememberedSize(const std::string& file, int& width, int& height) {
  if (file.empty()) return false;
  std::ifstream in(file);
  int w = 0;
  int h = 0;
  if (!(in >> w >> h) || w < 100 || h < 100 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

void rememberSize(const std::string& file, int width, int height) {
  if (file.empty()) return;
  std::ofstream out(file, std::ios::trunc);
  out << width << ' ' << height << '\n';
  if (!out) logWarning("cannot remember the window size in '", file, "'");
}

// Room kept above a window inside the display's usable area for its title bar, points.
constexpr int kWindowFrame = 48;

}  // namespace

WindowSize fitWindowToArea(int width, int height, int areaWidth, int areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0 || (width <= areaWidth && height <= areaHeight)) return {width, height};
  const double scale = std::min(static_cast<double>(areaWidth) / width, static_cast<double>(areaHeight) / height);
  return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

std::unique_ptr<WindowBackend> WindowBackend::open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logError("cannot start the video system: ", SDL_GetError());
    return nullptr;
  }
  int width = options.width;
  int height = options.height;
  if (width <= 0 || height <= 0) {
    width = kDefaultWidth;
    height = kDefaultHeight;
    readRememberedSize(options.sizeFile, width, height);
  }
  // A window taller than the display would open with its top (and the game's top bar) out of
  // reach: keep it inside the display's usable area, centred there.
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > kWindowFrame) {
    const WindowSize fitted = fitWindowToArea(width, height, usable.w, usable.h - kWindowFrame);
    if (fitted.width != width || fitted.height != height) {
      logInfo("window: ", width, " x ", height, " does not fit the display's ", usable.w, " x ", usable.h,
              "; opening at ", fitted.width, " x ", fitted.height);
    }
    width = fitted.width;
    height = fitted.height;
    x = usable.x + (usable.w - width) / 2;
    y = usable.y + kWindowFrame + (usable.h - kWindowFrame - height) / 2;
  }
  std::unique_ptr<WindowBackend> backend(new WindowBackend());
  backend->sizeFile_ = options.sizeFile;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  backend->window_ = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (backend->window_ == nullptr) {
    logError("cannot open a ", width, " x ", height, " window: ", SDL_GetError());
    return nullptr;
  }
  backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (backend->renderer_ == nullptr) {
    logWarning("no accelerated renderer (", SDL_GetError(), "); drawing in software");
    backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (backend->renderer_ == nullptr) {
    logError("cannot make a renderer for the window: ", SDL_GetError());
    return nullptr;
  }
  backend->device_ = std::make_unique<RenderDevice>(backend->renderer_);
  RenderDevice::setCurrent(backend->device_.get());
  backend->windowedWidth_ = width;
  backend->windowedHeight_ = height;
  backend->updateScreenSize();
  Application::setFocusQuery([window = backend->window_] {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  });
  return backend;
}

WindowBackend::~WindowBackend() {
  Application::setFocusQuery({});
  if (window_ != nullptr) {
    // The size to come back to is the windowed one, also when leaving from fullscreen.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
      SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    }
    rememberSize(sizeFile_, windowedWidth_, windowedHeight_);
  }
  device_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowBackend::updateScreenSize() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w != screenWidth() || h != screenHeight()) logDebug("window: drawable size now ", w, " x ", h, " pixels");
  setScreenSize(w, h);
}

Vec2 WindowBackend::toPixels(float x, float y) const {
  int windowW = 1;
  int windowH = 1;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  int pixelW = 1;
  int pixelH = 1;
  SDL_GetRendererOutputSize(renderer_, &pixelW, &pixelH);
  float sx = static_cast<float>(pixelW) / static_cast<float>(std::max(windowW, 1));
  float sy = static_cast<float>(pixelH) / static_cast<float>(std::max(windowH, 1));
  return {x * sx, static_cast<float>(pixelH) - y * sy};
}

void WindowBackend::toggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    logWarning("cannot switch fullscreen ", full ? "off" : "on", ": ", SDL_GetError());
    return;
  }
  // Back in a window, ask for the size it had: not every window manager restores it.
  if (full) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  logDebug("window: fullscreen ", full ? "off" : "on");
}

bool WindowBackend::pollEvents(int /*frame*/, InputState& input) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      // A phone may stop the process once it is in the background without another word.
      case SDL_APP_WILLENTERBACKGROUND: Application::notifySuspend(); break;
      case SDL_KEYDOWN: {
        SDL_Keycode key = e.key.keysym.sym;
        bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
        if ((key == SDLK_F11 || altEnter) && e.key.repeat == 0) toggleFullscreen();
        // A held key repeats; the back key answers the press only, or a held Escape would close
        // panel after panel and ask to quit again and again.
        if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && e.key.repeat == 0) input.backKey();
        break;
      }
      case SDL_MOUSEMOTION: input.mouseMove(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))); break;
      case SDL_MOUSEWHEEL: {
        const float notches = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        input.mouseWheel(notches, toPixels(static_cast<float>(x), static_cast<float>(y)));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL numbers buttons from 1 (left, middle, right); the game counts 0 primary, 1 secondary, 2 middle.
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          input.mouseDown(button, p);
        } else {
          input.mouseUp(button, p);
        }
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions come normalised 0..1 from the top-left.
        Vec2 p{e.tfinger.x * static_cast<float>(screenWidth()), (1.0F - e.tfinger.y) * static_cast<float>(screenHeight())};
        int finger = static_cast<int>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) input.touchDown(finger, p);
        if (e.type == SDL_FINGERMOTION) input.touchMove(finger, p);
        if (e.type == SDL_FINGERUP) input.touchUp(finger, p);
        break;
      }
      default: break;
    }
  }
  updateScreenSize();
  return open;
}

void WindowBackend::present() { SDL_RenderPresent(renderer_); }

}  // namespace platform
