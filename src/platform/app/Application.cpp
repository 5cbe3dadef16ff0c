// Application information through SDL, with URL recording for runs without a player, and the
// per-user data folder.
#include "platform/app/Application.h"

#include <SDL.h>

#include "platform/base/AppIdentity.h"
#include "platform/base/Log.h"

namespace platform::Application {

namespace {
// Holds the process-wide settings and requests behind the free functions below, in one object
// reached through state(). Nothing here acts on a quit or detects a suspension: quit() only raises
// a flag for the frame loop to poll, and notifySuspend() runs the stored hook when called. There
// is no locking.
struct State {
  std::string version = "0.0.0";
  bool recordUrls = false;
  std::vector<std::string> urls;
  bool quit = false;
  bool developmentHost = false;
  std::function<void()> suspendHook;
  std::function<bool()> focusQuery;
};
State& state() {
  // Built on first use, so callers do not depend on the order in which static objects are
  // initialised.
  static State s;
  return s;
}
}  // namespace

std::string platformName() { return SDL_GetPlatform(); }
const std::string& version() { return state().version; }
void setVersion(std::string version) { state().version = std::move(version); }

bool openURL(const std::string& url) {
  // Noted before the attempt, so a URL the system fails to open is listed too.
  state().urls.push_back(url);
  if (state().recordUrls) {
    logInfo("openURL (recorded, not opened): ", url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    logError("openURL: cannot open '", url, "': ", SDL_GetError());
    return false;
  }
  return true;
}

void setRecordUrls(bool record) { state().recordUrls = record; }
const std::vector<std::string>& openedUrls() { return state().urls; }
void clearOpenedUrls() { state().urls.clear(); }

void quit() { state().quit = true; }
bool quitRequested() { return state().quit; }
void clearQuit() { state().quit = false; }

void setSuspendHook(std::function<void()> hook) { state().suspendHook = std::move(hook); }
void notifySuspend() {
  // The hook stays set and can run several times, for example on going to the background and again
  // when the loop ends, so it must tolerate repeats.
  if (state().suspendHook) state().suspendHook();
}

bool hasFocus() { return !state().focusQuery || state().focusQuery(); }
void setFocusQuery(std::function<bool()> query) { state().focusQuery = std::move(query); }

bool isDevelopmentHost() { return state().developmentHost; }
void setDevelopmentHost(bool on) { state().developmentHost = on; }

}  // namespace platform::Application

namespace platform {

std::string defaultDataFolder() {
  const AppIdentity& identity = appIdentity();
  // SDL allocates this string, so it is copied before SDL_free. It ends in a separator, which is
  // stripped below, though a lone "/" is kept. On failure a folder relative to the working
  // directory is used.
  char* path = SDL_GetPrefPath(identity.vendor.c_str(), identity.name.c_str());
  if (path == nullptr) return "./" + identity.name + "-data";
  std::string result(path);
  SDL_free(path);
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

}  // namespace platform
