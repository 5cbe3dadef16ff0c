// A small persistent pool: started at the first large draw, stopped and joined at exit.
#include "platform/render/RowBands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// The least work worth handing to another thread: waking one costs some microseconds, a band of
// this many pixels takes tens of them.
constexpr std::int64_t kPixelsPerBand = 1 << 16;
// At most this many helpers: past a few, blending is bound by memory, not by cores.
constexpr int kMostHelpers = 3;
// Bands per thread: a helper that starts late (a busy machine) leaves its bands to the others.
constexpr int kBandsPerThread = 2;

using Call = void (*)(const void*, int, int);

std::atomic<int> gCallerOnly{0};
// Set while a thread runs a band of a job: work it starts inside runs there, on that thread.
thread_local bool tInBand = false;

class Pool {
 public:
  static Pool& instance() {
    static Pool pool;
    return pool;
  }

  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
  }

  int helpers() const { return helperCount_; }

  // Runs `bands` bands of the job on the caller and the helpers; false (nothing run) when another
  // caller holds the pool.
  bool run(int rows, int bands, Call call, const void* work) {
    std::unique_lock caller(callers_, std::try_to_lock);
    if (!caller.owns_lock()) return false;
    std::unique_lock lock(mutex_);
    if (helpers_.empty()) {
      for (int i = 0; i < helperCount_; ++i) helpers_.emplace_back([this] { serve(); });
    }
    call_ = call;
    work_ = work;
    rows_ = rows;
    bands_ = bands;
    next_ = 0;
    finished_ = 0;
    wake_.notify_all();
    runBands(lock);
    done_.wait(lock, [this] { return finished_ == bands_; });
    bands_ = 0;
    next_ = 0;
    return true;
  }

 private:
  Pool() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    helperCount_ = std::clamp(cores - 1, 0, kMostHelpers);
  }

  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || next_ < bands_; });
      if (stop_) return;
      runBands(lock);
    }
  }

  // Takes bands of the current job one at a time until none is left; `lock` is held between them.
  void runBands(std::unique_lock<std::mutex>& lock) {
    while (next_ < bands_) {
      const int band = next_++;
      const int first = static_cast<int>(static_cast<std::int64_t>(rows_) * band / bands_);
      const int end = static_cast<int>(static_cast<std::int64_t>(rows_) * (band + 1) / bands_);
      const Call call = call_;
      const void* work = work_;
      lock.unlock();
      tInBand = true;
      call(work, first, end);
      tInBand = false;
      lock.lock();
      if (++finished_ == bands_) done_.notify_one();
    }
  }

  int helperCount_ = 0;
  std::mutex callers_;  // one job at a time
  std::mutex mutex_;    // everything below
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> helpers_;
  Call call_ = nullptr;
  const void* work_ = nullptr;
  int rows_ = 0;
  int bands_ = 0;
  int next_ = 0;
  int finished_ = 0;
  bool stop_ = false;
};

}  // namespace

BandsOnCallerOnly::BandsOnCallerOnly() { ++gCallerOnly; }
BandsOnCallerOnly::~BandsOnCallerOnly() { --gCallerOnly; }

void runInBands(int rows, std::int64_t pixels, Call call, const void* work) {
  if (rows <= 0) return;
  Pool& pool = Pool::instance();
  const std::int64_t most = static_cast<std::int64_t>(pool.helpers() + 1) * kBandsPerThread;
  const int bands = static_cast<int>(std::min({static_cast<std::int64_t>(rows), most, pixels / kPixelsPerBand}));
  if (bands >= 2 && gCallerOnly == 0 && !tInBand && pool.run(rows, bands, call, work)) return;
  call(work, 0, rows);
}

void runInRowBlocks(int rows, int blockRows, std::int64_t pixels, Call call, const void* work) {
  if (rows <= 0) return;
  const int blocks = (rows + std::max(blockRows, 1) - 1) / std::max(blockRows, 1);
  if (blocks >= 2 && pixels >= 2 * kPixelsPerBand && gCallerOnly == 0 && !tInBand &&
      Pool::instance().run(rows, blocks, call, work)) {
    return;
  }
  call(work, 0, rows);
}

}  // namespace platform
