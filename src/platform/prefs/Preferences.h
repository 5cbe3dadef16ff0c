// The keyed preferences store: string values by key (the saved game lives under "DATA"), and the
// one store the game reads and writes through.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using PreferenceEntries = std::vector<std::pair<std::string, std::string>>;

class Preferences {
 public:
  virtual ~Preferences() = default;
  // The value under `key`; nothing when there is none or the stored value cannot be trusted.
  virtual std::optional<std::string> getString(const std::string& key) = 0;
  virtual bool hasKey(const std::string& key) = 0;
  // Stores one value; false (and a logged reason) when the write failed.
  virtual bool setString(const std::string& key, const std::string& value) = 0;
  // Stores every entry or, on failure, none of them; a later entry for the same key wins.
  virtual bool setStrings(const PreferenceEntries& entries) = 0;
  // Removes the key; true when it is gone afterwards (also when it was never there).
  virtual bool deleteKey(const std::string& key) = 0;
  // The bytes stored under `key` even when they fail the store's own checks, so that a damaged
  // value can be set aside before anything replaces it.
  virtual std::optional<std::string> getUnchecked(const std::string& key) { return getString(key); }
};

// Values held in memory only, for tests and runs that keep nothing.
class MemoryPreferences final : public Preferences {
 public:
  std::optional<std::string> getString(const std::string& key) override;
  bool hasKey(const std::string& key) override;
  bool setString(const std::string& key, const std::string& value) override;
  bool setStrings(const PreferenceEntries& entries) override;
  bool deleteKey(const std::string& key) override;

 private:
  std::map<std::string, std::string> values_;
};

// The store the game uses. Starts as an empty MemoryPreferences until start-up opens the file.
Preferences& preferences();
// Replaces the store (nullptr installs a fresh in-memory one); returns the previous one.
std::unique_ptr<Preferences> setPreferences(std::unique_ptr<Preferences> store);

}  // namespace platform
