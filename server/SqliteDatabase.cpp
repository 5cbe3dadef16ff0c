// The SQLite back end: one file, WAL journal, every commit synced to disk before it returns;
// checkpoints on a thread of their own.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/base/Log.h"
#include "server/Database.h"

namespace server {
namespace {

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(const std::string& path) : path_(path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw DatabaseError("cannot open the SQLite database '" + path + "': " + why);
    }
    sqlite3_busy_timeout(db_, 10000);
    // FULL: a commit returns only once the journal is on disk, so an acknowledged write survives
    // a crash or power loss.
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA synchronous = FULL");
    run("PRAGMA foreign_keys = ON");
    // Copying the journal back into the database is left to the database's own thread, so a
    // commit never waits for it.
    run("PRAGMA wal_autocheckpoint = 0");
  }
  ~SqliteConnection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  void run(const std::string& sql) override {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      std::string why = message != nullptr ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      throw DatabaseError(where() + why + " in: " + sql);
    }
  }

  std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = prepare(sql, params);
    std::vector<SqlRow> rows;
    const int columns = sqlite3_column_count(statement);
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
      SqlRow& row = rows.emplace_back();
      for (int i = 0; i < columns; ++i) {
        if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
          row.emplace_back();
          continue;
        }
        // Blob first, then the byte count: the documented order for reading a value as bytes.
        const void* bytes = sqlite3_column_blob(statement, i);
        const int size = sqlite3_column_bytes(statement, i);
        row.emplace_back(std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)));
      }
    }
    finish(statement, status, sql);
    return rows;
  }

  std::int64_t change(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = prepare(sql, params);
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    finish(statement, status, sql);
    return sqlite3_changes64(db_);
  }

 private:
  std::string where() const { return "SQLite '" + path_ + "': "; }

  // Prepared once per connection and text; parameters "$N" are found by name because SQLite
  // numbers named parameters in the order they first appear.
  sqlite3_stmt* prepare(const std::string& sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt*& statement = statements_[sql];
    if (statement == nullptr && sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      statements_.erase(sql);
      throw DatabaseError(where() + sqlite3_errmsg(db_) + " in: " + sql);
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int index = sqlite3_bind_parameter_index(statement, ("$" + std::to_string(i + 1)).c_str());
      if (index == 0) continue;
      const SqlValue& value = params[i];
      int status = SQLITE_OK;
      if (const auto* text = std::get_if<std::string>(&value)) {
        status = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
      } else if (const auto* blob = std::get_if<Blob>(&value)) {
        status = sqlite3_bind_blob64(statement, index, blob->bytes.data(), blob->bytes.size(), SQLITE_STATIC);
      } else {
        status = sqlite3_bind_int64(statement, index, std::get<std::int64_t>(value));
      }
      if (status != SQLITE_OK) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        throw DatabaseError(where() + sqlite3_errmsg(db_) + " binding $" + std::to_string(i + 1) + " of: " + sql);
      }
    }
    return statement;
  }

  void finish(sqlite3_stmt* statement, int status, const std::string& sql) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (status != SQLITE_DONE) throw DatabaseError(where() + sqlite3_errmsg(db_) + " in: " + sql);
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// How often the journal is copied back into the database file.
constexpr auto kCheckpointEvery = std::chrono::milliseconds(250);

class SqliteDatabase final : public Database {
 public:
  explicit SqliteDatabase(std::string path) : path_(std::move(path)) {
    auto first = std::make_unique<SqliteConnection>(path_);
    migrate(*first, {"INTEGER", "BLOB"});
    checkpointer_ = std::thread([this, connection = std::move(first)] { checkpoints(*connection); });
  }
  ~SqliteDatabase() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    checkpointer_.join();
  }
  std::unique_ptr<Connection> connect() override { return std::make_unique<SqliteConnection>(path_); }
  std::string describe() const override { return "SQLite " + path_; }

 private:
  // A passive checkpoint copies what no reader still needs and never blocks the writer.
  void checkpoints(Connection& connection) {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, kCheckpointEvery, [this] { return stopping_; })) {
      try {
        connection.run("PRAGMA wal_checkpoint(PASSIVE)");
      } catch (const std::exception& error) {
        platform::logWarning("checkpoint: ", error.what());
      }
    }
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread checkpointer_;
};

}  // namespace

std::unique_ptr<Database> openSqlite(const std::string& path) { return std::make_unique<SqliteDatabase>(path); }

}  // namespace server
