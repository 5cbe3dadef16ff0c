// The server envelope: the empty message, where the "|" may stand, damaged layers, round trips.
#include "platform/base/Envelope.h"

#include <gtest/gtest.h>

#include <vector>

using platform::openEnvelope;
using platform::sealEnvelope;

// The result of opening is an optional, so an empty message that opens well differs from a body
// that does not open.
TEST(Envelope, EmptyMessageIsTheDigestOfNothingAndABar) {
  EXPECT_EQ(sealEnvelope(""), "d41d8cd98f00b204e9800998ecf8427e|");
  EXPECT_EQ(openEnvelope("d41d8cd98f00b204e9800998ecf8427e|"), "");
}

// Vectors worked out apart from this code (Base64 of the JSON, its MD5, the mask, Base64 again).
TEST(Envelope, SealsKnownMessagesToTheirFixedBytes) {
  // The lengths can be followed: the 12 bytes of {"RESULT":0} make 16 Base64 characters, the mask
  // keeps 16 bytes, and the outer Base64 makes 24 characters after the bar.
  const std::pair<std::string, std::string> vectors[] = {
      {R"({"RESULT":0})", "18cd24989b1b450fac3694f5c914340a|VEEpN2Bid25tJGALe19yXw=="},
      {R"({"USERID":"u1","SECRET":"s3cret"})",
       "43d2693b6883dc528d7a6f4a0208395f|UUouZGMJZTFlbWlaKwp/A3U3fhJ/CnonYQN6fmV6fFB9XSlIbwp5DlJ7cgo="},
      {R"({"USERID":"u1","SAVEDATA":"한글 저장"})",
       "9ca7ff83f8e9bfb8255e6d86e021ae68|XBorYTNWbmA1bTRQLQ8oCX9mfBZ/CHZ0M1tkdDAzZHpwCQ5eUTxvUFBKDHgrKRtfVXpMAEY3cg8="},
  };
  for (const auto& [json, body] : vectors) {
    EXPECT_EQ(sealEnvelope(json), body) << json;
    EXPECT_EQ(openEnvelope(body), json) << json;
  }
}

TEST(Envelope, SealedMessagesOpenToTheSameBytes) {
  const std::string big(200 * 1024, 'x');
  // The length 3 is given because the text starts with a zero byte. Its own "|" must not be
  // mistaken for the separator, which stands at index 32, right after the checksum.
  for (const std::string& json : std::vector<std::string>{"{}", R"({"USERID":"u1","SAVEDATA":"한글 저장"})", std::string("\0\xFF|", 3), big}) {
    const std::string body = sealEnvelope(json);
    EXPECT_EQ(body.find('|'), 32u);
    EXPECT_EQ(openEnvelope(body), json);
  }
}

TEST(Envelope, DamagedBodiesDoNotOpen) {
  const std::string good = sealEnvelope(R"({"RESULT":0})");
  const std::string checksum = good.substr(0, 32);
  // This part still begins with the bar, so the cases below drop the bar with substr(1) or move it
  // by putting text in front.
  const std::string rest = good.substr(32);
  std::string flipped = good;
  // The replacement always differs from the character there and is still valid Base64, so a layer
  // further in has to notice the damage.
  flipped[40] = flipped[40] == 'A' ? 'B' : 'A';
  const std::string wrongSum = (checksum[0] == '0' ? "1" : "0") + good.substr(1);
  // The upper-case case is the valid empty message but for its letters: the checksum is compared
  // with case.
  const std::pair<std::string, std::string> cases[] = {
      {"no bar", checksum + rest.substr(1)},
      {"bar at index 0", rest},
      {"bar at index 40", checksum + "12345678" + rest},
      {"wrong checksum", wrongSum},
      {"upper-case checksum", "D41D8CD98F00B204E9800998ECF8427E|"},
      {"masked part changed", flipped},
      {"masked part not Base64", checksum + "|@@@@"},
      {"empty", ""},
  };
  for (const auto& [name, body] : cases) EXPECT_FALSE(openEnvelope(body).has_value()) << name;
}
