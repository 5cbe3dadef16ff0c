// The in-memory preferences provider and the process-wide store.
#include "platform/prefs/Preferences.h"

namespace platform {
namespace {

// Built on the first call, so even code running before main finds a store; returning the slot by
// reference lets setPreferences replace its owner.
std::unique_ptr<Preferences>& currentStore() {
  static std::unique_ptr<Preferences> store = std::make_unique<MemoryPreferences>();
  return store;
}

}  // namespace

std::optional<std::string> MemoryPreferences::getString(const std::string& key) {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

bool MemoryPreferences::hasKey(const std::string& key) { return values_.count(key) > 0; }

bool MemoryPreferences::setString(const std::string& key, const std::string& value) {
  values_[key] = value;
  return true;
}

bool MemoryPreferences::setStrings(const PreferenceEntries& entries) {
  // Assigning in order lets the later duplicate win: ("a", "1") then ("a", "2") leaves "2".
  for (const auto& [key, value] : entries) values_[key] = value;
  return true;
}

bool MemoryPreferences::deleteKey(const std::string& key) {
  values_.erase(key);
  return true;
}

// The reference is good only while that store lives; fetch it again after setPreferences, whose
// caller then owns the old one.
Preferences& preferences() { return *currentStore(); }

std::unique_ptr<Preferences> setPreferences(std::unique_ptr<Preferences> store) {
  // The slot is null from here until the next line refills it.
  std::unique_ptr<Preferences> previous = std::move(currentStore());
  currentStore() = store ? std::move(store) : std::make_unique<MemoryPreferences>();
  return previous;
}

}  // namespace platform
