// Input bookkeeping and scripted input: touch phases, button edges, the script format.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/app/InputScript.h"
#include "support/TempDir.h"

namespace platform {
namespace {

// Drives InputState by hand and through scripts, and checks what one frame sees of touches, mouse
// buttons, the back key and the wheel. A frame begins with beginFrame(), which drops the one-frame
// signals and the finished touches, and then takes its events. InputScript::parse turns text into
// events by frame, and applyFrame feeds one frame's events into the same state, so it comes after
// beginFrame(). A refused script leaves its reason in the error string.
TEST(Input, TouchPhasesFollowTheFinger) {
  InputState input;
  input.beginFrame();
  input.touchDown(7, {10.0F, 10.0F});
  input.touchMove(7, {12.0F, 10.0F});  // moving in the frame it began keeps it Began
  ASSERT_EQ(input.touches().size(), 1U);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);

  struct Step {
    const char* name;
    std::function<void(InputState&)> events;
    TouchPhase phase;
    Vec2 delta;
  };
  // The steps act in order on one touch, and each delta is measured from where the step before
  // left it: from (12, 10) to (20, 5) is (8, -5), and the lift at (21, 5) adds (1, 0).
  const Step steps[] = {
      {"no event: stationary", [](InputState&) {}, TouchPhase::Stationary, {}},
      {"moved", [](InputState& s) { s.touchMove(7, {20.0F, 5.0F}); }, TouchPhase::Moved, {8.0F, -5.0F}},
      {"lifted", [](InputState& s) { s.touchUp(7, {21.0F, 5.0F}); }, TouchPhase::Ended, {1.0F, 0.0F}},
  };
  for (const Step& step : steps) {
    input.beginFrame();
    step.events(input);
    ASSERT_EQ(input.touches().size(), 1U) << step.name;
    EXPECT_EQ(input.touches()[0].phase, step.phase) << step.name;
    EXPECT_EQ(input.touches()[0].deltaPosition, step.delta) << step.name;
  }
  // A lifted touch stays listed for the frame of its lift and goes at the next beginFrame().
  input.beginFrame();
  EXPECT_TRUE(input.touches().empty());

  // A tap whose lift arrives in the frame it began shows Began, then Ended the next frame.
  input.touchDown(2, {4.0F, 4.0F});
  input.touchUp(2, {4.0F, 4.0F});
  ASSERT_EQ(input.touches().size(), 1U);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  input.beginFrame();
  ASSERT_EQ(input.touches().size(), 1U);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  input.beginFrame();
  EXPECT_TRUE(input.touches().empty());

  input.touchDown(1, {});
  input.touchCancel(1);
  // Unlike a lift, a cancel in the frame the touch began shows at once and does not wait for the
  // next frame.
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);
  input.beginFrame();
  EXPECT_TRUE(input.touches().empty());
}

TEST(Input, MouseButtonEdgesLastOneFrame) {
  InputState input;
  input.beginFrame();
  input.mouseDown(0, {5.0F, 6.0F});
  EXPECT_TRUE(input.buttonDown(0));
  EXPECT_TRUE(input.button(0));
  EXPECT_FALSE(input.buttonDown(1));
  EXPECT_EQ(input.mousePosition(), (Vec2{5.0F, 6.0F}));

  input.beginFrame();
  EXPECT_FALSE(input.buttonDown(0));
  EXPECT_TRUE(input.button(0));

  input.beginFrame();
  input.mouseUp(0, {9.0F, 9.0F});
  EXPECT_TRUE(input.buttonUp(0));
  EXPECT_FALSE(input.button(0));
  input.backKey();
  EXPECT_TRUE(input.backKeyDown());

  input.beginFrame();
  EXPECT_FALSE(input.buttonUp(0));
  EXPECT_FALSE(input.backKeyDown());
  EXPECT_FALSE(input.button(5));
}

TEST(InputScript, ReadsEventsAndReplaysThemByFrame) {
  std::string error;
  // A drag line gives its start frame and point, then its end frame and point. Blank lines and
  // text after a # add no events.
  auto script = InputScript::parse(
      "# drag the piece\n"
      "2 drag 100 100 6 140 300\n"
      "8 touch-down 3 50 60   # a finger\n"
      "\n"
      "9 back\n"
      "9 wheel 70 80 -2.5\n",
      "test.input", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->lastFrame(), 9);

  InputState input;
  std::vector<Vec2> positions;
  for (int frame = 0; frame <= 9; ++frame) {
    input.beginFrame();
    script->applyFrame(frame, input);
    if (frame == 2) {
      EXPECT_TRUE(input.buttonDown(0));
    }
    if (frame == 6) {
      EXPECT_TRUE(input.buttonUp(0));
    }
    if (frame >= 2 && frame <= 6) positions.push_back(input.mousePosition());
  }
  // The drag takes 4 frames, so each one covers a quarter of the way: 40 / 4 = 10 in x and 200 / 4
  // = 50 in y.
  const std::vector<Vec2> expected{{100, 100}, {110, 150}, {120, 200}, {130, 250}, {140, 300}};
  EXPECT_EQ(positions, expected);
  // The loop ended on frame 9 with no further beginFrame(), so that frame's back key and wheel
  // turn can still be read.
  EXPECT_TRUE(input.backKeyDown());
  EXPECT_EQ(input.wheel(), -2.5F);
  EXPECT_EQ(input.mousePosition(), (Vec2{70, 80}));
  input.beginFrame();
  EXPECT_EQ(input.wheel(), 0.0F);  // a turn counts in its own frame only
  ASSERT_EQ(input.touches().size(), 1U);
  EXPECT_EQ(input.touches()[0].fingerId, 3);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // The jump case follows an empty line, which shows that blank lines count towards the line
  // number. The drag from 999990 to 1000010 is only 20 frames long and fails for its end alone,
  // while 99999999999 is too big for a 32-bit number and is reported as no frame number.
  const Case cases[] = {
      {"press 1 2", "f.txt:1: a line starts with its frame number"},
      {"1 press 1", "f.txt:1: press takes x y"},
      {"\n3 jump 1 2", "f.txt:2: unknown event 'jump'"},
      {"4 drag 0 0 4 1 1", "drag must end after"},
      {"-1 back", "frame numbers start at 0"},
      {"1 back now", "unexpected 'now'"},
      {"1 wheel 5 5", "wheel takes x y notches"},
      {"0 drag 0 0 2000000000 1 1", "a drag lasts at most 36000 frames"},
      {"999990 drag 0 0 1000010 1 1", "drag ends past the last frame"},
      {"1000001 back", "frame 1000001 is past the last frame"},
      {"99999999999 back", "a line starts with its frame number"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.text, "f.txt", error)) << c.text;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST(InputScript, OnlyRegularFilesOfSaneSizeAreRead) {
  testing_support::TempDir folder("tintaro-input");
  const std::string good = (folder.path() / "good.txt").string();
  // The unnamed stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(good) << "3 back\n";
  std::string error;
  const auto script = InputScript::load(good, error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->lastFrame(), 3);

  const std::string big = (folder.path() / "big.txt").string();
  // One byte over the limit, and all of it a comment, so nothing but the size can be the reason
  // for refusing it.
  std::ofstream(big) << std::string(InputScript::kMaxFileBytes + 1, '#');
  struct Case {
    std::string path;
    const char* fragment;
  };
  // The device /dev/zero can be opened but has no end, so it must be turned away before anything
  // tries to read it whole.
  for (const Case& c : {Case{folder.str(), "is not a file"}, Case{"/dev/zero", "is not a file"},
                        Case{(folder.path() / "none.txt").string(), "is not a file"}, Case{big, "is larger than"}}) {
    // Cleared so that a message left by the case before cannot satisfy the checks.
    error.clear();
    EXPECT_FALSE(InputScript::load(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.path << ": " << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace platform
