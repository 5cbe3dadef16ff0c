// What the game may ask of the application: platform name, version, opening a web page, quitting.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

namespace Application {

// "Linux", "Windows", "Mac OS X", "Android", "iOS"... as the system names itself.
std::string platformName();
// The game's version string ("0.1.0"); set once at start-up.
const std::string& version();
void setVersion(std::string version);

// Opens `url` in the system's browser, or, while URLs are recorded (tests and headless runs),
// only notes it. Returns false when the system could not open it.
bool openURL(const std::string& url);
void setRecordUrls(bool record);
// Every URL asked for since start-up or the last clear, opened or recorded, in order.
const std::vector<std::string>& openedUrls();
void clearOpenedUrls();

// Asks the frame loop to stop after this frame.
void quit();
bool quitRequested();
void clearQuit();

// True on a developer's machine run with debugging aids (the --debug setting): some camera
// helpers take the mouse there the way a phone takes touches.
// The last chance to keep state: `hook` runs when the system is about to send the application to
// the background and when the frame loop ends (window closed, quit). One hook; a later call
// replaces it, an empty one removes it.
void setSuspendHook(std::function<void()> hook);
// Runs the hook, if any (the window's event handling and the frame loop call this).
void notifySuspend();

// True while the game's window has the keyboard focus (always in headless runs). The window
// backend answers it; tests may set their own answer. An empty query means "focused".
bool hasFocus();
void setFocusQuery(std::function<bool()> query);

bool isDevelopmentHost();
void setDevelopmentHost(bool on);

}  // namespace Application

// The platform's per-user preference folder for this game, or "./tintaro-data" when the
// platform offers none.
std::string defaultDataFolder();

}  // namespace platform
