// Opening a database by URL, and the schema with its versions.
#include "server/Database.h"

namespace server {

// Chooses a storage back end by URL prefix and brings its schema up to date. rfind(prefix, 0) == 0
// is a starts-with test; a PostgreSQL URL is passed on whole, while "sqlite:" loses its seven
// characters, so "sqlite:/a/b.db" opens "/a/b.db". A back end calls migrate() with its own column
// type names, which withTypes() writes into the shared steps before they run.
std::unique_ptr<Database> openDatabase(const std::string& url) {
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return openPostgres(url);
  if (url.rfind("sqlite:", 0) == 0) return openSqlite(url.substr(7));
  throw DatabaseError("database URL '" + url + "' is neither sqlite:PATH nor postgresql://...");
}

namespace {

// The search resumes behind the inserted text; otherwise replacing BIGINT with BIGINT, as
// PostgreSQL asks, would loop forever. The words are replaced wherever they occur, so a step must
// not use them inside other names.
std::string withTypes(std::string sql, const ColumnTypes& types) {
  for (const auto& [name, type] : {std::pair<std::string, std::string>{"BIGINT", types.bigint}, {"BYTES", types.bytes}}) {
    for (std::size_t at = sql.find(name); at != std::string::npos; at = sql.find(name, at + type.size())) {
      sql.replace(at, name.size(), type);
    }
  }
  return sql;
}

// Step N takes the schema from version N-1 to N.
const std::vector<std::vector<const char*>> kSteps{
    {
        "CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, secret_hash TEXT NOT NULL,"
        " created_at BIGINT NOT NULL)",
        "CREATE TABLE saves (player_id TEXT PRIMARY KEY REFERENCES players(id), data BYTES NOT NULL,"
        " saved_at BIGINT NOT NULL)",
        "CREATE TABLE scores (board TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES players(id),"
        " score BIGINT NOT NULL, scored_at BIGINT NOT NULL, PRIMARY KEY (board, player_id))",
        "CREATE INDEX scores_order ON scores (board, score DESC, scored_at, player_id)",
    },
};

}  // namespace

// Everything runs in one transaction, so a step that fails also takes back the steps before it and
// the version row.
void migrate(Connection& c, const ColumnTypes& types) {
  c.run("BEGIN");
  try {
    c.run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    std::vector<SqlRow> rows = c.query("SELECT version FROM schema_version", {});
    int version = 0;
    // A new database gets its row here, because the UPDATE at the end needs one to change.
    if (rows.empty()) {
      c.change("INSERT INTO schema_version (version) VALUES (0)", {});
    } else {
      version = std::stoi(rows[0][0].value_or("0"));
    }
    if (version > kSchemaVersion) {
      throw DatabaseError("the database has schema version " + std::to_string(version) + ", newer than this server's " +
                          std::to_string(kSchemaVersion));
    }
    // Index N holds the step from version N to N+1: version 0 with kSchemaVersion 1 runs kSteps[0]
    // alone. Raising kSchemaVersion needs a matching entry in kSteps.
    for (int step = version; step < kSchemaVersion; ++step) {
      for (const char* sql : kSteps[static_cast<std::size_t>(step)]) c.run(withTypes(sql, types));
    }
    c.change("UPDATE schema_version SET version = $1", {std::int64_t{kSchemaVersion}});
    c.run("COMMIT");
  } catch (...) {
    c.run("ROLLBACK");
    throw;
  }
}

}  // namespace server
