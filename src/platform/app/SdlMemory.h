// SDL's memory: large blocks (screens, surfaces and the software renderer's textures) on mappings
// of their own that the kernel may back with 2 MB pages; everything smaller through malloc.
#pragma once

#include <cstddef>

namespace platform {

// Hands SDL's allocations to the functions below. Call it before anything else uses SDL: it does
// nothing (and returns false) once SDL holds memory, and in sanitizer builds, whose leak checks
// see only malloc's blocks.
bool useLargePagesForSdl();

namespace sdl_memory {

// Blocks of at least this many bytes get their own mapping, starting on a 2 MB boundary.
constexpr std::size_t kLargeBlock = std::size_t{2} << 20;

// malloc, calloc, realloc and free with SDL's signatures; a block from one of them is freed or
// resized only by these.
void* allocate(std::size_t size);
void* allocateZeroed(std::size_t count, std::size_t size);
void* resize(void* block, std::size_t size);
void release(void* block);
// True when `block` has a mapping of its own (for tests).
bool isLarge(const void* block);

}  // namespace sdl_memory

}  // namespace platform
