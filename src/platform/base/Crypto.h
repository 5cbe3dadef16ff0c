// Byte codings and digests shared by the game and its server: Base64, MD5 and the repeating-key
// byte mask of the server envelope.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Standard Base64 with padding.
std::string base64Encode(std::string_view bytes);
// The bytes a padded Base64 text stands for; nothing when `text` is not exactly that (no blanks,
// padding only at the end).
std::optional<std::string> base64Decode(std::string_view text);
// MD5 of `bytes` as 32 lowercase hexadecimal digits.
std::string md5Hex(std::string_view bytes);
// Each byte of `bytes` exclusive-or the byte of `key` at the same position modulo its length.
// Applying it twice with the same key gives the bytes back; an empty key gives "".
std::string maskBytes(std::string_view bytes, std::string_view key);

}  // namespace platform
