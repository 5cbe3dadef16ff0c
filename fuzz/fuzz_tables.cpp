// The data tables and the save sub-strings: one table replaced by the input's text, every
// catalogue loaded from the tables, then the input's second part given to each catalogue as its
// part of the saved record, and the parts written back.
// Input: one byte choosing the table, the table text, a NUL, the save sub-string.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "data/BGMManager.h"
#include "data/BackgroundManager.h"
#include "data/ClearBackgroundManager.h"
#include "data/DataLoader.h"
#include "data/ShopManager.h"
#include "data/StageManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr const char* kTables[] = {"Data/orvane_stage.txt", "Data/orvane_shop.txt", "Data/orvane_bgm.txt",
                                   "Data/orvane_background.txt", "Data/orvane_backgroundclear.txt"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input = fuzz::text(data + 1, size - 1);
  const std::size_t nul = input.find('\0');
  const std::string table = input.substr(0, nul);
  const std::string saved = nul == std::string::npos ? "" : input.substr(nul + 1);

  platform::Engine::reset();
  StageManager::resetForTests();
  ShopManager::resetForTests();
  platform::MemoryResources& memory = fuzz::freshResources();
  fuzz::putTables(memory);
  memory.put(kTables[data[0] % std::size(kTables)], table);

  StageManager& stages = StageManager::getInstance();
  ShopManager& shops = ShopManager::getInstance();
  CollectionManager* collections[] = {
      platform::GameObject::create("BGMManager")->addComponent<BGMManager>(),
      platform::GameObject::create("BackgroundManager")->addComponent<BackgroundManager>(),
      platform::GameObject::create("ClearBackgroundManager")->addComponent<ClearBackgroundManager>()};

  // The raw reader too, as the debug aids and other tables use it.
  DataLoader loader;
  if (loader.open("Data/orvane_stage")) {
    while (loader.getInt() || loader.getString()) {
    }
  }

  stages.setSaveString(saved);
  shops.setSaveString(saved);
  for (CollectionManager* collection : collections) {
    collection->setSaveString(saved);
    collection->check();
    (void)collection->getSaveString();
  }
  (void)stages.getClearStageCount();
  (void)stages.getSaveString();
  (void)shops.getSaveString();
  for (std::int32_t i = 0; i < stages.getStageCount(); ++i) (void)stages.getStageItem(i);
  for (std::int32_t i = 0; i < stages.getStageAllCount(); ++i) (void)shops.getItemByStageIndex(i);

  platform::Engine::reset();
  return 0;
}
