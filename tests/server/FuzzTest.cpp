// Random and mutated bodies, and malformed HTTP, never crash the server: every answer is an
// envelope that opens, or a 4xx.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <random>

#include "ServerHarness.h"

namespace server_test {
namespace {

// Builds request bodies from one seeded generator and posts them to a live server, then writes
// broken HTTP straight to a socket. Raw noise from randomBytes is mixed in fuzzBody with sealed
// and damaged envelopes around a real account, so the sign-in must come before the first body.
// Each answer is judged on its own, and a last userload call shows that the same process still
// serves that account. All draws share the generator, so adding or removing one shifts the inputs
// after it.
std::string randomBytes(std::mt19937& random, std::size_t size) {
  std::string out(size, '\0');
  // The standard distribution has no char version, so a byte is drawn as an int from 0 to 255 and
  // narrowed.
  for (char& c : out) c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
  return out;
}

// One of: a valid request mutated, random JSON sealed correctly, or bytes.
std::string fuzzBody(std::mt19937& random, const Account& account) {
  static const char* const kKeys[] = {"USERID", "SECRET", "SAVEDATA", "KEY", "SCORE", "COUNT", "NAME", "TOKEN", "VERSION"};
  const int kind = std::uniform_int_distribution<int>(0, 3)(random);
  Json request;
  for (const char* key : kKeys) {
    // A value is picked without regard to the key, so USERID may hold the secret or an array. If
    // all nine keys are left out, request stays null and dumps as the text null, which is valid
    // JSON but not an object.
    switch (std::uniform_int_distribution<int>(0, 6)(random)) {
      case 0: break;
      case 1: request[key] = account.id; break;
      case 2: request[key] = account.secret; break;
      case 3: request[key] = std::uniform_int_distribution<long long>(-5, 1LL << 62)(random); break;
      case 4: request[key] = nullptr; break;
      case 5: request[key] = Json::array({1, "x"}); break;
      default: request[key] = "TOPRANK"; break;
    }
  }
  std::string field = platform::sealEnvelope(request.dump());
  // Encoding the field lets the envelope arrive intact, so this kind exercises the checks behind
  // it.
  if (kind == 0) return "data=" + httplib::detail::encode_query_param(field);
  if (kind == 1) {
    // Flip, cut or insert a few bytes of a good field.
    for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0 && !field.empty(); --n) {
      const std::size_t at = std::uniform_int_distribution<std::size_t>(0, field.size() - 1)(random);
      switch (std::uniform_int_distribution<int>(0, 2)(random)) {
        case 0: field[at] = static_cast<char>(field[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(random))); break;
        // A cut at 0 empties the field; the loop condition then ends the loop before size() - 1
        // can wrap around.
        case 1: field.resize(at); break;
        default: field.insert(at, 1, "|%=&+"[std::uniform_int_distribution<int>(0, 4)(random)]); break;
      }
    }
    // Left unencoded on purpose: an inserted & ends the form field early, and + or % changes what
    // the form parser decodes.
    return "data=" + field;
  }
  if (kind == 2) return "data=" + randomBytes(random, std::uniform_int_distribution<std::size_t>(0, 300)(random));
  return randomBytes(random, std::uniform_int_distribution<std::size_t>(0, 2000)(random));
}

// Sends raw bytes on a new connection and returns whatever comes back.
std::string rawExchange(int port, const std::string& bytes) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    (void)send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Closing the sending side tells a server still waiting for more of the request that nothing
    // follows.
    shutdown(fd, SHUT_WR);
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[4096];
    // Reads until the server closes, an error occurs or 5 seconds pass without data; what arrived
    // before that is still returned.
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return reply;
}

TEST(Fuzz, RandomAndMutatedBodiesGetAnEnvelopeOrA4xx) {
  testing_support::TempDir folder("tintaro-fuzz");
  ServerProcess server(folder.str(), {"--port=0", "--data-dir=" + folder.str()});
  Client client(server.port());
  const Account account = signIn(client, "fuzz");
  static const char* const kPages[] = {"login.php", "time.php", "signin.php", "usersave.php", "userload.php", "rankset.php",
                                       "rankget.php"};
  std::mt19937 random(20261224);
  int envelopes = 0;
  int refusals = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string page = kPages[std::uniform_int_distribution<int>(0, 6)(random)];
    const std::string body = fuzzBody(random, account);
    httplib::Result reply = client.http().Post(("/orvane2/v1/" + page).c_str(), body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply) << "no answer to body " << i << " on " << page << ": " << server.log();
    if (reply->status == 200) {
      ASSERT_TRUE(platform::openEnvelope(reply->body)) << "damaged reply to body " << i << ": " << reply->body;
      ++envelopes;
    } else {
      // Together with the next check this fails on a redirect as well as on a 5xx.
      ASSERT_GE(reply->status, 400) << i;
      ASSERT_LT(reply->status, 500) << i;
      ++refusals;
    }
  }
  // Without this the loop could pass with every body refused and no envelope ever opened.
  EXPECT_GT(envelopes, 0);

  // Malformed HTTP: each gets a 4xx status line or a closed connection, and the server stays up.
  const std::vector<std::string> broken{
      "GARBAGE\r\n\r\n",
      "POST /orvane2/v1/login.php HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
      "POST /orvane2/v1/login.php HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n",
      "POST /orvane2/v1/login.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nZZ\r\n",
      "POST /orvane2/v1/login.php HTTP/1.1\r\nHost: x\r\nX: " + std::string(100000, 'a') + "\r\n\r\n",
      randomBytes(random, 5000),
  };
  for (const std::string& bytes : broken) {
    const std::string reply = rawExchange(server.port(), bytes);
    if (!reply.empty()) {
      EXPECT_TRUE(std::regex_search(reply, std::regex("^HTTP/1\\.1 4\\d\\d"))) << reply.substr(0, 80);
    }
  }
  EXPECT_TRUE(server.alive()) << server.log();
  // RESULT 4 means a known account with no stored record, so this also checks that no fuzzed body
  // was taken as a save for it.
  EXPECT_EQ(Client(server.port()).call("userload.php", {{"USERID", account.id}, {"SECRET", account.secret}})["RESULT"], 4);
  std::cout << "answered " << envelopes << " in the envelope, " << refusals << " with a 4xx\n";
}

}  // namespace
}  // namespace server_test
