// Settings: defaults, environment, command line, and the errors a user sees.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Settings.h"

namespace {

// Feeds argument lists and a made-up environment to parseSettings and checks the settings or the
// error that come back. parse() hands over fakeEnv, which looks names up in gEnv instead of the
// process environment. gEnv outlives a test, so each test that parses sets or clears it first.
std::map<std::string, std::string> gEnv;
// Gives null for an unset name, as getenv does. The pointer is into gEnv's own string and holds
// only until that entry changes.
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
  // Finding the text at position 0 means the URL starts with it; the port is left open.
  EXPECT_EQ(r.settings.serverUrl.rfind("http://127.0.0.1:", 0), 0U);
  EXPECT_FALSE(r.settings.debug);
}

TEST(Settings, CommandLineOverridesEnvironment) {
  gEnv = {{"TINTARO_LANG", "en"}, {"TINTARO_SERVER", "http://10.0.0.1:9000/x"}};
  SettingsResult r = parse({"--lang", "ko", "--data-dir=/tmp/d", "--debug"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.settings.language, "Korean");
  // No option names a server, so the environment's value stands, with a closing slash added.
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

TEST(Settings, HelpListsEverySetting) {
  std::string help = settingsHelp();
  for (const char* flag : {"--data-dir", "--assets", "--lang", "--server", "--debug", "--seed", "--help"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

}  // namespace
