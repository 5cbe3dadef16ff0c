// The preferences store kept in one SQLite file in the player's data folder ("prefs.sqlite").
// Every value carries an HMAC-SHA-256 tag over its key and value made with key material from the
// settings, so a value edited outside the game reads as missing instead of being trusted. Each
// write is one transaction with full syncing: a crash leaves the old value or the new one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/prefs/Preferences.h"

struct sqlite3;

namespace platform {

class SqlitePreferences final : public Preferences {
 public:
  // Opens the store file at `path`, creating it when missing. On failure returns nothing and puts
  // a message naming the file and the cause into `error`: a file that is not a database, is
  // damaged (cut short), or holds tables of something else is refused, never changed.
  static std::unique_ptr<SqlitePreferences> open(const std::string& path, const std::string& keyMaterial,
                                                 std::string& error);
  // Every entry of the store file at `path` whose tag holds, read without changing the file (it
  // may lie in a read-only folder or be damaged: what can be read is returned). Nothing, with
  // `error` set, when no entry can be read at all.
  static std::optional<PreferenceEntries> readEntries(const std::string& path, const std::string& keyMaterial,
                                                      std::string& error);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  // A value whose tag does not match is logged with its key and read as missing.
  std::optional<std::string> getString(const std::string& key) override;
  bool hasKey(const std::string& key) override;
  bool setString(const std::string& key, const std::string& value) override;
  bool setStrings(const PreferenceEntries& entries) override;
  bool deleteKey(const std::string& key) override;
  // The stored value without its tag check.
  std::optional<std::string> getUnchecked(const std::string& key) override;

  const std::string& path() const { return path_; }
  // After every write that succeeds, a whole copy of the store goes to `copyPath` (written beside
  // it and renamed over the old copy, so the copy is always a complete store). "" stops copying.
  void keepCopyIn(std::string copyPath) { copyPath_ = std::move(copyPath); }
  // Writes that copy now; false (logged) when it cannot be made.
  bool writeCopy();

 private:
  SqlitePreferences(sqlite3* db, std::string path, std::string keyMaterial);
  std::string tag(const std::string& key, const std::string& value) const;
  bool exec(const char* sql, const char* what);
  bool writeAll(const PreferenceEntries& entries);
  // True when every entry is stored with this value and a sound tag, and the copy exists.
  bool holdsAlready(const PreferenceEntries& entries);

  std::optional<std::string> select(const std::string& key, std::string* tagOut);

  sqlite3* db_;
  std::string path_;
  std::string keyMaterial_;
  std::string copyPath_;
};

}  // namespace platform
