// Checks the built assets folder against the tables the build wrote into it: every row names
// content that was made, every made picture is listed, the columns agree with the pictures, the
// stage pictures keep the drawing rules, and the game's own picture reader reads the packed
// pictures exactly as the tool wrote them.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Image.h"
#include "Pack.h"
#include "Picture.h"
#include "picture/PictureRecord.h"
#include "platform/base/Resources.h"
#include "support/ResourceSwap.h"
#include "support/RunLength.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = TINTARO_ASSETS_DIR;
const fs::path kContent = fs::path(TINTARO_SOURCE_DIR) / "content";

// The fields are grouped by type, not in the table's column order. stageRows fills them by
// position, so moving one integer here without moving it there would still compile and mix up the
// columns.
struct StageRow {
  int index, colourMin, colourMax, colourCount, playType, shopGroup;
  std::string name, ready, complete;
  bool open;
};
// first and last are stage indexes and both belong to the pack, so a pack of ten stages starting
// at 0 has last 9 and the next one starts at 10.
struct ShopRow {
  int index, first, last;
  std::string name, thumbnail;
};
// One row shape serves the two background tables and the music table. A row with 0 stars is open
// from the first start.
struct ItemRow {
  int index, stars;
  std::string name, key;
};

// A table's tokens as the game splits them: at every "^", numbers with white space around them.
class TableReader {
 public:
  bool open(const std::string& path) {
    std::ifstream in(kAssets / (path + ".txt"), std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::size_t start = 0;
    // The token is stored before the end is tested, so n separators always give n + 1 tokens:
    // "a^b^" becomes "a", "b" and an empty one, and an empty file gives a single empty token. A
    // separator after the last row therefore counts as a leftover in readTable.
    for (;;) {
      const std::size_t end = all.find('^', start);
      tokens_.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return true;
  }
  // The position moves on only when the whole token is a number. A failed read stays on the same
  // token, so the caller has to give up on the row instead of reading further columns from it.
  std::optional<std::int32_t> getInt() {
    if (pos_ >= tokens_.size()) return std::nullopt;
    const std::string& token = tokens_[pos_];
    const std::size_t first = token.find_first_not_of(" \t\r\n");
    const std::size_t last = token.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    // from_chars accepts neither leading white space nor a plus sign, so both are stepped over
    // here: " +7\n" reads as 7.
    const char* from = token.data() + first + (token[first] == '+' ? 1 : 0);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(from, token.data() + last + 1, value);
    // Comparing the end pointer rejects a number with something after it, such as "12a", where
    // from_chars stops at the letter without an error. A value too large for 32 bits is caught by
    // the error code.
    if (ec != std::errc() || end != token.data() + last + 1) return std::nullopt;
    ++pos_;
    return value;
  }
  std::optional<std::string> getString() {
    if (pos_ >= tokens_.size()) return std::nullopt;
    // Strings come back untrimmed, and an empty token is a valid value; only running out of tokens
    // gives nothing.
    return tokens_[pos_++];
  }
  std::optional<bool> getBool() {
    const auto value = getInt();
    if (!value) return std::nullopt;
    // Any integer other than 1 reads as false; a token that is not an integer is still a data
    // error.
    return *value == 1;
  }
  std::size_t position() const { return pos_; }
  std::size_t tokenCount() const { return tokens_.size(); }

 private:
  std::vector<std::string> tokens_;
  std::size_t pos_ = 0;
};

// Reads a table; `row` reads one row's columns and returns false on a
// data error. Fails the test when the table is missing, malformed or has tokens left over.
template <typename Row, typename ReadRow>
std::vector<Row> readTable(const std::string& path, ReadRow row) {
  TableReader loader;
  std::vector<Row> rows;
  if (!loader.open(path)) {
    ADD_FAILURE() << path << " was not built";
    return rows;
  }
  const auto count = loader.getInt();
  if (!count) {
    ADD_FAILURE() << path << ": no row count";
    return rows;
  }
  for (int i = 0; i < *count; ++i) {
    Row r{};
    if (!row(loader, r)) {
      // This failure doesn't stop the calling test, which goes on with the rows read so far.
      // Callers must therefore check sizes before they index into the result.
      ADD_FAILURE() << path << ": row " << i << " does not read";
      return rows;
    }
    rows.push_back(r);
  }
  // Catches a row count that is too low and rows with more columns than the reader takes, neither
  // of which makes a single read fail.
  EXPECT_EQ(loader.position(), loader.tokenCount()) << path << " has tokens after its rows";
  return rows;
}

std::vector<StageRow> stageRows() {
  return readTable<StageRow>("Data/orvane_stage", [](TableReader& in, StageRow& r) {
    // The order of these reads is the table's column order. They all run even after one has
    // failed, and the check below then drops the whole row.
    auto index = in.getInt();
    auto name = in.getString();
    auto ready = in.getString();
    auto complete = in.getString();
    auto colourMin = in.getInt();
    auto colourMax = in.getInt();
    auto colourCount = in.getInt();
    auto playType = in.getInt();
    auto open = in.getBool();
    auto group = in.getInt();
    if (!index || !name || !ready || !complete || !colourMin || !colourMax || !colourCount || !playType || !open || !group) return false;
    r = {*index, *colourMin, *colourMax, *colourCount, *playType, *group, *name, *ready, *complete, *open};
    return true;
  });
}

std::vector<ShopRow> shopRows() {
  return readTable<ShopRow>("Data/orvane_shop", [](TableReader& in, ShopRow& r) {
    auto index = in.getInt();
    auto name = in.getString();
    auto first = in.getInt();
    auto last = in.getInt();
    // Columns that no test compares must still be consumed, or the next read would take the wrong
    // token.
    auto skipped1 = in.getString();
    auto thumbnail = in.getString();
    auto skipped2 = in.getString();
    auto skipped3 = in.getString();
    if (!index || !name || !first || !last || !skipped1 || !thumbnail || !skipped2 || !skipped3) return false;
    r = {*index, *first, *last, *name, *thumbnail};
    return true;
  });
}

std::vector<ItemRow> itemRows(const std::string& table) {
  return readTable<ItemRow>(table, [](TableReader& in, ItemRow& r) {
    auto index = in.getInt();
    auto name = in.getString();
    auto key = in.getString();
    auto stars = in.getInt();
    if (!index || !name || !key || !stars) return false;
    r = {*index, *stars, *name, *key};
    return true;
  });
}

class BuiltContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so the tests can rely on a loaded
    // catalogue.
    auto read = picture::readCatalogue((kContent / "catalogue.json").string());
    ASSERT_TRUE(read.value) << read.error;
    catalogue_ = *read.value;
  }
  // The catalogue pack holding a stage, or nothing.
  const picture::PackInfo* packOf(const std::string& stage) const {
    // The first pack that names the stage wins. The pointer refers into catalogue_, so it is good
    // only while the fixture lives and the catalogue is unchanged.
    for (const auto& pack : catalogue_.packs) {
      for (const auto& name : pack.stages) {
        if (name == stage) return &pack;
      }
    }
    return nullptr;
  }

  picture::Catalogue catalogue_;
  // As a member it exists from before SetUp until the fixture is destroyed, which covers
  // loadPictureRecord, a call that is given only a picture's name.
  testing_support::ResourceSwap<platform::FolderResources> assets_{kAssets.string()};  // the built assets
};

TEST_F(BuiltContent, StageRowsNameBuiltPicturesWithTruthfulColumns) {
  const auto stages = stageRows();
  const auto shops = shopRows();
  ASSERT_FALSE(stages.empty()) << "no stage was built";
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const StageRow& row = stages[i];
    SCOPED_TRACE(row.name);
    // A row's index must equal its position, because the packs' first and last columns refer to
    // stages by that number.
    EXPECT_EQ(row.index, static_cast<int>(i));
    auto pic = picture::readPackedFile((kAssets / "Data/Image" / (row.name + ".bytes")).string());
    ASSERT_TRUE(pic.value) << pic.error;
    const auto playable = pic.value->playableEntries();
    ASSERT_FALSE(playable.empty());
    // The lowest and highest playable entries don't settle the count, as there may be gaps between
    // them: entries 1, 2 and 4 need the columns 1, 4 and 3.
    EXPECT_EQ(row.colourMin, playable.front());
    EXPECT_EQ(row.colourMax, playable.back());
    EXPECT_EQ(row.colourCount, static_cast<int>(playable.size()));
    for (const auto& thumb : {row.ready, row.complete}) {
      auto image = picture::loadImage((kAssets / "Data/Image" / (thumb + ".webp")).string());
      ASSERT_TRUE(image.value) << image.error;
      EXPECT_EQ(image.value->width, image.value->height) << thumb;
    }
    const picture::PackInfo* pack = packOf(row.name);
    ASSERT_NE(pack, nullptr) << "not in the catalogue";
    EXPECT_EQ(row.open, pack->open);
    // Only the last decimal digit of the play type tells whether the pack is free: 1 and 11 mean
    // free, 10 and 12 do not.
    EXPECT_EQ(row.playType % 10 == 1, pack->free);
    // These two are fatal because the group is used as an index into shops just below, and shops
    // may be empty if its table did not read.
    ASSERT_GE(row.shopGroup, 0);
    ASSERT_LT(row.shopGroup, static_cast<int>(shops.size()));
    const ShopRow& shop = shops[static_cast<std::size_t>(row.shopGroup)];
    EXPECT_EQ(shop.name, pack->name);
    EXPECT_LE(shop.first, row.index);
    EXPECT_GE(shop.last, row.index);
  }
}

TEST_F(BuiltContent, PackRangesFollowEachOtherAndCoverEveryStageNotOpenByDefault) {
  const auto stages = stageRows();
  const auto shops = shopRows();
  // Holds the first stage index that no pack has claimed yet. After a pack of 0 to 9 it is 10, so
  // a next pack starting at 9 is an overlap and one starting at 11 is a gap.
  int next = 0;
  for (std::size_t i = 0; i < shops.size(); ++i) {
    EXPECT_EQ(shops[i].index, static_cast<int>(i));
    EXPECT_EQ(shops[i].first, next) << shops[i].name;
    EXPECT_GE(shops[i].last, shops[i].first) << shops[i].name;
    next = shops[i].last + 1;
  }
  EXPECT_EQ(next, static_cast<int>(stages.size())) << "the last pack ends at the last stage";
  ASSERT_FALSE(stages.empty());
  EXPECT_TRUE(stages.front().open) << "the first pack is open from the first start";
}

TEST_F(BuiltContent, EveryDrawnPictureIsBuiltAndEveryBuiltPictureIsListed) {
  // The tutorial picture is taken from the catalogue, not from the stage rows, so it is entered by
  // hand; otherwise its file would be reported as unlisted.
  std::set<std::string> listed{catalogue_.tutorial};
  for (const auto& row : stageRows()) listed.insert(row.name);
  std::set<std::string> built;
  for (const auto& entry : fs::directory_iterator(kAssets / "Data/Image")) {
    if (entry.path().extension() == ".bytes") built.insert(entry.path().stem().string());
  }
  for (const auto& name : built) EXPECT_TRUE(listed.count(name)) << name << ".bytes is in no table";
  EXPECT_TRUE(built.count(catalogue_.tutorial)) << "the tutorial picture was not built";
  for (const auto& entry : fs::directory_iterator(kContent / "pictures")) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".svg") continue;
    const std::string name = entry.path().stem().string();
    // A drawing without a palette file beside it is not expected to be built, so it is passed
    // over.
    if (!fs::exists(kContent / "pictures" / (name + ".palette.json"))) continue;
    EXPECT_TRUE(built.count(name)) << file << " was not built";
    EXPECT_TRUE(listed.count(name)) << file << " is drawn but in no table (is it in content/catalogue.json?)";
  }
}

// Every packed picture, read by the game and written again by the tool's record encoder and the
// tests' own packer, gives back the file's bytes: the reader loses nothing the tool wrote.
TEST_F(BuiltContent, GameReaderReadsEveryPackedPictureAsWritten) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kAssets / "Data/Image")) {
    if (entry.path().extension() != ".bytes") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const picture::Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto game = loadPictureRecord(name);
    ASSERT_TRUE(game) << "the game cannot read it";
    EXPECT_FALSE(game->findBadPixel());
    picture::Picture again;
    again.width = game->width;
    again.height = game->height;
    // The game and the tool have separate palette types, so each entry is carried over field by
    // field, in order, since pixels refer to entries by position.
    for (const auto& g : game->palette) again.palette.push_back(picture::Entry{g.flag, {g.red, g.green, g.blue}});
    again.pixels = game->pixels;
    // Comparing bytes also ties down how runs are split: a packing that unpacks to the same
    // picture but divides its runs differently would fail here.
    EXPECT_EQ(testing_support::packRuns(picture::encodeRecord(again)), file);
    ++checked;
  }
  // Without this, a folder with no packed pictures would pass, as the loop would have checked
  // nothing.
  EXPECT_GT(checked, 0);
}

// The drawing rules a stage needs to play well: a picture that breaks one still packs (with a
// warning at most), so only this check keeps it out of the game.
TEST_F(BuiltContent, StagePicturesKeepTheDrawingRules) {
  const auto stages = stageRows();
  EXPECT_GE(stages.size(), 30u);
  EXPECT_GE(shopRows().size(), 4u);
  struct Rule {
    std::string name;
    std::size_t minPlayable, maxPlayable;
  };
  // The tutorial must have exactly three playable colours, while a stage may have from 4 to 12.
  std::vector<Rule> rules{{catalogue_.tutorial, 3, 3}};
  for (const auto& row : stages) rules.push_back({row.name, 4, 12});
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.name);
    auto pic = picture::readPackedFile((kAssets / "Data/Image" / (rule.name + ".bytes")).string());
    ASSERT_TRUE(pic.value) << pic.error;
    EXPECT_GE(pic.value->width, 300);
    EXPECT_LE(pic.value->width, 600);
    EXPECT_GE(pic.value->height, 300);
    EXPECT_LE(pic.value->height, 600);
    const auto playable = pic.value->playableEntries();
    EXPECT_GE(playable.size(), rule.minPlayable);
    EXPECT_LE(playable.size(), rule.maxPlayable);
    const auto counts = pic.value->pixelCounts();
    for (const int entry : playable) {
      // Each playable colour is counted separately, so one tiny colour fails the picture however
      // large the others are.
      EXPECT_GE(counts[static_cast<std::size_t>(entry)], picture::kSmallColourPixels) << "playable entry " << entry;
    }
    ASSERT_FALSE(pic.value->palette.empty());
    const picture::Entry& outline = pic.value->palette.front();
    EXPECT_TRUE(outline.prefilled()) << "the first colour is the pre-filled outline";
    // The brightest channel decides, so (95, 95, 95) passes while (0, 0, 96) does not.
    EXPECT_LT(std::max({outline.colour.red, outline.colour.green, outline.colour.blue}), 96) << "the outline is dark";
  }
}

TEST_F(BuiltContent, BackgroundTablesNameBuiltTextures) {
  struct Collection {
    const char* table;
    // Points at a list inside catalogue_, which outlives the loop, so nothing is copied.
    const std::vector<picture::CollectionItem>* items;
    const char* folder;
  };
  for (const Collection& c : {Collection{"Data/orvane_backgroundclear", &catalogue_.stageBackgrounds, "Data/Background"},
                              Collection{"Data/orvane_background", &catalogue_.backdrops, "Data/Backdrop"}}) {
    SCOPED_TRACE(c.table);
    const auto rows = itemRows(c.table);
    // Fatal because the rows and the catalogue items are walked with the same index below.
    ASSERT_EQ(rows.size(), c.items->size());
    // Any row may be the one with 0 stars here; the music table is stricter and needs it to be the
    // first.
    bool anyDefault = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].index, static_cast<int>(i));
      EXPECT_EQ(rows[i].key, (*c.items)[i].key);
      EXPECT_EQ(rows[i].name, (*c.items)[i].name);
      EXPECT_EQ(rows[i].stars, (*c.items)[i].stars);
      anyDefault = anyDefault || rows[i].stars == 0;
      auto image = picture::loadImage((kAssets / c.folder / (rows[i].key + ".webp")).string());
      ASSERT_TRUE(image.value) << image.error;
      EXPECT_EQ(image.value->width, 1080);
      EXPECT_EQ(image.value->height, 1920);
    }
    EXPECT_TRUE(anyDefault) << "one item must be open from the first start";
  }
}

TEST_F(BuiltContent, MusicTableNamesBuiltTracks) {
  const auto rows = itemRows("Data/orvane_bgm");
  ASSERT_EQ(rows.size(), catalogue_.music.size());
  // Missing tracks are gathered into one string so that a single failure names them all.
  std::string missing;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].key, catalogue_.music[i].key);
    EXPECT_EQ(rows[i].stars, catalogue_.music[i].stars);
    const fs::path track = kAssets / "Sound/Music" / (rows[i].key + ".ogg");
    if (!fs::exists(track)) missing += " " + track.string();
  }
  // Two empty lists would pass the size check above, so emptiness is caught here. It has to be
  // tested first, as front() on an empty vector is undefined.
  EXPECT_FALSE(rows.empty() || rows.front().stars != 0) << "the first track must be open from the first start";
  EXPECT_TRUE(missing.empty()) << "tracks named in the table but not built:" << missing;
}

}  // namespace
