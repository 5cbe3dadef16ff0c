// The program's malloc family: large blocks on 2 MB-aligned mappings of their own, smaller ones the
// C library's, contents kept across resizes between the two, zeroed blocks zero, and blocks made
// and freed from many threads at once.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "platform/memory/LargeBlocks.h"

namespace platform::large_blocks {
namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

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

bool allZero(const void* block, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

class LargeBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!active()) GTEST_SKIP() << "sanitizer builds keep their own allocator";
  }
};

TEST_F(LargeBlocks, LargeBlocksGetAlignedMappingsOthersTheLibrary) {
  const struct {
    std::size_t size;
    bool large;
  } cases[] = {{0, false}, {1, false}, {kLargeBlock - 1, false}, {kLargeBlock, true}, {8 * kMB - 64, true},
               {8 * kMB + 4096 * 3 + 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    void* block = std::malloc(c.size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(isLarge(block), c.large);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0U);
    if (c.large) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (2 * kMB), 64U);
    }
    EXPECT_GE(malloc_usable_size(block), c.size);
    fill(block, c.size, 3);
    EXPECT_TRUE(holds(block, c.size, 3));
    std::free(block);
  }
  // operator new reaches the same allocator.
  std::vector<std::uint32_t> pixels(1080 * 1920);
  EXPECT_TRUE(isLarge(pixels.data()));
}

TEST_F(LargeBlocks, ZeroedBlocksAreZeroAndOverflowingCountsAreRefused) {
  // A small block the library hands out again after it was written must still come back zeroed.
  void* dirty = std::malloc(4096);
  std::memset(dirty, 0xAB, 4096);
  std::free(dirty);
  for (const std::size_t size : {std::size_t{4096}, kLargeBlock, 9 * kMB}) {
    SCOPED_TRACE(size);
    void* block = std::calloc(size / 4, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(allZero(block, size));
    std::free(block);
  }
  // Times 4 this wraps around; volatile keeps the compiler from refusing the call itself.
  volatile std::size_t hidden = std::numeric_limits<std::size_t>::max() / 4 + 2;
  const std::size_t wraps = hidden;
  EXPECT_EQ(std::calloc(wraps, 4), nullptr);
  EXPECT_EQ(reallocarray(nullptr, wraps, 4), nullptr);
}

TEST_F(LargeBlocks, ResizesKeepTheirContentsAcrossBothKinds) {
  const struct {
    std::size_t from;
    std::size_t to;
    bool large;
  } cases[] = {
      {100, 3 * kMB, false},         // an ordinary block stays the library's as it grows
      {3 * kMB, 3 * kMB + 4096, true},  // within its mapping
      {3 * kMB, 9 * kMB, true},      // past it: a new mapping
      {9 * kMB, 1000, false},        // shrunk below the threshold: back to the library
      {kLargeBlock, kLargeBlock - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    void* block = std::malloc(c.from);
    ASSERT_NE(block, nullptr);
    fill(block, c.from, 11);
    void* resized = std::realloc(block, c.to);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(isLarge(resized), c.large);
    EXPECT_TRUE(holds(resized, std::min(c.from, c.to), 11));
    fill(resized, c.to, 5);
    EXPECT_TRUE(holds(resized, c.to, 5));
    std::free(resized);
  }
  void* fresh = std::realloc(nullptr, 4 * kMB);
  EXPECT_TRUE(isLarge(fresh));
  std::free(fresh);
}

TEST_F(LargeBlocks, ManyThreadsAndMoreLiveBlocksThanTracked) {
  // More large blocks alive at once than the allocator tracks: the extra ones are the library's,
  // and every block stays usable and separate.
  std::vector<void*> live;
  for (int i = 0; i < 300; ++i) {
    void* block = std::malloc(kLargeBlock);
    ASSERT_NE(block, nullptr);
    *static_cast<int*>(block) = i;
    live.push_back(block);
  }
  EXPECT_TRUE(isLarge(live.front()));
  EXPECT_FALSE(isLarge(live.back()));
  for (int i = 0; i < 300; ++i) EXPECT_EQ(*static_cast<int*>(live[static_cast<std::size_t>(i)]), i);
  for (void* block : live) std::free(block);

  std::vector<std::thread> threads;
  std::vector<char> intact(8, 1);
  for (std::size_t t = 0; t < intact.size(); ++t) {
    threads.emplace_back([t, &intact] {
      for (int round = 0; round < 20; ++round) {
        const std::size_t size = kLargeBlock + (t * 4096) + static_cast<std::size_t>(round);
        auto* block = static_cast<unsigned char*>(std::malloc(size));
        if (block == nullptr || !isLarge(block)) {
          intact[t] = 0;
          continue;
        }
        block[0] = static_cast<unsigned char>(t);
        block[size - 1] = static_cast<unsigned char>(round);
        std::this_thread::yield();
        if (block[0] != static_cast<unsigned char>(t) || block[size - 1] != static_cast<unsigned char>(round)) intact[t] = 0;
        std::free(block);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < intact.size(); ++t) EXPECT_TRUE(intact[t]) << "thread " << t;
}

}  // namespace
}  // namespace platform::large_blocks
