// Resources by path: kinds by extension, folders that refuse to be left, memory for tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/DataFolder.h"
#include "support/TempDir.h"
#include "platform/base/Resources.h"

namespace {

TEST(Resources, KindsMapToTheirExtensions) {
  // Names are stored with their extension but loaded without it: loadText looks for .txt and
  // loadRawBytes for .bytes.
  auto memory = std::make_unique<platform::MemoryResources>();
  memory->put("Data/orvane_stage.txt", std::string("1^a"));
  memory->put("Data/Image/x.bytes", platform::Bytes{5, 1});
  // The provider is shared by the whole process. The earlier one is handed back here and must be
  // put back at the end, or later tests would read from this memory.
  auto previous = platform::setResources(std::move(memory));

  EXPECT_EQ(platform::loadText("Data/orvane_stage"), "1^a");
  EXPECT_EQ(platform::loadRawBytes("Data/Image/x"), (platform::Bytes{5, 1}));
  // The name exists, but only as .bytes, so asking for it as text or as a texture finds nothing.
  EXPECT_FALSE(platform::loadText("Data/Image/x"));
  EXPECT_FALSE(platform::loadTextureFile("Data/Image/x"));
  platform::setResources(std::move(previous));
}

TEST(Resources, FolderProviderStaysInsideItsRoot) {
  testing_support::TempDir scratch("tintaro-resources");
  auto root = scratch.path() / "assets";
  std::filesystem::create_directories(root / "Data");
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // read.
  std::ofstream(root / "Data" / "t.txt") << "hello";
  // This file really exists beside the root. The refusals below therefore come from the bounds and
  // not from a missing file.
  std::ofstream(root.parent_path() / "tintaro-outside.txt") << "secret";

  platform::FolderResources folder(root.string());
  auto text = folder.read("Data/t.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(std::string(text->begin(), text->end()), "hello");
  EXPECT_FALSE(folder.read("../tintaro-outside.txt"));
  // An absolute name needs its own check, because joining a folder with an absolute path in
  // std::filesystem yields the absolute path alone.
  EXPECT_FALSE(folder.read((root.parent_path() / "tintaro-outside.txt").string()));
  EXPECT_FALSE(folder.read("Data/missing.txt"));
  // The file behind a name (fonts are read from it as needed) obeys the same bounds.
  EXPECT_EQ(folder.filePath("Data/t.txt"), (root / "Data" / "t.txt").string());
  EXPECT_FALSE(folder.filePath("../tintaro-outside.txt"));
  EXPECT_FALSE(folder.filePath((root.parent_path() / "tintaro-outside.txt").string()));
  EXPECT_FALSE(folder.filePath("Data/missing.txt"));
  // A folder has no file path, even one inside the root.
  EXPECT_FALSE(folder.filePath("Data"));
}

TEST(Resources, AMountedFolderServesItsPrefixAndTheBaseTheRest) {
  testing_support::TempDir scratch("tintaro-mounted");
  std::ofstream(scratch.path() / "mine.txt") << "from the folder";
  auto base = std::make_unique<platform::MemoryResources>();
  base->put("Data/orvane_stage.txt", std::string("built in"));
  // The base does hold this name, but it falls under the mounted prefix, so it must not be found,
  // not even as a fallback.
  base->put("Data/Image/Local/hidden.txt", std::string("shadowed"));
  auto previous = platform::setResources(
      std::make_unique<platform::MountedResources>(std::move(base), "Data/Image/Local/", scratch.str()));

  EXPECT_EQ(platform::loadText("Data/Image/Local/mine"), "from the folder");
  EXPECT_EQ(platform::loadText("Data/orvane_stage"), "built in");
  EXPECT_FALSE(platform::loadText("Data/Image/Local/hidden")) << "the mounted folder alone answers its prefix";
  // Taken literally, the two steps up lead to Data/orvane_stage, which the base can serve, so a
  // provider that resolved the name first would answer.
  EXPECT_FALSE(platform::loadText("Data/Image/Local/../../orvane_stage")) << "a name cannot climb out of the folder";
  // A path is given only where a real file stands behind the name, so the same call finds one
  // under the prefix and none in the memory base.
  EXPECT_EQ(platform::resources().filePath("Data/Image/Local/mine.txt"), (scratch.path() / "mine.txt").string());
  EXPECT_FALSE(platform::resources().filePath("Data/orvane_stage.txt")) << "memory holds no file";
  platform::setResources(std::move(previous));
}

TEST(DataFolder, IsCreatedAndLosesItsTrailingSlash) {
  testing_support::TempDir scratch("tintaro-data-folder");
  auto dir = scratch.path() / "nested";
  // The nested folder does not exist yet; setting it as the data folder creates it. The slash is
  // removed so that a path can be joined to it with a single one.
  ASSERT_TRUE(platform::setDataFolder(dir.string() + "/"));
  EXPECT_EQ(platform::dataFolder(), dir.string());
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

}  // namespace
