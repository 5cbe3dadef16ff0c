// What every harness shares: a silent log, resources held in memory, and the small tables the
// catalogues read, so each input runs against a known game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/base/Resources.h"

namespace fuzz {

// The fuzzer's bytes as text.
inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Drops every log line: a harness runs millions of inputs, most of them faulty on purpose.
inline void silenceLog() {
  platform::setLogSink([](platform::LogLevel, std::string_view) {});
}

// Installs a fresh in-memory resource set and returns it for filling.
inline platform::MemoryResources& freshResources() {
  auto memory = std::make_unique<platform::MemoryResources>();
  platform::MemoryResources& held = *memory;
  platform::setResources(std::move(memory));
  return held;
}

// Five stages (0 and 1 open by default) in one pack, and small collection tables.
constexpr const char* kStageTable =
    "5^\n0^a^a_r^a_c^1^5^5^1^1^0^\n1^b^b_r^b_c^1^5^5^0^1^0^\n2^c^c_r^c_c^1^5^5^0^0^0^\n"
    "3^d^d_r^d_c^1^5^5^10^0^0^\n4^e^e_r^e_c^1^5^5^111^0^0";
constexpr const char* kShopTable = "1^0^pack0^2^4^x^thumb0^y^z";
constexpr const char* kMusicTable = "3^\n0^a^t0^0^\n1^b^t1^2^\n2^c^t2^4";
constexpr const char* kBackgroundTable = "2^\n0^a^sky_a^0^\n1^b^sky_b^3";
constexpr const char* kClearTable = "2^\n0^a^meadow^0^\n1^b^beach^4";

inline void putTables(platform::MemoryResources& memory) {
  memory.put("Data/orvane_stage.txt", std::string(kStageTable));
  memory.put("Data/orvane_shop.txt", std::string(kShopTable));
  memory.put("Data/orvane_bgm.txt", std::string(kMusicTable));
  memory.put("Data/orvane_background.txt", std::string(kBackgroundTable));
  memory.put("Data/orvane_backgroundclear.txt", std::string(kClearTable));
}

}  // namespace fuzz
