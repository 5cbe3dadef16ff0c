// The saved record: the input stored under "DATA" (as it is, or Base64-encoded when the first
// byte is even) and read through load(), then applied directly through load_string().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "data/BGMManager.h"
#include "data/BackgroundManager.h"
#include "data/ClearBackgroundManager.h"
#include "data/GameData.h"
#include "data/ShopManager.h"
#include "data/StageManager.h"
#include "platform/base/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "util/VelText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  fuzz::putTables(fuzz::freshResources());
  // A folder no file can be made in: damaged records cannot be set aside, so millions of inputs
  // leave nothing on disk (that path is the one that must never write over the record).
  platform::setDataFolder("/proc/self");
  platform::Engine::reset();
  platform::GameObject::create("BGMManager")->addComponent<BGMManager>();
  platform::GameObject::create("BackgroundManager")->addComponent<BackgroundManager>();
  platform::GameObject::create("ClearBackgroundManager")->addComponent<ClearBackgroundManager>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string record = fuzz::text(data + 1, size - 1);
  platform::setPreferences(nullptr);
  platform::preferences().setString(GameData::kDataKey, data[0] % 2 == 0 ? VelText::Base64Encode(record) : record);
  GameData& game = GameData::getInstance();
  game.mbln_KeepStored = false;
  game.load();
  game.load_string(record);
  (void)game.save_string();
  (void)game.getGoldString();
  (void)game.getGold().getString();
  while (GameData::hasNotice()) GameData::takeNotice();
  return 0;
}
