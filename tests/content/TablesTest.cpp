// The content list and the tables written from it: malformed lists are refused, and only stages
// whose pictures were built reach the tables, numbered without gaps, with their packs renumbered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Picture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as written, since the tables are compared byte for byte. A file that
// cannot be opened yields an empty string, which matches none of the expected tables.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Both arguments are pasted in as raw JSON, so a case can spoil one list while the rest of the
// catalogue stays valid.
std::string catalogueText(const std::string& packs, const std::string& music = R"([{"key": "bgm01", "name": "곡", "name_en": "Tune", "stars": 0}])") {
  return R"({"tutorial": "tutorialstage", "packs": )" + packs + R"(, "music": )" + music +
         R"(, "backdrops": [], "stage_backgrounds": [{"key": "bgclear01", "name": "풀밭", "name_en": "Grass", "stars": 0}]})";
}

TEST(Tables, MalformedCataloguesAreRefused) {
  struct Case {
    const char* what;
    std::string text;
    const char* mentions;
  };
  const std::string pack = R"({"name": "팩", "name_en": "Pack", "stages": ["cat"]})";
  // The tables separate their fields with "^", so a name containing it would shift every field
  // after it. Stage names become file names, as in Image/a.bytes, which is why a path is refused.
  const std::vector<Case> cases{
      {"separator in a name", catalogueText(R"([{"name": "a^b", "name_en": "Pack", "stages": ["cat"]}])"), "\"^\""},
      {"path in a stage name", catalogueText(R"([{"name": "팩", "name_en": "Pack", "stages": ["../cat"]}])"), "../cat"},
      {"stage twice", catalogueText("[" + pack + ", " + pack + "]"), "cat"},
      {"tutorial as a stage", catalogueText(R"([{"name": "팩", "name_en": "Pack", "stages": ["tutorialstage"]}])"), "tutorialstage"},
      {"negative stars", catalogueText("[" + pack + "]", R"([{"key": "bgm01", "name": "곡", "name_en": "Tune", "stars": -1}])"), "stars"},
      {"missing English name", catalogueText("[" + pack + "]", R"([{"key": "bgm01", "name": "곡", "stars": 0}])"), "name_en"},
      {"key twice", catalogueText("[" + pack + "]", R"([{"key": "bgm01", "name": "곡", "name_en": "A", "stars": 0}, {"key": "bgm01", "name": "곡", "name_en": "B", "stars": 1}])"), "bgm01"},
      {"not JSON", "{", "not a JSON object"},
  };
  for (const Case& c : cases) {
    const auto result = picture::parseCatalogue(c.text, "catalogue.json");
    ASSERT_FALSE(result.value) << c.what << " was accepted";
    EXPECT_NE(result.error.find(c.mentions), std::string::npos) << c.what << ": " << result.error;
  }
  // The shared text must be accepted when nothing is spoiled; otherwise the refusals above could
  // come from the template and prove nothing.
  EXPECT_TRUE(picture::parseCatalogue(catalogueText("[" + pack + "]"), "catalogue.json").value);
}

TEST(Tables, OnlyBuiltStagesAreListedAndPacksAreRenumbered) {
  const testing_support::TempDir scratch("content-tables");
  const fs::path& dir = scratch.path();
  // Only Image is made here, because the pictures are written into it directly; the Data path is
  // handed to writeTables as it is.
  fs::create_directories(dir / "Image");
  // Two pictures exist: "a" with two pre-filled and three playable colours, "d" with one playable.
  picture::Picture a;
  a.width = 1;
  a.height = 5;
  a.palette = {{1, {0, 0, 0}}, {0, {1, 1, 1}}, {1, {2, 2, 2}}, {0, {3, 3, 3}}, {0, {4, 4, 4}}};
  a.pixels = {0, 1, 2, 3, 4};
  // Copying keeps the 1 x 5 size; palette and pixels are then replaced together, since every pixel
  // must name an entry of the one-colour palette.
  picture::Picture d = a;
  d.palette = {{0, {9, 9, 9}}};
  d.pixels = {0, 0, 0, 0, 0};
  std::string error;
  ASSERT_TRUE(picture::writePackedFile((dir / "Image/a.bytes").string(), a, error)) << error;
  ASSERT_TRUE(picture::writePackedFile((dir / "Image/d.bytes").string(), d, error)) << error;
  // The three packs cover three outcomes: the first loses stage b but stays, the second has no
  // built stage and is dropped, and the third moves from number 2 to 1. The third also leaves out
  // the optional members, which tests their defaults.
  const std::string packs = R"([
    {"name": "첫째", "name_en": "First", "thumbnail": "pack_first", "open": true, "free": true, "stages": ["a", "b"]},
    {"name": "둘째", "name_en": "Second", "thumbnail": "pack_second", "stages": ["c"]},
    {"name": "셋째", "name_en": "Third", "stages": ["d"]}])";
  const auto catalogue = picture::parseCatalogue(catalogueText(packs), "catalogue.json");
  ASSERT_TRUE(catalogue.value) << catalogue.error;
  std::vector<std::string> warnings;
  // Missing pictures do not make this fail; they are reported through warnings, and the tables are
  // still written.
  ASSERT_TRUE(picture::writeTables(*catalogue.value, (dir / "Image").string(), (dir / "Data").string(), warnings, error))
      << error;
  // The first line is the number of rows, and "^" with a line break stands between rows but not
  // after the last. Stage d is fourth in the catalogue yet gets number 1, right after a. The
  // seventh field, 3 and 1, agrees with their playable colours.
  EXPECT_EQ(readText(dir / "Data/orvane_stage.txt"),
            "2^\n0^a^a_ready^a_complete^1^4^3^101^1^0^\n1^d^d_ready^d_complete^0^0^1^100^0^1");
  // Numbering closes the gap left by the dropped pack. An absent thumbnail becomes an empty field,
  // so the fields after it keep their places.
  EXPECT_EQ(readText(dir / "Data/orvane_shop.txt"), "2^\n0^첫째^0^0^-^pack_first^-^-^\n1^셋째^1^1^-^^-^-");
  EXPECT_EQ(readText(dir / "Data/orvane_bgm.txt"), "1^\n0^곡^bgm01^0");
  // An empty list is written as the bare count, with no separator or line break.
  EXPECT_EQ(readText(dir / "Data/orvane_background.txt"), "0");
  EXPECT_EQ(readText(dir / "Data/orvane_backgroundclear.txt"), "1^\n0^풀밭^bgclear01^0");
  // The warnings are joined so that the checks depend on what is mentioned, not on the number or
  // order of messages. Both missing stages must appear together, and the dropped pack by its
  // English name.
  std::string all;
  for (const auto& warning : warnings) all += warning + "\n";
  EXPECT_NE(all.find("b, c"), std::string::npos) << all;
  EXPECT_NE(all.find("Second"), std::string::npos) << all;
}

}  // namespace
