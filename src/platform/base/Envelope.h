// The checksummed, masked envelope the game and its server wrap every JSON message in:
// M + "|" + S, where B is the Base64 of the JSON text, M the lowercase MD5 of B and S the Base64
// of B masked with M.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The longest checksum part a reader accepts before the "|".
constexpr std::size_t kEnvelopeMaxChecksumLength = 39;

std::string sealEnvelope(std::string_view json);
// The JSON text inside `body`, or nothing when the "|" is missing, first stands at index 0 or past
// kEnvelopeMaxChecksumLength, either Base64 layer is damaged or the checksum does not match.
std::optional<std::string> openEnvelope(std::string_view body);

}  // namespace platform
