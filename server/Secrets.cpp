// Random bytes and SHA-256 through OpenSSL.
#include "server/Secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace server {
namespace {

// Produces lowercase hexadecimal text from OpenSSL's raw bytes, both for fresh random values and
// for SHA-256 digests. Both public functions throw when OpenSSL reports failure, so no partly
// filled buffer is returned as text.
std::string hex(const unsigned char* bytes, std::size_t size) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) {
    // High half first: the byte 0xA7 becomes "a7".
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0F]);
  }
  return out;
}

}  // namespace

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error("the cryptographic random source failed");
  }
  return hex(buffer.data(), buffer.size());
}

std::string hashSecret(std::string_view secret) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(secret.data(), secret.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  // The array has room for OpenSSL's largest digest; SHA-256 fills 32 bytes, giving 64 characters.
  return hex(digest.data(), length);
}

}  // namespace server
