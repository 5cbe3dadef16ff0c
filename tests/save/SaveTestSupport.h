// Shared set-up for the saved-game and collection tests: small tables in memory, an in-memory
// preferences store, a data folder of its own (damaged records are set aside there), the three
// collection managers as live scene objects, and collected log lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/BGMManager.h"
#include "data/BackgroundManager.h"
#include "data/ClearBackgroundManager.h"
#include "data/GameData.h"
#include "data/ShopManager.h"
#include "data/StageManager.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "support/TempDir.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"

namespace save_test {

// Ten stages (only stage 0 open by default) in one pack; four music tracks, three backgrounds and
// two stage backgrounds with a mix of required clear counts.
inline std::string stageTable(int count) {
  std::string text = std::to_string(count);
  for (int i = 0; i < count; ++i) {
    const std::string name = "s" + std::to_string(i);
    text += "^\n" + std::to_string(i) + "^" + name + "^" + name + "_r^" + name + "_c^1^5^5^0^" + (i == 0 ? "1" : "0") + "^0";
  }
  return text;
}
inline std::string packTable(int lastStage) { return "1^0^pack0^0^" + std::to_string(lastStage) + "^x^thumb0^y^z"; }
constexpr const char* kMusicTable = "4^\n0^봄^t0^0^\n1^여름^t1^0^\n2^가을^t2^3^\n3^겨울^t3^6";
constexpr const char* kBackgroundTable = "3^\n0^하늘^sky_a^0^\n1^노을^sky_b^2^\n2^밤^sky_c^5";
constexpr const char* kClearTable = "2^\n0^풀밭^meadow^0^\n1^바다^beach^4";

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    platform::seedRandom(7);
    previousPrefs_ = platform::setPreferences(nullptr);
    previousFolder_ = platform::dataFolder();
    platform::setDataFolder(dataFolder_.str());
    putTables(stageCount_);
    resetSingletons();
    makeManagers();
  }
  void TearDown() override {
    platform::Engine::reset();
    resetSingletons();
    platform::setPreferences(std::move(previousPrefs_));
    platform::setDataFolder(previousFolder_);
  }

  void putTables(int stages) {
    memory_->put("Data/orvane_stage.txt", stageTable(stages));
    memory_->put("Data/orvane_shop.txt", packTable(stages - 1));
    memory_->put("Data/orvane_bgm.txt", std::string(kMusicTable));
    memory_->put("Data/orvane_background.txt", std::string(kBackgroundTable));
    memory_->put("Data/orvane_backgroundclear.txt", std::string(kClearTable));
  }
  static void resetSingletons() {
    GameData::resetForTests();
    ShopManager::resetForTests();
    StageManager::resetForTests();
  }
  static void makeManagers() {
    platform::GameObject::create("BGMManager")->addComponent<BGMManager>();
    platform::GameObject::create("BackgroundManager")->addComponent<BackgroundManager>();
    platform::GameObject::create("ClearBackgroundManager")->addComponent<ClearBackgroundManager>();
  }
  static BGMManager& music() { return *BGMManager::getInstance(); }
  static BackgroundManager& backgrounds() { return *BackgroundManager::getInstance(); }
  static ClearBackgroundManager& clears() { return *ClearBackgroundManager::getInstance(); }

  // Marks the first n stages completed (every stage is open: its pack is owned).
  static void completeStages(int n) {
    ShopManager::getInstance();  // owning the pack opens its stages
    for (int i = 0; i < n; ++i) StageManager::getInstance().getStageItemByIndex(i)->setComplete();
  }
  bool logged(const std::string& part) const {
    for (const std::string& line : log_) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Files of the data folder whose name starts with `prefix`, with their contents.
  std::vector<std::pair<std::string, std::string>> dataFiles(const std::string& prefix) const {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      found.emplace_back(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    return found;
  }

  testing_support::TempDir dataFolder_{"tintaro-save-data"};
  int stageCount_ = 10;
  testing_support::ResourceSwap<> resources_;  // memory files for the test
  platform::MemoryResources* memory_ = &resources_.files();
  testing_support::LogCapture warnings_{platform::LogLevel::Warning};  // warnings and errors logged
  std::vector<std::string>& log_ = warnings_.lines;

 private:
  std::unique_ptr<platform::Preferences> previousPrefs_;
  std::string previousFolder_;
};

}  // namespace save_test
