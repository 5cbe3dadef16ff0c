// Packed picture resources: two-pass run-length unpacking and a bounds-checked cursor.
#include "picture/ResourceLoader.h"

#include <limits>

#include "platform/base/Log.h"
#include "platform/base/Resources.h"

bool ResourceLoader::LoadCompress(const std::string& filename) {
  const auto packed = platform::loadRawBytes(filename);
  if (!packed) {
    m_bytes = {};
    mn_Pos = 0;
    mstr_Name = filename;
    return false;
  }
  return Unpack(*packed, filename);
}

bool ResourceLoader::Unpack(const std::vector<std::uint8_t>& packed, const std::string& name) {
  m_bytes = {};
  mn_Pos = 0;
  mstr_Name = name;
  const std::size_t length = packed.size();
  if (length % 2 != 0) {
    platform::logError("picture resource '", name, "' has an odd length of ", length,
                       " bytes: the pair at byte ", length - 1, " has no count");
    return false;
  }
  // Pass 1 sizes the content so the buffer is allocated once, at its final size.
  std::size_t total = 0;
  for (std::size_t k = 1; k < length; k += 2) total += packed[k];
  if (total > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    platform::logError("picture resource '", name, "' unpacks to ", total,
                       " bytes, more than the cursor can address");
    return false;
  }
  // Pass 2 appends each pair as one filled run (no zero-fill beforehand, no byte-by-byte loop)
  // into a new buffer, so a reload never keeps an earlier, larger one.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(total);
  for (std::size_t k = 0; k < length; k += 2) {
    bytes.insert(bytes.end(), static_cast<std::size_t>(packed[k + 1]), packed[k]);
  }
  m_bytes = std::move(bytes);
  return true;
}

bool ResourceLoader::Load(const std::string& filename) {
  m_bytes = {};
  mn_Pos = 0;
  mstr_Name = filename;
  auto raw = platform::loadRawBytes(filename);
  if (!raw) return false;
  if (raw->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    platform::logError("resource '", filename, "' is too large to read (", raw->size(), " bytes)");
    return false;
  }
  m_bytes = std::move(*raw);
  return true;
}

bool ResourceLoader::reportPastEnd(const char* what, std::size_t size) {
  if (remaining() >= size) return false;
  platform::logError("picture resource '", mstr_Name, "': ", what, " at byte ", mn_Pos,
                     " reads past the end of its ", m_bytes.size(), " bytes");
  return true;
}

std::optional<std::int32_t> ResourceLoader::getInt() {
  if (reportPastEnd("an integer", 4)) return std::nullopt;
  const auto p = static_cast<std::size_t>(mn_Pos);
  const std::uint32_t pattern = static_cast<std::uint32_t>(m_bytes[p]) |
                                static_cast<std::uint32_t>(m_bytes[p + 1]) << 8 |
                                static_cast<std::uint32_t>(m_bytes[p + 2]) << 16 |
                                static_cast<std::uint32_t>(m_bytes[p + 3]) << 24;
  mn_Pos += 4;
  // The 32-bit pattern read as a signed integer (two's complement, well defined since C++20).
  return static_cast<std::int32_t>(pattern);
}

std::optional<std::uint8_t> ResourceLoader::getByte() {
  if (reportPastEnd("a byte", 1)) return std::nullopt;
  return m_bytes[static_cast<std::size_t>(mn_Pos++)];
}
