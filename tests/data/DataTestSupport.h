// Shared set-up for the data tests: tables held in memory (or the example tables on disk), error
// lines collected, and fresh catalogues for each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/ShopManager.h"
#include "data/StageManager.h"
#include "platform/base/Log.h"
#include "platform/base/Resources.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"

class DataTables : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCatalogues();
  }
  void TearDown() override {
    resetCatalogues();
  }

  static void resetCatalogues() {
    ShopManager::resetForTests();
    StageManager::resetForTests();
  }
  // Reads the example tables in tests/fixtures instead of memory.
  void useFixtures() {
    platform::setResources(std::make_unique<platform::FolderResources>(TINTARO_SOURCE_DIR "/tests/fixtures"));
    memory_ = nullptr;
  }

  void putTable(const std::string& path, const std::string& text) { memory_->put(path + ".txt", text); }

  // A stage table of `count` rows, indices 0.., the listed ones open from the first start.
  void putStages(int count, const std::vector<int>& defaults, int playType = 0) {
    std::string text = std::to_string(count);
    for (int i = 0; i < count; ++i) {
      const bool open = std::find(defaults.begin(), defaults.end(), i) != defaults.end();
      const std::string name = "s" + std::to_string(i);
      text += "^\n" + std::to_string(i) + "^" + name + "^" + name + "_r^" + name + "_c^1^5^5^" +
              std::to_string(playType) + "^" + (open ? "1" : "0") + "^0";
    }
    putTable("Data/orvane_stage", text);
  }
  // A pack table with one row per (min, max) range.
  void putPacks(const std::vector<std::pair<int, int>>& ranges) {
    std::string text = std::to_string(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      text += "^" + std::to_string(i) + "^pack" + std::to_string(i) + "^" + std::to_string(ranges[i].first) + "^" +
              std::to_string(ranges[i].second) + "^x^thumb" + std::to_string(i) + "^y^z";
    }
    putTable("Data/orvane_shop", text);
  }

  // The open-stage list as "index:state" pairs, for readable comparisons.
  static std::string openList() {
    std::string text;
    for (const StageInfo& info : StageManager::getInstance().openStages()) {
      if (!text.empty()) text += ' ';
      text += std::to_string(info.nStageIndex) + ":" + std::to_string(toInt(info.state));
    }
    return text;
  }

  testing_support::ResourceSwap<> resources_;  // memory files for the test
  platform::MemoryResources* memory_ = &resources_.files();
  testing_support::LogCapture errorLog_;  // the errors logged during the test
  std::vector<std::string>& errors_ = errorLog_.lines;

 private:
};
