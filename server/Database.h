// The server's storage behind one interface: a connection runs parameterised SQL ("$1", "$2", ...
// placeholders for both back ends) and a database hands out connections. SQLite and PostgreSQL
// implement it; the schema is created and upgraded when a database is opened.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

// A storage failure: what failed and the back end's own message.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bytes kept exactly as given (a saved record), as opposed to text.
struct Blob {
  std::string bytes;
};

using SqlValue = std::variant<std::string, Blob, std::int64_t>;
// A result cell as its text or bytes; nothing for SQL NULL.
using SqlCell = std::optional<std::string>;
using SqlRow = std::vector<SqlCell>;

class Connection {
 public:
  virtual ~Connection() = default;
  // Statements without parameters and results (transactions, schema).
  virtual void run(const std::string& sql) = 0;
  // The rows a statement returns.
  virtual std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) = 0;
  // The number of rows a statement changed.
  virtual std::int64_t change(const std::string& sql, const std::vector<SqlValue>& params) = 0;
};

class Database {
 public:
  virtual ~Database() = default;
  virtual std::unique_ptr<Connection> connect() = 0;
  // "SQLite FILE" or "PostgreSQL" (without the password), for the start-up log.
  virtual std::string describe() const = 0;
};

// Opens the database a URL names: "postgresql://..." or "postgres://..." (any libpq connection
// URI), or "sqlite:PATH" for an SQLite file; creates or upgrades the schema. Throws
// DatabaseError naming what could not be opened.
std::unique_ptr<Database> openDatabase(const std::string& url);

std::unique_ptr<Database> openSqlite(const std::string& path);
std::unique_ptr<Database> openPostgres(const std::string& url);

// Schema version this build writes; the schema steps are shared by both back ends, with their
// column types filled in by each.
constexpr int kSchemaVersion = 1;
struct ColumnTypes {
  const char* bigint;
  const char* bytes;
};
void migrate(Connection& connection, const ColumnTypes& types);

}  // namespace server
