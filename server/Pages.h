// The server's pages as a function from a request to a reply, without sockets: the HTTP layer,
// tests and fuzzers all call it. Game pages live under kBasePath; each takes the form field
// "data" holding an enveloped JSON object and answers in the same envelope with "RESULT".
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "server/Database.h"
#include "server/Writer.h"

namespace server {

constexpr const char* kBasePath = "/orvane2/v1/";
// Larger request bodies are refused with kResultTooLarge.
constexpr std::size_t kMaxBodyBytes = 1 << 20;

// "RESULT" values.
enum ResultCode : int {
  kResultOk = 0,
  kResultBadRequest = 1,   // damaged envelope, not a JSON object, a key missing or malformed
  kResultTooLarge = 2,     // the request body is over kMaxBodyBytes
  kResultNotSignedIn = 3,  // unknown user id or wrong secret; nothing was changed
  kResultNoRecord = 4,     // the player has saved nothing yet
  kResultStorage = 5,      // the database failed; nothing was changed
};

struct PageRequest {
  std::string method;  // "GET", "POST", ...
  std::string target;  // path with an optional "?query"
  std::string body;
};

struct PageReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
};

struct PagesOptions {
  std::string currentVersion;  // the game version "login.php" names in "VERSIONUP"
};

class Pages {
 public:
  using Respond = std::function<void(PageReply)>;

  // Without a database the pages only open the envelope and answer RESULT 0: the bare handler
  // the benchmark compares the real pages with.
  Pages(PagesOptions options, Database* database);
  ~Pages();

  // Answers at once for reads; writes answer from the writer thread once committed.
  void handle(const PageRequest& request, Respond respond);
  // The same, waiting for the reply.
  PageReply handleNow(const PageRequest& request);
  // Commits every write already handed in and stops writing; later writes answer
  // kResultStorage. Called before the HTTP side that their replies go to is torn down.
  void finishWrites();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace server
