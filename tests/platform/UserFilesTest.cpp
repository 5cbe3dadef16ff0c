// The desktop's pictures folder read from a user-dirs file, and new files written whole or not at
// all, never over a file that is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/UserFiles.h"
#include "support/TempDir.h"

namespace {

// Reads in binary so the bytes compare unchanged. A file that cannot be opened gives an empty
// string, so whether it exists has to be checked separately.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UserFiles, PicturesFolderFromTheUserDirsFile) {
  struct Case {
    const char* what;
    const char* text;
    const char* folder;
  };
  // An empty folder means none is set. $HOME stands for the second argument, so "$HOME/Bilder"
  // becomes /home/ada/Bilder. Only a quoted value that is absolute or starts with $HOME counts,
  // and "$HOME/" without its slash is the home folder itself, which the desktop uses to switch the
  // entry off.
  const Case cases[] = {
      {"home-relative", "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/ada/Bilder"},
      {"absolute, trailing slash", "XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
      {"indented, Windows line end", "  XDG_PICTURES_DIR=\"$HOME/Pictures\"\r\n", "/home/ada/Pictures"},
      {"the last entry wins", "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n", "/home/ada/New"},
      {"commented out", "#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""},
      {"the home folder itself turns it off", "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
      {"no quotes", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
      {"relative path", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
      {"another folder only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
      {"empty file", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::picturesFolderFromUserDirs(c.text, "/home/ada"), c.folder) << c.what;
  }
  // With no home to put in, the entry would turn into /Pictures at the root of the disk, so it is
  // refused.
  EXPECT_EQ(platform::picturesFolderFromUserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", ""), "") << "no home";
}

TEST(UserFiles, UserPicturesFolderReadsTheConfigFolder) {
  testing_support::TempDir scratch("tintaro-userdirs");
  std::filesystem::create_directories(scratch.path() / "config");
  std::ofstream(scratch.path() / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
  // The old values are copied into strings because setenv may invalidate what getenv returned. The
  // old config pointer is later used only to tell whether the variable was set at all.
  const std::string oldHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string keptConfig = oldConfig != nullptr ? oldConfig : "";
  // Home and the config folder both point into the scratch folder, so the real user's settings
  // have no influence.
  setenv("HOME", scratch.str().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (scratch.str() + "/config").c_str(), 1);
  EXPECT_EQ(platform::userPicturesFolder(), scratch.str() + "/Fotos");
  unsetenv("XDG_CONFIG_HOME");  // then ~/.config, which has no file here
  EXPECT_EQ(platform::userPicturesFolder(), "");
  setenv("HOME", oldHome.c_str(), 1);
  // If the variable was not set before, nothing is left to do, since it has already been removed
  // above.
  if (oldConfig != nullptr) setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
}

TEST(UserFiles, NewFilesAreWrittenWholeAndNeverReplaceOne) {
  testing_support::TempDir scratch("tintaro-newfile");
  // Neither a nor b exists yet, so the write has to make both folders.
  const std::filesystem::path made = scratch.path() / "a" / "b" / "picture.png";
  std::string error;
  ASSERT_TRUE(platform::writeNewFile(made.string(), platform::Bytes{1, 2, 3}, error)) << error;
  EXPECT_EQ(readAll(made), std::string("\x01\x02\x03", 3));
  // The ".part" name beside the target must be gone after a successful write, and also after the
  // refused one below.
  EXPECT_FALSE(std::filesystem::exists(made.string() + ".part"));

  // The second write carries other bytes, so a replaced file would show in the comparison below.
  // The error names the file that stood in the way.
  EXPECT_FALSE(platform::writeNewFile(made.string(), platform::Bytes{9}, error));
  EXPECT_NE(error.find(made.string()), std::string::npos) << error;
  EXPECT_EQ(readAll(made), std::string("\x01\x02\x03", 3)) << "the file there is kept";
  EXPECT_FALSE(std::filesystem::exists(made.string() + ".part"));

  // A folder that cannot be made: a file has its name.
  std::ofstream(scratch.path() / "plain") << "x";
  // Cleared so that the message checked below must come from this call and not from the refused
  // write before it.
  error.clear();
  EXPECT_FALSE(platform::writeNewFile((scratch.path() / "plain" / "p.png").string(), platform::Bytes{1}, error));
  EXPECT_NE(error.find((scratch.path() / "plain").string()), std::string::npos) << error;
}

}  // namespace
