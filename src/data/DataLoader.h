// Reader of the game's "^"-separated text tables, handing out one typed token at a time, plus the
// binary file helpers for the player's data folder (used by a debug aid).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Resources.h"

class DataLoader {
 public:
  // A reader shared by callers that want one; the catalogue loaders make their own.
  static DataLoader& getInstance();

  // Loads the text resource at `filename` (a path without extension) and splits it at every "^"
  // (empty tokens kept, line breaks are not separators). False when there is no such resource;
  // the reader then stays as it was.
  bool open(const std::string& filename);
  // Drops the tokens; the cursor is left as it was.
  void close();

  // Each getter takes the token at the cursor and advances. A token that is not the asked number,
  // or a read past the last token, is a data error: it is logged with the table and the token
  // position, the getter returns nothing and the cursor stays, so the caller stops its loading.
  // Numbers may have white space (line breaks included) around them and a leading sign.
  std::optional<std::int32_t> getInt();
  std::optional<std::int64_t> getLong();
  std::optional<float> getFloat();
  std::optional<double> getDouble();
  // The token exactly as written, except that each backslash-n pair becomes a line feed.
  std::optional<std::string> getString();
  // getInt() == 1.
  std::optional<bool> getBool();

  bool isOpen() const { return mbln_Open; }
  std::int32_t position() const { return mn_Pos; }
  std::size_t tokenCount() const { return m_datas.size(); }

  // Files in the player's data folder. A name must be relative and must not contain ".."; any
  // other name is refused with a logged error. BinarySave replaces the whole file atomically
  // (written to a temporary file, then renamed over it), so a crash never leaves half a file.
  static bool BinarySave(const std::string& filename, const platform::Bytes& bytes);
  static std::optional<platform::Bytes> BinaryLoad(const std::string& filename);
  static bool BinaryExist(const std::string& filename);

 private:
  const std::string* nextToken(const char* kind);
  void reportBadToken(const char* kind);
  template <typename T>
  std::optional<T> nextNumber(const char* kind);

  std::vector<std::string> m_datas;
  std::int32_t mn_Pos = 0;
  bool mbln_Open = false;
  std::string mstr_Table;  // resource path of the open table, for messages
};
