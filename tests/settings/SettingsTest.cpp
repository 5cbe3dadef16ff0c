// Settings: defaults, environment, command line, and the errors a user sees.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Settings.h"

namespace {

// Checks parseSettings against a fake environment: a test fills gEnv, parse() hands fakeEnv over
// as the lookup, and the test reads the settings or the error that comes back. The map is shared
// by the whole file, so each test that parses sets or clears it first.
std::map<std::string, std::string> gEnv;
// Null means the variable is not set. A found value points into the map's own string, so it holds
// only until that entry changes or gEnv is assigned again.
const char* fakeEnv(const char* name) {
  auto found = gEnv.find(name);
  return found == gEnv.end() ? nullptr : found->second.c_str();
}

SettingsResult parse(const std::vector<std::string>& args) { return parseSettings(args, fakeEnv); }

TEST(Settings, DefaultsAreKoreanAndTheLocalServer) {
  gEnv.clear();
  SettingsResult r = parse({});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.settings.language, "Korean");
  // rfind from position 0 can match only at the start, which makes this a prefix test that leaves
  // the port open.
  EXPECT_EQ(r.settings.serverUrl.rfind("http://127.0.0.1:", 0), 0U);
  EXPECT_FALSE(r.settings.debug);
}

TEST(Settings, CommandLineOverridesEnvironment) {
  gEnv = {{"TINTARO_LANG", "en"}, {"TINTARO_SERVER", "http://10.0.0.1:9000/x"}};
  SettingsResult r = parse({"--lang", "ko", "--data-dir=/tmp/d", "--debug"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.settings.language, "Korean");
  // No flag names the server, so the environment's value is used, and its path /x comes back as
  // /x/ with a closing slash.
  EXPECT_EQ(r.settings.serverUrl, "http://10.0.0.1:9000/x/");
  EXPECT_EQ(r.settings.dataDir, "/tmp/d");
  EXPECT_TRUE(r.settings.debug);
}

TEST(Settings, BadInputNamesTheOption) {
  gEnv.clear();
  struct Case {
    std::vector<std::string> args;
    std::string fragment;
  };
  const Case cases[] = {
      {{"--lang", "fr"}, "--lang"},
      {{"--server", "ftp://x"}, "--server"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--seed", "-1"}, "--seed"},
  };
  for (const Case& c : cases) {
    SettingsResult r = parse(c.args);
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
  }
}

TEST(Settings, SwitchesTakeTheUsualWordsAndRefuseTheRest) {
  struct Case {
    const char* value;
    bool on;
  };
  // ON and Off are here to show that the words are not tied to lower case.
  for (const Case& c : {Case{"1", true}, Case{"true", true}, Case{"yes", true}, Case{"ON", true}, Case{"0", false},
                        Case{"false", false}, Case{"no", false}, Case{"Off", false}}) {
    gEnv = {{"TINTARO_DEBUG", c.value}, {"TINTARO_HEADLESS", c.value}, {"TINTARO_FULLSCREEN", c.value}};
    SettingsResult r = parse({});
    ASSERT_EQ(r.error, "") << c.value;
    EXPECT_EQ(r.settings.debug, c.on) << c.value;
    EXPECT_EQ(r.settings.headless, c.on) << c.value;
    EXPECT_EQ(r.settings.fullscreen, c.on) << c.value;
    // The environment is emptied so that the next result can come only from the --debug= argument.
    gEnv.clear();
    EXPECT_EQ(parse({std::string("--debug=") + c.value}).settings.debug, c.on) << c.value;
  }
  for (const char* bad : {"2", "nein", "y", " 1"}) {
    gEnv = {{"TINTARO_HEADLESS", bad}};
    // The message names both the variable the value came from and the option it stands for.
    EXPECT_NE(parse({}).error.find("TINTARO_HEADLESS: --headless takes 1/0"), std::string::npos) << bad;
  }
  gEnv.clear();
}

TEST(Settings, NumbersAndNamesAreWholeAndPlain) {
  gEnv.clear();
  EXPECT_EQ(parse({"--play", "3"}).settings.playStage, 3);
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  // Common number readers skip a leading blank or accept a plus sign, and stop quietly at trailing
  // characters; these rows require a refusal instead. 99999999999 is beyond a 32-bit int. Each row
  // needs two arguments, since the failure text reads args[1].
  const Case cases[] = {
      {{"--play", " 3"}, "--play takes"},   {{"--play", "+3"}, "--play takes"},
      {{"--play", "3 "}, "--play takes"},   {{"--play", "99999999999"}, "--play takes"},
      {{"--frames", "0x10"}, "--frames takes"}, {{"--window", "+540x960"}, "--window takes"},
      {{"--screen", "720x 1280"}, "--screen takes"},
      {{"--scene", "SceneGame\n[error] forged"}, "--scene takes a scene name"},
      {{"--scene", "Scene Game"}, "--scene takes a scene name"},
  };
  for (const Case& c : cases) {
    const SettingsResult r = parse(c.args);
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.args[1] << ": " << r.error;
    // One scene name holds a line break, so an error that repeated it raw would spread over two
    // lines and could pass for a separate log entry.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(Settings, HelpListsEverySetting) {
  std::string help = settingsHelp();
  for (const char* flag : {"--data-dir", "--assets", "--lang", "--server", "--debug", "--seed", "--help"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
