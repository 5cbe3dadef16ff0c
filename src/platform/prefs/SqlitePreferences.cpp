// The SQLite preferences file: one table of (key, value, tag), parameterised statements only,
// every write inside one transaction.
#include "platform/prefs/SqlitePreferences.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/base/Log.h"

namespace platform {
namespace {

// Keys and values are stored as blobs so that any bytes (quotes, NULs, broken UTF-8) come back
// exactly as they went in.
const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL, tag BLOB NOT NULL)";
const char* const kSelect = "SELECT value, tag FROM prefs WHERE key = ?1";
const char* const kUpsert =
    "INSERT INTO prefs (key, value, tag) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value, tag = excluded.tag";
const char* const kDelete = "DELETE FROM prefs WHERE key = ?1";

// How long a write waits for another connection to the same file, milliseconds.
constexpr int kBusyTimeoutMs = 2000;

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  bool bind(int index, const std::string& bytes) {
    // An empty blob would bind as NULL with a null pointer; "" keeps it a zero-length blob.
    const char* data = bytes.empty() ? "" : bytes.data();
    return sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_TRANSIENT) == SQLITE_OK;
  }
  int step() { return sqlite3_step(stmt_); }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string column(int index) {
    const void* data = sqlite3_column_blob(stmt_, index);
    const int size = sqlite3_column_bytes(stmt_, index);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// "" when `db` is a sound store file (or a new empty one); otherwise what is wrong with it.
std::string checkFile(sqlite3* db) {
  std::string fault;
  std::string result;
  auto first = [](void* out, int columns, char** values, char**) {
    if (columns > 0 && values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
    return 0;
  };
  if (sqlite3_exec(db, "PRAGMA quick_check", first, &result, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  if (result != "ok") return concat("damaged (", result, ")");
  result.clear();
  const char* others =
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'prefs' AND name NOT LIKE 'sqlite_%' LIMIT 1";
  if (sqlite3_exec(db, others, first, &result, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  if (!result.empty()) return concat("it holds a table '", result, "' of something else");
  return "";
}

// The file as a read-only SQLite URI; `immutable` also reads a file whose folder cannot take the
// lock file beside it (the write-ahead log is then not read).
std::string readOnlyUri(const std::string& path, bool immutable) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      uri += concat('%', "0123456789ABCDEF"[(c >> 4) & 0xF], "0123456789ABCDEF"[c & 0xF]);
    } else {
      uri += c;
    }
  }
  return uri + (immutable ? "?immutable=1" : "?mode=ro");
}

}  // namespace

std::optional<PreferenceEntries> SqlitePreferences::readEntries(const std::string& path, const std::string& keyMaterial,
                                                                std::string& error) {
  error.clear();
  for (const bool immutable : {false, true}) {
    sqlite3* db = nullptr;
    const std::string uri = readOnlyUri(path, immutable);
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
      error = concat("cannot read ", path, ": ", db != nullptr ? sqlite3_errmsg(db) : "out of memory");
      sqlite3_close(db);
      continue;
    }
    SqlitePreferences reader(db, path, keyMaterial);
    Statement all(db, "SELECT key, value, tag FROM prefs");
    if (!all.ok()) {
      error = concat("cannot read ", path, ": ", sqlite3_errmsg(db));
      continue;
    }
    // A damaged file may give some rows before it fails; each row is kept only when its tag holds.
    PreferenceEntries entries;
    std::size_t untrusted = 0;
    int step = SQLITE_ROW;
    while ((step = all.step()) == SQLITE_ROW) {
      std::string key = all.column(0);
      std::string value = all.column(1);
      const std::string stored = all.column(2);
      const std::string expected = reader.tag(key, value);
      if (stored.size() == expected.size() && CRYPTO_memcmp(stored.data(), expected.data(), expected.size()) == 0) {
        entries.emplace_back(std::move(key), std::move(value));
      } else {
        ++untrusted;
      }
    }
    if (step != SQLITE_DONE) logWarning("reading ", path, " stopped early: ", sqlite3_errmsg(db));
    if (untrusted > 0) logWarning("reading ", path, ": ", untrusted, " entries fail their integrity check and are left out");
    if (entries.empty() && step != SQLITE_DONE) {
      error = concat("cannot read ", path, ": ", sqlite3_errmsg(db));
      continue;
    }
    return entries;
  }
  return std::nullopt;
}

std::unique_ptr<SqlitePreferences> SqlitePreferences::open(const std::string& path, const std::string& keyMaterial,
                                                           std::string& error) {
  if (keyMaterial.empty()) {
    error = concat("preferences store ", path, ": the integrity key is empty (set --prefs-key)");
    return nullptr;
  }
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) {
    error = concat("cannot open the preferences store ", path, ": ",
                   db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Look before changing anything: a file that is not a database, is damaged or belongs to
  // something else must stay as it is, so that it can be set aside whole.
  if (std::string fault = checkFile(db); !fault.empty()) {
    error = concat("the preferences store ", path, " cannot be used: ", fault);
    sqlite3_close(db);
    return nullptr;
  }
  // Write-ahead log with full syncs: a commit is on disk before it returns, and a crash mid-write
  // rolls back to the last commit when the file is next opened.
  const char* setup[] = {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", kCreateTable};
  for (const char* sql : setup) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      error = concat("cannot use the preferences store ", path, ": ", sqlite3_errmsg(db));
      sqlite3_close(db);
      return nullptr;
    }
  }
  // A table of the same name from something else would fail every read later; say so now.
  if (Statement probe(db, kSelect); !probe.ok()) {
    error = concat("the preferences store ", path, " has an unexpected layout: ", sqlite3_errmsg(db));
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<SqlitePreferences>(new SqlitePreferences(db, path, keyMaterial));
}

SqlitePreferences::SqlitePreferences(sqlite3* db, std::string path, std::string keyMaterial)
    : db_(db), path_(std::move(path)), keyMaterial_(std::move(keyMaterial)) {}

SqlitePreferences::~SqlitePreferences() { sqlite3_close(db_); }

std::string SqlitePreferences::tag(const std::string& key, const std::string& value) const {
  // The key's length goes first so that ("ab", "c") and ("a", "bc") never share a tag.
  std::string message;
  const std::uint64_t keyLength = key.size();
  for (int shift = 56; shift >= 0; shift -= 8) message.push_back(static_cast<char>((keyLength >> shift) & 0xFF));
  message += key;
  message += value;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), keyMaterial_.data(), static_cast<int>(keyMaterial_.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest.data(), &length);
  return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

bool SqlitePreferences::exec(const char* sql, const char* what) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  logError("preferences store ", path_, ": ", what, " failed: ", sqlite3_errmsg(db_));
  return false;
}

std::optional<std::string> SqlitePreferences::select(const std::string& key, std::string* tagOut) {
  Statement select(db_, kSelect);
  if (!select.ok() || !select.bind(1, key)) {
    logError("preferences store ", path_, ": cannot read '", key, "': ", sqlite3_errmsg(db_));
    return std::nullopt;
  }
  const int result = select.step();
  if (result == SQLITE_DONE) return std::nullopt;
  if (result != SQLITE_ROW) {
    logError("preferences store ", path_, ": cannot read '", key, "': ", sqlite3_errmsg(db_));
    return std::nullopt;
  }
  if (tagOut != nullptr) *tagOut = select.column(1);
  return select.column(0);
}

std::optional<std::string> SqlitePreferences::getUnchecked(const std::string& key) { return select(key, nullptr); }

std::optional<std::string> SqlitePreferences::getString(const std::string& key) {
  std::string stored;
  std::optional<std::string> value = select(key, &stored);
  if (!value) return std::nullopt;
  const std::string expected = tag(key, *value);
  if (stored.size() != expected.size() || CRYPTO_memcmp(stored.data(), expected.data(), expected.size()) != 0) {
    logError("preferences store ", path_, ": the value of '", key,
             "' fails its integrity check (changed outside the game, or another key); reading it as missing");
    return std::nullopt;
  }
  return value;
}

bool SqlitePreferences::writeCopy() {
  if (copyPath_.empty()) return true;
  const std::string temporary = copyPath_ + ".tmp";
  std::remove(temporary.c_str());
  sqlite3* copy = nullptr;
  bool made = sqlite3_open_v2(temporary.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  if (made) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
    made = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    if (backup != nullptr) sqlite3_backup_finish(backup);
    if (!made) logError("preferences store ", path_, ": cannot copy it to ", copyPath_, ": ", sqlite3_errmsg(copy));
  } else {
    logError("preferences store ", path_, ": cannot make its copy ", temporary);
  }
  // Closing a write-ahead-log file folds the log into it, so the copy is one self-contained file.
  made = sqlite3_close(copy) == SQLITE_OK && made;
  if (made && std::rename(temporary.c_str(), copyPath_.c_str()) != 0) {
    logError("preferences store ", path_, ": cannot put its copy in place as ", copyPath_);
    made = false;
  }
  if (!made) std::remove(temporary.c_str());
  return made;
}

bool SqlitePreferences::hasKey(const std::string& key) { return getString(key).has_value(); }

bool SqlitePreferences::setString(const std::string& key, const std::string& value) {
  return setStrings({{key, value}});
}

bool SqlitePreferences::writeAll(const PreferenceEntries& entries) {
  Statement upsert(db_, kUpsert);
  if (!upsert.ok()) return false;
  for (const auto& [key, value] : entries) {
    if (!upsert.bind(1, key) || !upsert.bind(2, value) || !upsert.bind(3, tag(key, value)) ||
        upsert.step() != SQLITE_DONE) {
      logError("preferences store ", path_, ": cannot write '", key, "': ", sqlite3_errmsg(db_));
      return false;
    }
    upsert.reset();
  }
  return true;
}

bool SqlitePreferences::holdsAlready(const PreferenceEntries& entries) {
  if (!copyPath_.empty() && !std::filesystem::exists(copyPath_)) return false;
  for (const auto& [key, value] : entries) {
    std::string stored;
    const std::optional<std::string> current = select(key, &stored);
    if (!current || *current != value) return false;
    const std::string expected = tag(key, value);
    if (stored.size() != expected.size() || CRYPTO_memcmp(stored.data(), expected.data(), expected.size()) != 0) return false;
  }
  return true;
}

bool SqlitePreferences::setStrings(const PreferenceEntries& entries) {
  // A write of what the file holds already (the game saves unchanged progress when it stops) would
  // only cost synced disk writes for the store and its copy.
  if (holdsAlready(entries)) return true;
  if (!exec("BEGIN IMMEDIATE", "starting a write")) return false;
  if (!writeAll(entries)) {
    exec("ROLLBACK", "undoing a failed write");
    return false;
  }
  if (!exec("COMMIT", "committing a write")) {
    exec("ROLLBACK", "undoing a failed commit");
    return false;
  }
  // The copy failing leaves the last good copy; the write itself has succeeded.
  writeCopy();
  return true;
}

bool SqlitePreferences::deleteKey(const std::string& key) {
  Statement remove(db_, kDelete);
  if (!remove.ok() || !remove.bind(1, key) || remove.step() != SQLITE_DONE) {
    logError("preferences store ", path_, ": cannot delete '", key, "': ", sqlite3_errmsg(db_));
    return false;
  }
  writeCopy();
  return true;
}

}  // namespace platform
