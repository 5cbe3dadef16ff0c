// Reader of packed picture resources: unpacks the run-length pairs (value, count) into one
// exactly-sized buffer and walks it with a cursor of little-endian integers and bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ResourceLoader {
 public:
  // Loads the raw-byte resource at `filename` and unpacks it. False when there is no such
  // resource or its length is odd (the last pair has no count); the loader then holds nothing.
  bool LoadCompress(const std::string& filename);
  // The same for packed bytes already read (the picture tool reads files by path); `name` is
  // kept for messages.
  bool Unpack(const std::vector<std::uint8_t>& packed, const std::string& name);
  // Loads the resource and keeps its bytes as they are. False when there is no such resource.
  bool Load(const std::string& filename);

  // The 4 bytes at the cursor, least significant first, as a signed integer; the cursor moves 4.
  // Nothing (logged, cursor unchanged) when fewer than 4 bytes remain.
  std::optional<std::int32_t> getInt();
  // The byte at the cursor; the cursor moves 1. Nothing (logged) at the end of the content.
  std::optional<std::uint8_t> getByte();

  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
  std::int32_t position() const { return mn_Pos; }
  std::size_t remaining() const { return m_bytes.size() - static_cast<std::size_t>(mn_Pos); }
  // The resource path of the last load, for messages.
  const std::string& name() const { return mstr_Name; }

 private:
  bool reportPastEnd(const char* what, std::size_t size);

  std::vector<std::uint8_t> m_bytes;
  std::int32_t mn_Pos = 0;
  std::string mstr_Name;
};
