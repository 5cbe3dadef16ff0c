// The preferences key setting: read from the command line or the environment, never shown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Settings.h"

namespace {

// Runs parseSettings with stubbed environment lookups, one that finds nothing and one that knows a
// single name, to check which source supplies the preferences key. The last loop then checks that
// neither the help text nor the settings description prints it.
const char* noEnvironment(const char*) { return nullptr; }
const char* keyInEnvironment(const char* name) {
  return std::strcmp(name, "TINTARO_PREFS_KEY") == 0 ? "from-the-environment" : nullptr;
}

TEST(PrefsKeySetting, ComesFromFlagOrEnvironmentAndIsNeverShown) {
  const SettingsResult builtIn = parseSettings({}, noEnvironment);
  ASSERT_TRUE(builtIn.error.empty());
  EXPECT_FALSE(builtIn.settings.prefsKey.empty());

  EXPECT_EQ(parseSettings({}, keyInEnvironment).settings.prefsKey, "from-the-environment");
  // With both sources set, the flag wins.
  EXPECT_EQ(parseSettings({"--prefs-key", "flag-key"}, keyInEnvironment).settings.prefsKey, "flag-key");
  EXPECT_EQ(parseSettings({"--prefs-key=inline-key"}, noEnvironment).settings.prefsKey, "inline-key");
  EXPECT_FALSE(parseSettings({"--prefs-key="}, noEnvironment).error.empty());

  for (const std::string& secret : {builtIn.settings.prefsKey, std::string("flag-key")}) {
    // The secret goes into a copy of the settings, so the description is searched for the very key
    // it was given.
    Settings shown = builtIn.settings;
    shown.prefsKey = secret;
    EXPECT_EQ(settingsHelp().find(secret), std::string::npos);
    EXPECT_EQ(describeSettings(shown).find(secret), std::string::npos);
  }
}

}  // namespace
