// Large blocks on huge pages: the program's malloc, calloc, realloc and free give a block of 2 MB or
// more a mapping of its own, a whole number of 2 MB pages starting on a 2 MB boundary, that the
// kernel may back with huge pages. Everything smaller goes to the C library's allocator as before.
//
// A fresh 8 MB block (a 1080 x 1920 screen, texture, decode buffer or a decoder's own work buffer)
// costs two thousand page faults on 4 KB pages and four on 2 MB pages; on a virtual machine that
// is several milliseconds each time.
#pragma once

#include <cstddef>

namespace platform::large_blocks {

// Blocks of at least this many bytes get a mapping of their own.
constexpr std::size_t kLargeBlock = std::size_t{2} << 20;

// False where the replacement is not built in (sanitizer builds keep their own allocator).
bool active();
// True when `block` came from a mapping of its own (for tests).
bool isLarge(const void* block);

}  // namespace platform::large_blocks
