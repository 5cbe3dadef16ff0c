// Random identifiers and secrets from the system's cryptographic source, and the one-way hash
// under which the server keeps a secret.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// `bytes` random bytes as lowercase hexadecimal; throws when the source fails.
std::string randomHex(std::size_t bytes);
// SHA-256 of the secret as lowercase hexadecimal. Secrets are 128 random bits, so a fast hash
// is enough: there is nothing to guess from a dictionary.
std::string hashSecret(std::string_view secret);

}  // namespace server
