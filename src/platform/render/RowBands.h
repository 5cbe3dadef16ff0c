// Large pixel work split by rows over the caller and a few helper threads, so a full-screen blend
// takes a fraction of its time while every row is still made by exactly the same code.
#pragma once

#include <cstdint>

namespace platform {

// Calls work(first, end) for bands of rows [first, end) that together cover [0, rows) once each,
// and returns when all are done. Work of fewer than about two bands' worth of `pixels` (in all),
// or started while another thread is using the helpers, runs whole on the caller. Bands run at the
// same time, so work must write only its own rows and read nothing another band writes.
// Work started inside a band runs whole on that band's thread.
void runInBands(int rows, std::int64_t pixels, void (*call)(const void* work, int first, int end), const void* work);
// The same in blocks of about `blockRows` rows each, however many that makes, so each block's rows
// can stay in a core's cache while all of its work is done on them.
void runInRowBlocks(int rows, int blockRows, std::int64_t pixels, void (*call)(const void* work, int first, int end),
                    const void* work);

// While one lives, band work runs whole on its caller, as one band: the result to compare with.
class BandsOnCallerOnly {
 public:
  BandsOnCallerOnly();
  ~BandsOnCallerOnly();
  BandsOnCallerOnly(const BandsOnCallerOnly&) = delete;
  BandsOnCallerOnly& operator=(const BandsOnCallerOnly&) = delete;
};

template <typename Work>
void inRowBands(int rows, std::int64_t pixels, const Work& work) {
  runInBands(rows, pixels, [](const void* w, int first, int end) { (*static_cast<const Work*>(w))(first, end); }, &work);
}

template <typename Work>
void inRowBlocks(int rows, int blockRows, std::int64_t pixels, const Work& work) {
  runInRowBlocks(rows, blockRows, pixels, [](const void* w, int first, int end) { (*static_cast<const Work*>(w))(first, end); },
                 &work);
}

}  // namespace platform
