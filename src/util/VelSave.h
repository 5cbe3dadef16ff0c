// A save list: values joined with "|" (no count, no escaping), the form every catalogue uses for
// its part of the saved record. Typed getters return nothing when the next value is missing or is
// not a number of the asked width, so a reader can stop at the first damaged value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class VelSave {
 public:
  static VelSave makeInstance() { return VelSave(); }

  // Appends one value. A string must not contain "|"; booleans are written as "1" and "0".
  void add(const std::string& value) { mlst_Values.push_back(value); }
  void add(const char* value) { mlst_Values.emplace_back(value); }
  void add(std::int32_t value) { mlst_Values.push_back(std::to_string(value)); }
  void add(std::int64_t value) { mlst_Values.push_back(std::to_string(value)); }
  void add(std::uint64_t value) { mlst_Values.push_back(std::to_string(value)); }
  void add(bool value) { mlst_Values.emplace_back(value ? "1" : "0"); }

  // The values joined with "|"; an empty list gives "".
  std::string getData() const;
  // Replaces the list by the pieces of `value` split at every "|" (empty pieces kept) and
  // rewinds the cursor.
  void setData(const std::string& value);

  // The value at the cursor, then advances. At the end: nothing, and the cursor stays.
  std::optional<std::string> getString();
  // The value at the cursor as a decimal integer, then advances. Nothing (cursor unchanged) at the
  // end of the list or when the value is not an integer of that width.
  std::optional<std::int32_t> getInt();
  std::optional<std::int64_t> getLong();
  std::optional<std::uint64_t> getULong();
  // getInt() == 1: "1" is true, any other integer false; nothing when getInt fails.
  std::optional<bool> getBool();

  std::size_t size() const { return mlst_Values.size(); }
  std::int32_t position() const { return mn_Position; }

 private:
  template <typename T>
  std::optional<T> nextNumber();

  std::vector<std::string> mlst_Values;
  std::int32_t mn_Position = 0;
};
