// Window and headless-run settings: sizes, counts and scene names, and what bad values say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Settings.h"

namespace {

// Feeds argument lists to parseSettings with a lookup that finds no variables, so the results
// depend on arguments and defaults alone. The parsed Settings then go to describeSettings,
// developmentHost and firstScene, which derive the banner text, the advert choice and the opening
// scene from them. Accepted input must leave the error empty; for refused input the tests look for
// a fragment of the message.
const char* noEnv(const char*) { return nullptr; }

TEST(RunSettings, ReadsWindowAndHeadlessOptions) {
  // The list mixes "--name value" with "--name=value", and switches without a value stand between
  // them, so a parser that took one word too many or too few would spoil the options after it.
  SettingsResult r = parseSettings({"--window", "600x1000", "--fullscreen", "--headless", "--screen=720x1280", "--frames",
                                    "30", "--screenshot", "/tmp/shots", "--screenshot-every", "10", "--scene", "Demo",
                                    "--input", "drag.txt"},
                                   noEnv);
  ASSERT_EQ(r.error, "");
  const Settings& s = r.settings;
  EXPECT_EQ(s.windowWidth, 600);
  EXPECT_EQ(s.windowHeight, 1000);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_TRUE(s.headless);
  EXPECT_EQ(s.screenWidth, 720);
  EXPECT_EQ(s.screenHeight, 1280);
  EXPECT_EQ(s.frames, 30);
  EXPECT_EQ(s.screenshotDir, "/tmp/shots");
  EXPECT_EQ(s.screenshotEvery, 10);
  EXPECT_EQ(s.scene, "Demo");
  EXPECT_EQ(s.inputScript, "drag.txt");

  Settings defaults = parseSettings({}, noEnv).settings;
  EXPECT_FALSE(defaults.headless);
  EXPECT_EQ(defaults.windowWidth, 0);  // the remembered size
  EXPECT_EQ(defaults.screenWidth, 1080);
  EXPECT_EQ(defaults.screenHeight, 1920);
  EXPECT_EQ(defaults.snapDistance, 0);  // the saved choice stays
  EXPECT_EQ(parseSettings({"--snap", "25"}, noEnv).settings.snapDistance, 25);
}

// The start-up banner names the window size a run really opens with.
TEST(RunSettings, BannerSaysWhereTheWindowSizeComesFrom) {
  const Settings first = parseSettings({}, noEnv).settings;
  EXPECT_NE(describeSettings(first, false).find("window:      540x960 (the first size)"), std::string::npos);
  EXPECT_NE(describeSettings(first, true).find("window:      as last time"), std::string::npos);
  // A size given on the command line is named even when the second argument is true, which without
  // one selects "as last time".
  const Settings sized = parseSettings({"--window", "400x900"}, noEnv).settings;
  EXPECT_NE(describeSettings(sized, true).find("window:      400x900"), std::string::npos);
}

// Debug runs stand for the development host, where every advert plays at once, unless no advert
// is to be ready: then the hint says so before asking anything.
TEST(RunSettings, NoAdvertsMeansNoneEvenInADebugRun) {
  struct Case {
    std::vector<std::string> args;
    bool host;
  };
  const Case cases[] = {{{}, false}, {{"--debug"}, true}, {{"--debug", "--ads", "none"}, false}, {{"--ads", "none"}, false}};
  for (const Case& c : cases) {
    // The argument count labels a failure: the rows have 0, 1, 3 and 2 arguments, so the number
    // tells them apart.
    EXPECT_EQ(developmentHost(parseSettings(c.args, noEnv).settings), c.host) << c.args.size();
  }
}

TEST(RunSettings, OnlyTheGamesOwnStartGoesThroughTheLobbyRedirect) {
  struct Case {
    std::vector<std::string> args;
    const char* scene;
    bool redirect;
  };
  // Naming a scene or a stage turns the redirect off. In the last row --play beats --scene, and
  // stage 0 still counts as a stage that was given.
  const Case cases[] = {
      {{}, "SceneLobby", true},
      {{"--scene", "SceneGame"}, "SceneGame", false},
      {{"--scene", "Demo"}, "Demo", false},
      {{"--play", "3"}, "SceneGame", false},
      {{"--scene", "Demo", "--play", "0"}, "SceneGame", false},
  };
  for (const Case& c : cases) {
    SettingsResult r = parseSettings(c.args, noEnv);
    ASSERT_EQ(r.error, "");
    const FirstScene first = firstScene(r.settings);
    // The empty check comes first because front() on an empty vector is undefined.
    EXPECT_EQ(first.name, c.scene) << (c.args.empty() ? "no options" : c.args.front());
    EXPECT_EQ(first.redirect, c.redirect) << first.name;
  }
}

TEST(RunSettings, BadValuesNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  // The rows sit at the edges of what is accepted: 0x100 is a width of 0 rather than a hexadecimal
  // number, 10x10x has a character left over, and 0 and 61 lie one step outside the snap range.
  const Case cases[] = {
      {{"--window", "600"}, "--window takes WxH"},
      {{"--window", "0x100"}, "--window takes WxH"},
      {{"--screen", "10x10x"}, "--screen takes WxH"},
      {{"--frames", "0"}, "--frames takes"},
      {{"--frames", "3s"}, "--frames takes"},
      {{"--screenshot-every", "-2"}, "--screenshot-every takes"},
      {{"--scene", "../etc/passwd"}, "--scene takes a scene name"},
      {{"--store-url", "ftp://store"}, "--store-url takes an http"},
      {{"--snap", "0"}, "--snap takes a distance from 1 to 60"},
      {{"--snap", "61"}, "--snap takes a distance from 1 to 60"},
  };
  for (const Case& c : cases) {
    SettingsResult r = parseSettings(c.args, noEnv);
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
  }
}

}  // namespace
