// Group commit: every write of the server runs on one thread, in batches of whatever is waiting,
// one transaction per batch. A write is answered only after its batch's commit has returned, so
// an acknowledged write is on disk, and one disk sync serves the whole batch.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "server/Database.h"

namespace server {

class Writer {
 public:
  // The work of one write; what it returns is handed to `done` once committed.
  using Work = std::function<std::string(Connection&)>;
  // Called on the writer thread with the work's result, or nothing when the write failed and
  // was rolled back.
  using Done = std::function<void(std::optional<std::string>)>;

  explicit Writer(Database& database);
  // Finishes every write already submitted, then stops.
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void submit(Work work, Done done);

 private:
  struct Job {
    Work work;
    Done done;
  };
  void loop();
  void runBatch(std::deque<Job>& batch);

  std::unique_ptr<Connection> connection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> pending_;
  bool stopping_ = false;
  std::thread thread_;
};

// Connections for reads, one per thread that needs one at a time.
class ConnectionPool {
 public:
  explicit ConnectionPool(Database& database) : database_(database) {}

  // Runs `use` with a connection of the pool (opened when none is free).
  template <typename Use>
  auto with(Use&& use) {
    std::unique_ptr<Connection> connection = take();
    struct GiveBack {
      ConnectionPool& pool;
      std::unique_ptr<Connection>& connection;
      ~GiveBack() { pool.giveBack(std::move(connection)); }
    } giveBack{*this, connection};
    return use(*connection);
  }

 private:
  std::unique_ptr<Connection> take();
  void giveBack(std::unique_ptr<Connection> connection);

  Database& database_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> free_;
};

}  // namespace server
