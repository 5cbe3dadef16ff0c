// SDL's allocator: a 1080 x 1920 screen or texture is 8 MB that SDL clears or fills the moment it
// is made. On 4 KB pages that is two thousand page faults per buffer, the largest single cost of
// a start; on 2 MB pages it is four.
#include "platform/app/SdlMemory.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {

namespace sdl_memory {

namespace {

// Before every block: its size, and the length of its own mapping (0 for a malloc block). Sixteen
// bytes keep malloc's alignment for what follows.
struct Header {
  std::size_t size;
  std::size_t mapped;
};
static_assert(sizeof(Header) == 16);

constexpr std::size_t kHugePage = std::size_t{2} << 20;

Header* headerOf(const void* block) {
  return reinterpret_cast<Header*>(static_cast<char*>(const_cast<void*>(block)) - sizeof(Header));
}

void* mapLarge(std::size_t size) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t length = (size + sizeof(Header) + page - 1) / page * page;
  // Mapped with a huge page's worth to spare, then trimmed to start on a 2 MB boundary.
  const std::size_t span = length + kHugePage;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* const first = static_cast<char*>(raw);
  char* const start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(first) + kHugePage - 1) & ~(kHugePage - 1));
  if (start != first) munmap(first, static_cast<std::size_t>(start - first));
  char* const end = start + length;
  if (end != first + span) munmap(end, static_cast<std::size_t>(first + span - end));
  // Only a hint: without transparent huge pages the block is on ordinary pages.
  madvise(start, length, MADV_HUGEPAGE);
  auto* header = reinterpret_cast<Header*>(start);
  header->size = size;
  header->mapped = length;
  return start + sizeof(Header);
}

void* mallocSmall(std::size_t size) {
  auto* header = static_cast<Header*>(std::malloc(size + sizeof(Header)));
  if (header == nullptr) return nullptr;
  header->size = size;
  header->mapped = 0;
  return header + 1;
}

}  // namespace

void* allocate(std::size_t size) {
  if (size > std::numeric_limits<std::size_t>::max() - kHugePage * 2) return nullptr;
  return size >= kLargeBlock ? mapLarge(size) : mallocSmall(size);
}

void* allocateZeroed(std::size_t count, std::size_t size) {
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return nullptr;
  const std::size_t total = count * size;
  void* block = allocate(total);
  // A fresh mapping reads as zeros already.
  if (block != nullptr && !isLarge(block)) std::memset(block, 0, total);
  return block;
}

void* resize(void* block, std::size_t size) {
  if (block == nullptr) return allocate(size);
  Header* header = headerOf(block);
  if (header->mapped == 0 && size < kLargeBlock) {
    auto* moved = static_cast<Header*>(std::realloc(header, size + sizeof(Header)));
    if (moved == nullptr) return nullptr;
    moved->size = size;
    return moved + 1;
  }
  if (header->mapped != 0 && size >= kLargeBlock && size + sizeof(Header) <= header->mapped) {
    header->size = size;
    return block;
  }
  void* fresh = allocate(size);
  if (fresh == nullptr) return nullptr;
  std::memcpy(fresh, block, std::min(header->size, size));
  release(block);
  return fresh;
}

void release(void* block) {
  if (block == nullptr) return;
  Header* header = headerOf(block);
  if (header->mapped != 0) {
    munmap(header, header->mapped);
  } else {
    std::free(header);
  }
}

bool isLarge(const void* block) { return block != nullptr && headerOf(block)->mapped != 0; }

}  // namespace sdl_memory

bool useLargePagesForSdl() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#endif
#endif
  // Blocks SDL holds already came from malloc and must go back to it.
  if (SDL_GetNumAllocations() != 0) return false;
  return SDL_SetMemoryFunctions(sdl_memory::allocate, sdl_memory::allocateZeroed, sdl_memory::resize,
                                sdl_memory::release) == 0;
}

}  // namespace platform
