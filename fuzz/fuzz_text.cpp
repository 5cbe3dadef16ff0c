// The text helpers and big integers: number formats, Korean particles, UTF-8 conversions,
// Base64, the byte mask, the server envelope, save lists and the big-integer cell.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/base/Envelope.h"
#include "util/SecureValue.h"
#include "util/VelSave.h"
#include "util/VelText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fuzz::text(data, size);
  (void)VelText::getCommaNumber(input);
  (void)VelText::getUnitNumber(input);
  (void)VelText::getUnitNumber_Kor(input);
  (void)VelText::getUnitNumber_Eng(input);
  (void)VelText::ReplaceJosa(input);
  (void)VelText::checkHangulEnglishNumeric(input);
  (void)VelText::FindCount(input, input.substr(0, size % 4));
  (void)VelText::getUTF8(input);
  (void)VelText::toUtf8(VelText::toUtf32(input));
  if (size >= 4) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits << 8 | data[i];
    (void)VelText::getTimeString(static_cast<int>(bits));
  }

  // Encodings that must give back what went in.
  if (VelText::Base64Decode(VelText::Base64Encode(input)) != input) std::abort();
  (void)VelText::Base64Decode(input);
  // The mask keeps ASCII only (other characters become "?") and needs a key.
  const std::string key = "k" + input.substr(0, size % 17);
  const bool ascii = input.find_first_of(std::string(1, '\0') + "\x80") == std::string::npos &&
                     std::all_of(input.begin(), input.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii && VelText::myDescrypt(VelText::myEncrypt(input, key), key) != input) std::abort();
  (void)VelText::myDescrypt(input, key);
  if (platform::openEnvelope(platform::sealEnvelope(input)) != input) std::abort();
  (void)platform::openEnvelope(input);
  (void)VelText::getMD5(input);

  VelSave save;
  save.setData(input);
  while (save.getInt() || save.getLong() || save.getULong() || save.getBool() || save.getString()) {
  }

  SVBigInt big;
  if (big.set(input)) {
    SVBigInt other;
    other.set(big.get());
    if (other.get() != big.get()) std::abort();
    big.add(other);
    (void)big.getString();
    big.minus(other);
    big.minus(other);
    (void)big.isEqualBig(other);
    (void)big.getString();
    (void)VelText::getCommaNumber(big.get());
  }
  return 0;
}
