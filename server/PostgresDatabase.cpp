// The PostgreSQL back end through libpq: the same schema and statements as SQLite; commits wait
// for the server's journal flush.
#include <libpq-fe.h>

#include "server/Database.h"

namespace server {
namespace {

// Runs the shared SQL on PostgreSQL and turns libpq failures into DatabaseError. Constructing
// PostgresDatabase opens a first connection, migrates the schema and closes it again; connect()
// then opens a new connection per call from the stored URL. Statements pass through PQexec or
// execute(), are owned by a Result and go through check() before their rows or counts are read.
constexpr Oid kByteaType = 17;
// OIDs of built-in types are the same on every PostgreSQL server, so they need no lookup.
constexpr Oid kInt8Type = 20;

// A result that clears itself.
struct Result {
  PGresult* value;
  explicit Result(PGresult* r) : value(r) {}
  // PQclear accepts null, which libpq returns when it runs out of memory.
  ~Result() { PQclear(value); }
  // A copy would clear the same PGresult twice.
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
};

class PostgresConnection final : public Connection {
 public:
  explicit PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
      // Copied into a string first, because PQfinish frees the connection together with its
      // message.
      std::string why = conn_ != nullptr ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      while (!why.empty() && why.back() == '\n') why.pop_back();
      throw DatabaseError("cannot connect to PostgreSQL: " + why);
    }
    // Makes COMMIT in this session return only after the write-ahead log is flushed, whatever the
    // server's default is.
    run("SET synchronous_commit = on");
    // Silences notices such as the one CREATE TABLE IF NOT EXISTS raises in migrate() when the
    // table is already there.
    run("SET client_min_messages = warning");
  }
  ~PostgresConnection() override { PQfinish(conn_); }

  void run(const std::string& sql) override {
    Result result(PQexec(conn_, sql.c_str()));
    check(result, sql);
  }

  std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) override {
    Result result(execute(sql, params));
    check(result, sql);
    std::vector<SqlRow> rows;
    const int count = PQntuples(result.value);
    const int columns = PQnfields(result.value);
    for (int r = 0; r < count; ++r) {
      SqlRow& row = rows.emplace_back();
      for (int c = 0; c < columns; ++c) {
        // Tested first because PQgetvalue returns an empty string for NULL, which would look like
        // an empty text.
        if (PQgetisnull(result.value, r, c) != 0) {
          row.emplace_back();
        } else if (PQftype(result.value, c) == kByteaType) {
          std::size_t size = 0;
          // Results arrive as text, where bytea is escaped: "\x4142" decodes to the two bytes
          // "AB". The size is needed because the data may contain zero bytes, and libpq allocates
          // the buffer, so PQfreemem has to release it.
          unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result.value, r, c)), &size);
          if (bytes == nullptr) throw DatabaseError("PostgreSQL: cannot decode bytes of: " + sql);
          row.emplace_back(std::string(reinterpret_cast<const char*>(bytes), size));
          PQfreemem(bytes);
        } else {
          row.emplace_back(std::string(PQgetvalue(result.value, r, c), static_cast<std::size_t>(PQgetlength(result.value, r, c))));
        }
      }
    }
    return rows;
  }

  std::int64_t change(const std::string& sql, const std::vector<SqlValue>& params) override {
    Result result(execute(sql, params));
    check(result, sql);
    const char* tuples = PQcmdTuples(result.value);
    // PQcmdTuples gives the count as text, "3" for three rows, and an empty string for commands
    // that have no count.
    return *tuples == '\0' ? 0 : std::stoll(tuples);
  }

 private:
  // Builds the parallel arrays PQexecParams expects, where entry i describes placeholder $i+1.
  // values holds bare pointers into params and texts, so both must stay unchanged until the call
  // returns; texts gets its full size up front and does not reallocate.
  PGresult* execute(const std::string& sql, const std::vector<SqlValue>& params) {
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size());
    std::vector<int> formats(params.size());
    // Bytes and numbers carry their types, so a parameter in a select list needs no cast.
    std::vector<Oid> types(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* text = std::get_if<std::string>(&params[i])) {
        values[i] = text->c_str();
      } else if (const auto* blob = std::get_if<Blob>(&params[i])) {
        // data() is not null even for an empty blob, so that is stored as zero bytes and not as
        // SQL NULL.
        values[i] = blob->bytes.data();
        lengths[i] = static_cast<int>(blob->bytes.size());
        formats[i] = 1;  // binary: the bytes exactly as they are
        types[i] = kByteaType;
      } else {
        texts[i] = std::to_string(std::get<std::int64_t>(params[i]));
        values[i] = texts[i].c_str();
        types[i] = kInt8Type;
      }
    }
    // The final 0 asks for results in text format, which the decoding in query() depends on. Text
    // parameters keep type 0, which leaves their type for the server to infer.
    return PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), types.data(), values.data(), lengths.data(),
                        formats.data(), 0);
  }

  // A null result is covered too: PQresultStatus reports it as a fatal error.
  void check(const Result& result, const std::string& sql) {
    const ExecStatusType status = PQresultStatus(result.value);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    // Read before the possible PQreset below, which would replace the message. The failed
    // statement is not repeated; the caller gets the exception even if the reconnect works.
    std::string why = PQerrorMessage(conn_);
    while (!why.empty() && why.back() == '\n') why.pop_back();
    // A connection the database dropped (a restart) is opened again for the next statement.
    if (PQstatus(conn_) == CONNECTION_BAD) PQreset(conn_);
    throw DatabaseError("PostgreSQL: " + why + " in: " + sql);
  }

  PGconn* conn_;
};

class PostgresDatabase final : public Database {
 public:
  // Any failure to connect or migrate throws from here, so openPostgres() does not return a
  // database with an outdated schema.
  explicit PostgresDatabase(std::string url) : url_(std::move(url)) {
    PostgresConnection first(url_);
    // With these names "data BYTES NOT NULL" in the shared steps becomes "data BYTEA NOT NULL".
    migrate(first, {"BIGINT", "BYTEA"});
    describe_ = describeUrl();
  }
  std::unique_ptr<Connection> connect() override { return std::make_unique<PostgresConnection>(url_); }
  std::string describe() const override { return describe_; }

 private:
  // Database, user, host and port from the parsed URL; never the password.
  std::string describeUrl() const {
    std::string out = "PostgreSQL";
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url_.c_str(), &error);
    PQfreemem(error);
    // A URL that cannot be parsed still gets a description, just the bare product name.
    if (options == nullptr) return out;
    for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
      const std::string key = o->keyword;
      // Working from a list of allowed keys keeps the password and any other option out of the
      // log. Options the URL does not set have a null value and are skipped, so one that names
      // just the database "game" gives "PostgreSQL dbname=game".
      if (o->val != nullptr && (key == "dbname" || key == "user" || key == "host" || key == "port")) {
        out += " " + key + "=" + o->val;
      }
    }
    PQconninfoFree(options);
    return out;
  }

  std::string url_;
  std::string describe_;
};

}  // namespace

std::unique_ptr<Database> openPostgres(const std::string& url) { return std::make_unique<PostgresDatabase>(url); }

}  // namespace server
