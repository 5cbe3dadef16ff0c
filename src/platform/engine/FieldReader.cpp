// The typed field reader for scene-file entries.
#include "platform/engine/FieldReader.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace platform {

// Turns one JSON entry into typed component fields, collecting errors instead of stopping at the
// first. Each getter goes through take(), which finds the value and notes the field as read; the
// getter then checks the type and assigns. References cannot be resolved yet, so they are queued
// with a callback that fills the member once the object tree exists. finish() compares the entry
// with the noted fields, so it must run after the getters. The entry and the component are held by
// reference and must outlive the reader.
FieldReader::FieldReader(const Json& entry, Component& component, std::string file, std::string objectPath,
                         std::string type)
    : entry_(entry), component_(component), file_(std::move(file)), objectPath_(std::move(objectPath)), type_(std::move(type)) {}

std::string FieldReader::where(std::string_view field) const {
  return concat(file_, ": ", objectPath_, ": ", type_, ".", field);
}

// Does not mark the field as read: a field that is tested here but never fetched is still reported
// by finish().
bool FieldReader::has(std::string_view field) const {
  return entry_.is_object() && entry_.find(field) != entry_.end();
}

// The result points into the entry, so it holds only while the entry lives unchanged. An entry
// that is not an object acts as if it had no fields.
const Json* FieldReader::take(std::string_view field) {
  if (!entry_.is_object()) return nullptr;
  auto it = entry_.find(field);
  if (it == entry_.end()) return nullptr;
  // Noted before the caller checks the type, so a field of the wrong type gives one error and is
  // not reported as unknown too. A field read twice is listed once.
  if (std::find(read_.begin(), read_.end(), field) == read_.end()) read_.emplace_back(field);
  return &*it;
}

void FieldReader::wrongType(std::string_view field, std::string_view expected) {
  errors_.push_back(concat(where(field), ": expected ", expected));
}

void FieldReader::error(std::string_view field, std::string_view message) {
  errors_.push_back(concat(where(field), ": ", message));
}

void FieldReader::read(std::string_view field, bool& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  if (!value->is_boolean()) return wrongType(field, "true or false");
  out = value->get<bool>();
}

void FieldReader::read(std::string_view field, int& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  // A number written with a fraction, such as 3.0, is stored as floating point and is refused
  // here.
  if (!value->is_number_integer()) return wrongType(field, "a whole number");
  // Fetched as 64 bits first so that 2147483648 is reported rather than narrowed to a negative
  // int.
  const auto wide = value->get<std::int64_t>();
  if (wide < INT32_MIN || wide > INT32_MAX) return wrongType(field, "a 32-bit whole number");
  out = static_cast<int>(wide);
}

void FieldReader::read(std::string_view field, std::int64_t& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  if (!value->is_number_integer()) return wrongType(field, "a whole number");
  out = value->get<std::int64_t>();
}

void FieldReader::read(std::string_view field, float& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  // Accepts whole numbers too, so both 2 and 2.5 fit a float field.
  if (!value->is_number()) return wrongType(field, "a number");
  out = value->get<float>();
}

void FieldReader::read(std::string_view field, std::string& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  if (!value->is_string()) return wrongType(field, "a string");
  out = value->get<std::string>();
}

namespace {

// Reads an array of 2..max numbers.
bool numbers(const Json& value, std::size_t minCount, std::size_t maxCount, float* out) {
  // The size is checked before anything is written, so `out` needs room for maxCount values. With
  // fewer items the rest of `out` keeps the caller's defaults.
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Earlier items are already written when this fails; callers pass a local array, so the
    // component's field stays as it was.
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes `out` only on success, so callers can pass the component's own field directly.
bool hexColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha starts at 255, which makes the six-digit form opaque.
  int bytes[4] = {0, 0, 0, 255};
  // Runs three times for 7 characters and four times for 9. "#FF8000" gives 255, 128, 0 and keeps
  // alpha 255; the middle pair is 8 * 16 + 0 = 128.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = hexDigit(text[1 + i * 2]);
    const int low = hexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return false;
    bytes[i] = high * 16 + low;
  }
  out = Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

}  // namespace

void FieldReader::read(std::string_view field, Vec2& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  float v[2] = {0.0F, 0.0F};
  if (!numbers(*value, 2, 2, v)) return wrongType(field, "[x, y]");
  out = {v[0], v[1]};
}

void FieldReader::read(std::string_view field, Vec3& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  // The third value stays 0 when the array has two numbers.
  float v[3] = {0.0F, 0.0F, 0.0F};
  if (!numbers(*value, 2, 3, v)) return wrongType(field, "[x, y] or [x, y, z]");
  out = {v[0], v[1], v[2]};
}

void FieldReader::read(std::string_view field, Color& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  if (value->is_string()) {
    if (!hexColor(value->get<std::string>(), out)) wrongType(field, "\"#RRGGBB\" or \"#RRGGBBAA\"");
    return;
  }
  // Alpha defaults to 1 for a three-number array.
  float v[4] = {0.0F, 0.0F, 0.0F, 1.0F};
  if (!numbers(*value, 3, 4, v)) return wrongType(field, "[r, g, b] or [r, g, b, a] (0..1) or \"#RRGGBB\"");
  out = {v[0], v[1], v[2], v[3]};
}

void FieldReader::read(std::string_view field, std::vector<int>& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  if (!value->is_array()) return wrongType(field, "an array of whole numbers");
  // Items gather in a local list, so one bad item leaves the component's old list whole rather
  // than half replaced. The other list getters do the same.
  std::vector<int> items;
  for (const auto& item : *value) {
    if (!item.is_number_integer()) return wrongType(field, "an array of whole numbers");
    const auto wide = item.get<std::int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) return wrongType(field, "an array of 32-bit whole numbers");
    items.push_back(static_cast<int>(wide));
  }
  out = std::move(items);
}

void FieldReader::read(std::string_view field, std::vector<float>& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  if (!value->is_array()) return wrongType(field, "an array of numbers");
  std::vector<float> items;
  for (const auto& item : *value) {
    if (!item.is_number()) return wrongType(field, "an array of numbers");
    items.push_back(item.get<float>());
  }
  out = std::move(items);
}

void FieldReader::read(std::string_view field, std::vector<Color>& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  if (!value->is_array()) return wrongType(field, "an array of \"#RRGGBB\" or \"#RRGGBBAA\" colours");
  std::vector<Color> items;
  for (const auto& item : *value) {
    Color color;
    if (!item.is_string() || !hexColor(item.get<std::string>(), color)) {
      return wrongType(field, "an array of \"#RRGGBB\" or \"#RRGGBBAA\" colours");
    }
    items.push_back(color);
  }
  out = std::move(items);
}

void FieldReader::read(std::string_view field, std::vector<std::string>& out) {
  const Json* value = take(field);
  if (value == nullptr) return;
  if (!value->is_array()) return wrongType(field, "an array of strings");
  std::vector<std::string> items;
  for (const auto& item : *value) {
    if (!item.is_string()) return wrongType(field, "an array of strings");
    items.push_back(item.get<std::string>());
  }
  out = std::move(items);
}

// Marks the field as read, so finish() accepts it; what is nested inside it is left for the
// component to check.
const Json* FieldReader::raw(std::string_view field) { return take(field); }

// Queues the path for later. An empty string or a value that is not a string becomes an error at
// once and leaves nothing to resolve.
void FieldReader::addPending(std::string_view field, const Json& value, std::function<bool(GameObject*)> resolve) {
  if (!value.is_string() || value.get<std::string>().empty()) {
    wrongType(field, "an object path such as \"UI Root/UI_STAGES\" (or null)");
    return;
  }
  pending_.push_back(PendingRef{std::string(field), value.get<std::string>(), std::move(resolve)});
}

void FieldReader::readRef(std::string_view field, ObjectRef& out) {
  // Comes before the early returns, so copies re-point this member even if it was filled by other
  // means than the entry.
  component_.remapOnCopy(out);
  const Json* value = take(field);
  if (value == nullptr || value->is_null()) return;
  // The callback keeps a reference to the member, so the component must stay at the same address
  // until the pending references are resolved.
  addPending(field, *value, [&out](GameObject* object) {
    if (object == nullptr) return false;
    out = object->ref();
    return true;
  });
}

void FieldReader::readRefs(std::string_view field, std::vector<ObjectRef>& out) {
  component_.remapOnCopy(out);
  const Json* value = take(field);
  if (value == nullptr) return;
  if (!value->is_array()) return wrongType(field, "an array of object paths");
  // Sized once before any slot address is taken. Growing or replacing the vector before the
  // references resolve would leave the callbacks pointing at freed storage.
  out.assign(value->size(), ObjectRef());
  for (std::size_t i = 0; i < value->size(); ++i) {
    ObjectRef* slot = &out[i];
    addPending(field, (*value)[i], [slot](GameObject* object) {
      if (object == nullptr) return false;
      *slot = object->ref();
      return true;
    });
  }
}

void FieldReader::finish() {
  if (!entry_.is_object()) return;
  for (auto it = entry_.begin(); it != entry_.end(); ++it) {
    // Names the component's type rather than one of its fields, so no getter is expected to ask
    // for it.
    if (it.key() == "type") continue;
    if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) {
      errors_.push_back(concat(where(it.key()), ": unknown field"));
    }
  }
}

}  // namespace platform
