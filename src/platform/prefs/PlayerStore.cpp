// The player's store file: opened when sound, otherwise moved aside and rebuilt from what can be
// read of it and of its copy; held in memory when the folder cannot be written.
#include "platform/prefs/PlayerStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/prefs/SqlitePreferences.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Whether a file can be made in `folder` (also false on a read-only file system, which the
// permission bits alone do not show).
bool canWrite(const fs::path& folder) {
  const fs::path probe = folder / concat(".write-test-", ::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// Why `file`, a symbolic link, must not be followed: it leads out of `folder` or nowhere.
// "" for a link that stays inside the folder, or for no link at all.
std::string linkFault(const fs::path& file, const fs::path& folder) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(file, error))) return "";
  const fs::path target = fs::read_symlink(file, error);
  const fs::path resolved = fs::weakly_canonical(file, error);
  const fs::path home = fs::weakly_canonical(folder, error);
  if (error) return concat("it is a link to ", target.string(), " that cannot be followed");
  const fs::path inside = resolved.lexically_relative(home);
  if (inside.empty() || *inside.begin() == "..") return concat("it is a link to ", target.string(), " outside the data folder");
  return "";
}

// A name in `folder` that no file has yet: prefs-damaged-<stamp>.sqlite, then -2, -3...
fs::path freeAsideName(const fs::path& folder) {
  const std::string stamp = fileTimeStamp();
  std::error_code error;
  for (int n = 1;; ++n) {
    const fs::path name = folder / concat("prefs-damaged-", stamp, n > 1 ? concat("-", n) : "", ".sqlite");
    if (!fs::exists(fs::symlink_status(name, error))) return name;
  }
}

// The store file and its write-ahead log and index moved to `aside` together, so they stay a
// readable whole. False when the store file itself could not be moved.
bool moveAside(const fs::path& file, const fs::path& aside) {
  std::error_code error;
  fs::rename(file, aside, error);
  if (error) return false;
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path from = file;
    from += suffix;
    fs::path to = aside;
    to += suffix;
    if (fs::exists(fs::symlink_status(from, error))) fs::rename(from, to, error);
  }
  return true;
}

PreferenceEntries readIfAny(const fs::path& file, const std::string& keyMaterial, const char* what,
                            std::vector<std::string>& notes) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(file, error))) return {};
  std::string why;
  std::optional<PreferenceEntries> entries = SqlitePreferences::readEntries(file.string(), keyMaterial, why);
  if (!entries) {
    notes.push_back(concat("nothing could be read from ", what, " ", file.string(), ": ", why));
    return {};
  }
  notes.push_back(concat(entries->size(), " entries read from ", what, " ", file.string()));
  return *entries;
}

std::unique_ptr<Preferences> memoryStore(const PreferenceEntries& entries) {
  auto memory = std::make_unique<MemoryPreferences>();
  memory->setStrings(entries);
  return memory;
}

}  // namespace

std::string fileTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

PlayerStore openPlayerStore(const std::string& folder, const std::string& keyMaterial) {
  PlayerStore result;
  const fs::path home(folder);
  const fs::path file = home / kStoreFileName;
  const fs::path copy = home / kStoreCopyName;
  const std::string link = linkFault(file, home);

  if (!canWrite(home)) {
    result.keepsProgress = false;
    result.notes.push_back(concat("the data folder ", folder, " cannot be written: progress will not be kept"));
    PreferenceEntries entries;
    if (link.empty()) entries = readIfAny(file, keyMaterial, "the store", result.notes);
    if (entries.empty()) entries = readIfAny(copy, keyMaterial, "the store's copy", result.notes);
    result.store = memoryStore(entries);
    return result;
  }

  std::string fault = link;
  if (fault.empty()) {
    auto store = SqlitePreferences::open(file.string(), keyMaterial, fault);
    if (store) {
      std::error_code error;
      const bool fresh = store->getUnchecked("DATA") == std::nullopt;
      // A store file deleted by hand, with the copy still there: the copy brings the game back.
      if (fresh && fs::exists(copy, error)) {
        const PreferenceEntries entries = readIfAny(copy, keyMaterial, "the store's copy", result.notes);
        if (!entries.empty() && store->setStrings(entries)) {
          result.notes.push_back(concat("the store ", file.string(), " was empty; its copy ", copy.string(), " is used"));
        }
      }
      store->keepCopyIn(copy.string());
      // A store from before copies were kept gets its first one now.
      if (!fs::exists(copy, error)) store->writeCopy();
      result.store = std::move(store);
      return result;
    }
  }

  // The file cannot be used: keep it whole under another name, then start a new one with all that
  // can still be read (its own entries win over the copy's: they are at least as new).
  result.notes.push_back(concat("the store ", file.string(), " is unusable: ", fault));
  const fs::path aside = freeAsideName(home);
  if (!moveAside(file, aside)) {
    result.keepsProgress = false;
    result.notes.push_back(concat("it cannot be moved aside to ", aside.string(), ": progress will not be kept"));
    result.store = memoryStore(readIfAny(copy, keyMaterial, "the store's copy", result.notes));
    return result;
  }
  result.recovered = true;
  result.movedAside = aside.string();
  result.notes.push_back(concat("the damaged store is kept as ", aside.string()));

  std::map<std::string, std::string> merged;
  for (auto& [key, value] : readIfAny(copy, keyMaterial, "the store's copy", result.notes)) merged[key] = value;
  if (link.empty()) {
    for (auto& [key, value] : readIfAny(aside, keyMaterial, "the damaged store", result.notes)) merged[key] = value;
  }
  const PreferenceEntries entries(merged.begin(), merged.end());

  std::string error;
  auto store = SqlitePreferences::open(file.string(), keyMaterial, error);
  if (!store || !store->setStrings(entries)) {
    result.keepsProgress = false;
    result.notes.push_back(concat("a new store cannot be made: ", error.empty() ? "the write failed" : error,
                                  "; progress will not be kept"));
    result.store = memoryStore(entries);
    return result;
  }
  store->keepCopyIn(copy.string());
  store->writeCopy();
  result.store = std::move(store);
  return result;
}

}  // namespace platform
