// The frame loop and application info: frame counts, fixed steps, screenshots, quitting, and
// URLs recorded instead of opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <SDL.h>

#include "platform/app/App.h"
#include "platform/app/Backend.h"
#include "platform/app/Application.h"
#include "support/TempDir.h"

namespace platform {
namespace {

// Runs the frame loop on a headless backend and checks step lengths, draw counts, saved frames and
// exit codes; the later tests cover the window backend's back key and recorded URLs. The quit flag
// and the input state are shared by the whole process, so the fixture clears the flag on both
// sides of a test and resets the input afterwards. Screenshots go below a temporary folder, and
// shots() reads their names back.
class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::clearQuit();
  }
  void TearDown() override {
    Application::clearQuit();
    Input::state() = InputState();
  }
  // A folder that was never made gives an empty list instead of an exception. The names are sorted
  // because a directory is listed in no fixed order and the tests compare whole lists.
  std::vector<std::string> shots() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(dir_)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  testing_support::TempDir scratch_{"tintaro-frame-loop"};
  // Must stay below scratch_, since members are initialised in order and this path is built from
  // it.
  std::filesystem::path dir_ = scratch_.path() / "shots";
};

TEST_F(FrameLoop, RunsFixedStepsInputFirstAndWritesTheChosenFrames) {
  InputScript script;
  script.press(3, {10.0F, 20.0F});
  auto backend = HeadlessBackend::create(16, 16, script);
  ASSERT_TRUE(backend);
  std::vector<float> steps;
  int pressedAt = -1;
  int draws = 0;
  RunOptions options;
  options.frames = 7;
  options.fixedStep = 1.0F / 60.0F;
  options.screenshotDir = dir_.string();
  options.screenshotEvery = 3;
  FrameHooks hooks{[&](float dt) {
                     steps.push_back(dt);
                     if (Input::getMouseButtonDown(0)) pressedAt = App::frameCount();
                   },
                   [&](RenderDevice& device) {
                     ++draws;
                     device.clear(Color::white());
                   }};
  EXPECT_EQ(App::run(*backend, options, hooks), 0);
  EXPECT_EQ(steps, std::vector<float>(7, 1.0F / 60.0F));
  EXPECT_EQ(draws, 7);
  EXPECT_EQ(pressedAt, 3);  // the script's frame 3 is seen by the step of frame 3
  // With a picture every 3 frames, the third and sixth frames (2 and 5, counting from 0) are
  // saved; frame 6 is there because the last frame is saved too.
  EXPECT_EQ(shots(), (std::vector<std::string>{"frame-00002.png", "frame-00005.png", "frame-00006.png"}));
}

TEST_F(FrameLoop, QuitStopsAfterTheFrameAndItIsSaved) {
  auto backend = HeadlessBackend::create(8, 8);
  ASSERT_TRUE(backend);
  int steps = 0;
  RunOptions options;
  options.frames = 0;  // until quit
  options.fixedStep = 0.5F;
  options.screenshotDir = dir_.string();
  FrameHooks hooks{[&](float) {
                     // The fourth step belongs to frame 3. Quitting inside it does not cut the
                     // frame short, so frame 3 is still saved.
                     if (++steps == 4) Application::quit();
                   },
                   {}};
  EXPECT_EQ(App::run(*backend, options, hooks), 0);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(shots(), (std::vector<std::string>{"frame-00003.png"}));
}

TEST_F(FrameLoop, AnUnwritableScreenshotFolderFailsTheRun) {
  auto backend = HeadlessBackend::create(8, 8);
  ASSERT_TRUE(backend);
  std::filesystem::create_directories(dir_);
  // A plain file stands where a parent folder would have to be, so the screenshot folder cannot be
  // made, whatever rights the user has.
  std::filesystem::path blocker = dir_ / "file";
  { std::ofstream(blocker) << "x"; }
  RunOptions options;
  options.frames = 1;
  options.screenshotDir = (blocker / "shots").string();
  EXPECT_EQ(App::run(*backend, options, {}), 1);
}

TEST(WindowBackend, EscapeIsOneBackKeyPerPressNotPerRepeat) {
  // Has to be set before the window opens; the dummy driver needs no display.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto backend = WindowBackend::open(WindowOptions{"back key", 64, 64, false, ""});
  ASSERT_TRUE(backend);
  auto pressEscape = [](bool repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_ESCAPE;
    event.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&event);
  };
  struct Step { bool repeat; bool back; };
  for (const Step step : {Step{false, true}, Step{true, false}, Step{true, false}}) {
    // A new state for each step, so a back key from the press cannot show up in the repeats.
    InputState input;
    pressEscape(step.repeat);
    ASSERT_TRUE(backend->pollEvents(0, input));
    EXPECT_EQ(input.backKeyDown(), step.back) << (step.repeat ? "a repeat" : "a press");
  }
}

TEST(Application, RecordsUrlsInsteadOfOpeningThem) {
  // Switched on before the first openURL, so the test opens no browser.
  Application::setRecordUrls(true);
  Application::clearOpenedUrls();
  EXPECT_TRUE(Application::openURL("https://example.org/store"));
  EXPECT_TRUE(Application::openURL("https://example.org/other"));
  EXPECT_EQ(Application::openedUrls(),
            (std::vector<std::string>{"https://example.org/store", "https://example.org/other"}));
  Application::clearOpenedUrls();
  EXPECT_FALSE(Application::platformName().empty());
  Application::setVersion("1.2.3");
  EXPECT_EQ(Application::version(), "1.2.3");
}

}  // namespace
}  // namespace platform
