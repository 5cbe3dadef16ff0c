// The two places the game can draw: a real SDL window, or an off-screen software surface for
// runs without a display. Both draw through one RenderDevice and report input the same way.
#pragma once

#include <memory>
#include <string>

#include "platform/app/Input.h"
#include "platform/app/InputScript.h"
#include "platform/render/RenderDevice.h"

struct SDL_Window;
struct SDL_Surface;

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual RenderDevice& device() = 0;
  // Feeds the events of frame `frame` into `input` and updates the screen size; false when the
  // player closed the window.
  virtual bool pollEvents(int frame, InputState& input) = 0;
  virtual void present() = 0;
  virtual bool isHeadless() const = 0;
};

struct WindowOptions {
  std::string title;  // the game passes its own (AppIdentity::title)
  // Window size in points; 0 takes the size remembered in `sizeFile`, else 540 x 960.
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  // Where the window size is remembered between runs ("" to forget it).
  std::string sizeFile;
};

// A window of `width` x `height` points made to fit a display area of `areaWidth` x
// `areaHeight` (its usable part, less the window's own frame): scaled down whole, keeping its
// shape, when it is larger; unchanged otherwise. An empty area changes nothing.
struct WindowSize {
  int width = 0;
  int height = 0;
};
WindowSize fitWindowToArea(int width, int height, int areaWidth, int areaHeight);

// A resizable, HiDPI-aware window. F11 and Alt+Enter toggle fullscreen; Escape and the system
// back key are the back key. Remembers its size in `sizeFile` when closed.
class WindowBackend final : public Backend {
 public:
  // nullptr (and a log line) when no window can be opened.
  static std::unique_ptr<WindowBackend> open(const WindowOptions& options);
  ~WindowBackend() override;

  RenderDevice& device() override { return *device_; }
  bool pollEvents(int frame, InputState& input) override;
  void present() override;
  bool isHeadless() const override { return false; }
  void toggleFullscreen();

 private:
  WindowBackend() = default;
  void updateScreenSize();
  Vec2 toPixels(float x, float y) const;  // window points (top-left origin) to screen pixels

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
  std::string sizeFile_;
  int windowedWidth_ = 0;  // points, the size outside fullscreen
  int windowedHeight_ = 0;
};

// Draws into a fixed-size software surface; no display needed. Input comes from a script; a quit
// event (SIGINT, SIGTERM) ends the run.
class HeadlessBackend final : public Backend {
 public:
  // nullptr (and a log line) when the surface cannot be made.
  static std::unique_ptr<HeadlessBackend> create(int width, int height, InputScript script = {});
  ~HeadlessBackend() override;

  RenderDevice& device() override { return *device_; }
  bool pollEvents(int frame, InputState& input) override;
  void present() override {}
  bool isHeadless() const override { return true; }
  InputScript& script() { return script_; }

 private:
  HeadlessBackend() = default;

  bool eventsStarted_ = false;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
  InputScript script_;
};

// Copies the whole screen into a new texture (bottom row first).
TextureRef captureScreen(RenderDevice& device);
// Writes the present frame as a PNG file; false (and a log line) on failure.
bool saveScreenshot(RenderDevice& device, const std::string& filePath);

}  // namespace platform
