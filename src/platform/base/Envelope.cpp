// Sealing and opening the envelope of server messages.
#include "platform/base/Envelope.h"

#include "platform/base/Crypto.h"

namespace platform {

// Sealing hashes the Base64 text, not the JSON, and uses those 32 digits both as the visible
// prefix and as the mask key, so opening can unmask from the prefix alone.
std::string sealEnvelope(std::string_view json) {
  const std::string encoded = base64Encode(json);
  const std::string checksum = md5Hex(encoded);
  return checksum + "|" + base64Encode(maskBytes(encoded, checksum));
}

std::optional<std::string> openEnvelope(std::string_view body) {
  const std::size_t bar = body.find('|');
  if (bar == std::string_view::npos || bar == 0 || bar > kEnvelopeMaxChecksumLength) return std::nullopt;
  const std::string_view checksum = body.substr(0, bar);
  std::optional<std::string> masked = base64Decode(body.substr(bar + 1));
  if (!masked) return std::nullopt;
  const std::string encoded = maskBytes(*masked, checksum);
  // md5Hex gives lowercase digits, so a checksum sent in capitals fails here.
  if (md5Hex(encoded) != checksum) return std::nullopt;
  return base64Decode(encoded);
}

}  // namespace platform
