// The group-commit writer and the read connection pool.
#include "server/Writer.h"

#include <vector>

#include "platform/base/Log.h"

namespace server {

namespace {
// Enough to fill one disk sync under heavy load without holding the write lock for long.
constexpr std::size_t kMaxBatch = 1024;
}  // namespace

Writer::Writer(Database& database) : connection_(database.connect()), thread_([this] { loop(); }) {}

Writer::~Writer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Writer::submit(Work work, Done done) {
  {
    std::lock_guard lock(mutex_);
    pending_.push_back({std::move(work), std::move(done)});
  }
  wake_.notify_one();
}

void Writer::loop() {
  for (;;) {
    std::deque<Job> batch;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
      if (pending_.empty()) return;  // stopping, and nothing left to write
      while (!pending_.empty() && batch.size() < kMaxBatch) {
        batch.push_back(std::move(pending_.front()));
        pending_.pop_front();
      }
    }
    runBatch(batch);
  }
}

void Writer::runBatch(std::deque<Job>& batch) {
  std::vector<std::string> results;
  results.reserve(batch.size());
  try {
    connection_->run("BEGIN");
    for (Job& job : batch) results.push_back(job.work(*connection_));
    connection_->run("COMMIT");
  } catch (const std::exception& error) {
    platform::logWarning("a batch of ", batch.size(), " writes failed, retrying one by one: ", error.what());
    try {
      connection_->run("ROLLBACK");
    } catch (const std::exception&) {
      // The failed statement may have ended the transaction already.
    }
    // One bad write must not take the others down with it: each runs alone now.
    for (Job& job : batch) {
      std::optional<std::string> result;
      try {
        connection_->run("BEGIN");
        result = job.work(*connection_);
        connection_->run("COMMIT");
      } catch (const std::exception& single) {
        platform::logError("a write failed: ", single.what());
        try {
          connection_->run("ROLLBACK");
        } catch (const std::exception&) {
        }
        result.reset();
      }
      job.done(std::move(result));
    }
    return;
  }
  for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done(std::move(results[i]));
}

std::unique_ptr<Connection> ConnectionPool::take() {
  {
    std::lock_guard lock(mutex_);
    if (!free_.empty()) {
      std::unique_ptr<Connection> connection = std::move(free_.back());
      free_.pop_back();
      return connection;
    }
  }
  return database_.connect();
}

void ConnectionPool::giveBack(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  free_.push_back(std::move(connection));
}

}  // namespace server
