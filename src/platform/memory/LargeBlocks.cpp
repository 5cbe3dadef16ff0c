// The program's malloc family: large blocks on 2 MB-aligned mappings of their own, the rest handed
// to the C library's allocator (its __libc_* entry points, which it exports for replacements).
#include "platform/memory/LargeBlocks.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

// A sanitizer's runtime serves and tracks every block through its own malloc; beside it this one
// would hide blocks from it (the thread sanitizer's runtime crashes at start).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TINTARO_LARGE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(hwaddress_sanitizer)
#define TINTARO_LARGE_BLOCKS 0
#endif
#endif
#ifndef TINTARO_LARGE_BLOCKS
#define TINTARO_LARGE_BLOCKS 1
#endif

namespace platform::large_blocks {

#if TINTARO_LARGE_BLOCKS

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// The header sits at the mapping's start; the caller's bytes follow it, 64-byte aligned.
constexpr std::size_t kHeaderSize = 64;

struct Header {
  std::size_t size;    // what the caller asked for
  std::size_t mapped;  // the mapping's length, a whole number of huge pages
};
static_assert(sizeof(Header) <= kHeaderSize);

// The blocks that have mappings of their own. A pointer is looked up only when it sits where such a
// block would (just past a 2 MB boundary), so freeing an ordinary block costs one test. A program
// with more large blocks alive than this gives the extra ones to the C library.
constexpr std::size_t kSlots = 256;
std::atomic<void*> gSlots[kSlots];

Header* headerOf(void* block) { return reinterpret_cast<Header*>(static_cast<char*>(block) - kHeaderSize); }

bool ownMapping(const void* block) {
  if (block == nullptr || reinterpret_cast<std::uintptr_t>(block) % kHugePage != kHeaderSize) return false;
  return std::any_of(std::begin(gSlots), std::end(gSlots),
                     [block](const std::atomic<void*>& slot) { return slot.load(std::memory_order_acquire) == block; });
}

// A fresh mapping (it reads as zeros), or nullptr when none can be made or kept track of.
void* mapBlock(std::size_t size) {
  if (size > std::numeric_limits<std::size_t>::max() / 2 - kHugePage * 2) return nullptr;
  const std::size_t length = (size + kHeaderSize + kHugePage - 1) / kHugePage * kHugePage;
  // Mapped with a huge page to spare, then trimmed to start on a 2 MB boundary.
  const std::size_t span = length + kHugePage;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* const first = static_cast<char*>(raw);
  char* const start = first + (kHugePage - reinterpret_cast<std::uintptr_t>(first) % kHugePage) % kHugePage;
  if (start != first) munmap(first, static_cast<std::size_t>(start - first));
  char* const end = start + length;
  if (end != first + span) munmap(end, static_cast<std::size_t>(first + span - end));
  // Only a hint: without transparent huge pages the block is on ordinary pages.
  madvise(start, length, MADV_HUGEPAGE);
  auto* header = reinterpret_cast<Header*>(start);
  header->size = size;
  header->mapped = length;
  void* const block = start + kHeaderSize;
  for (std::atomic<void*>& slot : gSlots) {
    void* empty = nullptr;
    if (slot.compare_exchange_strong(empty, block, std::memory_order_acq_rel)) return block;
  }
  munmap(start, length);
  return nullptr;
}

void unmapBlock(void* block) {
  for (std::atomic<void*>& slot : gSlots) {
    void* expected = block;
    if (slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) break;
  }
  Header* header = headerOf(block);
  munmap(header, header->mapped);
}

}  // namespace

bool active() { return true; }

bool isLarge(const void* block) { return ownMapping(block); }

#else

bool active() { return false; }

bool isLarge(const void* /*block*/) { return false; }

#endif

}  // namespace platform::large_blocks

#if TINTARO_LARGE_BLOCKS

namespace lb = platform::large_blocks;

extern "C" {

void* malloc(std::size_t size) noexcept {
  if (size >= lb::kLargeBlock) {
    if (void* block = lb::mapBlock(size)) return block;
  }
  return lb::__libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) {
    errno = ENOMEM;
    return nullptr;
  }
  if (count * size >= lb::kLargeBlock) {
    if (void* block = lb::mapBlock(count * size)) return block;
  }
  return lb::__libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  if (block == nullptr) return malloc(size);
  // An ordinary block stays the C library's, whatever size it grows to.
  if (!lb::ownMapping(block)) return lb::__libc_realloc(block, size);
  if (size == 0) {
    lb::unmapBlock(block);
    return nullptr;
  }
  lb::Header* header = lb::headerOf(block);
  if (size >= lb::kLargeBlock && size + lb::kHeaderSize <= header->mapped) {
    header->size = size;
    return block;
  }
  void* moved = malloc(size);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, std::min(header->size, size));
  lb::unmapBlock(block);
  return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, count * size);
}

void free(void* block) noexcept {
  if (lb::ownMapping(block)) {
    lb::unmapBlock(block);
  } else {
    lb::__libc_free(block);
  }
}

std::size_t malloc_usable_size(void* block) noexcept {
  if (lb::ownMapping(block)) return lb::headerOf(block)->mapped - lb::kHeaderSize;
  using Usable = std::size_t (*)(void*);
  static const Usable library = reinterpret_cast<Usable>(dlsym(RTLD_NEXT, "malloc_usable_size"));
  return library != nullptr && block != nullptr ? library(block) : 0;
}

}  // extern "C"

#endif
