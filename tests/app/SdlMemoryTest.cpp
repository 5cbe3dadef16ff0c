// SDL's allocator: small blocks through malloc, large ones on 2 MB-aligned mappings of their own,
// contents kept across resizes in both directions, zeroed blocks zero.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/app/SdlMemory.h"

namespace platform::sdl_memory {
namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

bool startsOnHugePage(const void* block) {
  // The block's header comes first, then the caller's bytes.
  return (reinterpret_cast<std::uintptr_t>(block) - 16) % (2 * kMB) == 0;
}

void fill(void* block, std::size_t size, unsigned char seed) {
  auto* bytes = static_cast<unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
}

bool holds(const void* block, std::size_t size, unsigned char seed) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != static_cast<unsigned char>(seed + i * 7)) return false;
  }
  return true;
}

TEST(SdlMemory, LargeBlocksGetAlignedMappingsOthersMalloc) {
  const struct {
    std::size_t size;
    bool large;
  } cases[] = {{0, false}, {1, false}, {kLargeBlock - 1, false}, {kLargeBlock, true}, {8 * kMB + 4096 * 3 + 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    void* block = allocate(c.size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(isLarge(block), c.large);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0U);
    if (c.large) {
      EXPECT_TRUE(startsOnHugePage(block));
    }
    // Every byte is the caller's to write, the last one included.
    fill(block, c.size, 3);
    EXPECT_TRUE(holds(block, c.size, 3));
    release(block);
  }
  release(nullptr);
}

TEST(SdlMemory, ZeroedBlocksAreZeroAndOverflowingCountsRefused) {
  for (const std::size_t size : {std::size_t{100}, 3 * kMB}) {
    SCOPED_TRACE(size);
    // A small block reused from malloc may hold old bytes; it must be cleared.
    void* used = allocate(size);
    std::memset(used, 0xAB, size);
    release(used);
    auto* block = static_cast<unsigned char*>(allocateZeroed(size / 4, 4));
    ASSERT_NE(block, nullptr);
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < size; ++i) nonZero += block[i] != 0 ? 1 : 0;
    EXPECT_EQ(nonZero, 0U);
    release(block);
  }
  EXPECT_EQ(allocateZeroed(std::numeric_limits<std::size_t>::max() / 2, 4), nullptr);
  EXPECT_EQ(allocate(std::numeric_limits<std::size_t>::max() - 8), nullptr);
}

TEST(SdlMemory, ResizingKeepsTheContentsAcrossKinds) {
  // small -> small, small -> large, large -> larger within its mapping, large -> much larger,
  // large -> small.
  const std::size_t steps[] = {64, 1000, 3 * kMB, 3 * kMB + 100, 9 * kMB, 500};
  void* block = resize(nullptr, 16);
  ASSERT_NE(block, nullptr);
  fill(block, 16, 9);
  std::size_t held = 16;
  for (const std::size_t size : steps) {
    SCOPED_TRACE(size);
    void* moved = resize(block, size);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(isLarge(moved), size >= kLargeBlock);
    EXPECT_TRUE(holds(moved, std::min(held, size), 9));
    fill(moved, size, 9);
    block = moved;
    held = size;
  }
  release(block);
}

}  // namespace
}  // namespace platform::sdl_memory
