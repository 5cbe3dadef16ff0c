// Page routing, the form field and envelope, and each game page.
#include "server/Pages.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/base/Envelope.h"
#include "platform/base/Log.h"
#include "server/Records.h"
#include "server/Secrets.h"

namespace server {

using Json = nlohmann::ordered_json;

// Turns a request into a reply: handle() checks path, method, body size and envelope in that
// order, then parses the JSON and branches on the page name. Reads borrow a connection from the
// pool and answer before handle() returns; writes are queued on the writer, which answers later
// through a copied callback. The database is borrowed and must outlive this state. reads and
// writer stay null without a database, so handle() has to answer before reaching them.
// finishWrites() also leaves writer null, and writes then answer kResultStorage.
struct Pages::State {
  PagesOptions options;
  Database* database;
  std::unique_ptr<ConnectionPool> reads;
  std::unique_ptr<Writer> writer;  // guarded by writerMutex once serving
  std::mutex writerMutex;
};

namespace {

constexpr std::size_t kSecretBytes = 16;  // 128 bits
constexpr std::size_t kIdBytes = 12;
constexpr std::size_t kMaxNameCodePoints = 24;
constexpr int kDefaultRankCount = 10;
constexpr int kMaxRankCount = 100;

// Wall-clock time, so it can step backwards when the system clock is set.
std::int64_t nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Compact output with keys in insertion order. Text that is not valid UTF-8 gets replacement
// characters; the library's default handler would throw here instead.
std::string dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// An enveloped reply has HTTP status 200 even when the page failed; the game-level outcome is in
// RESULT.
PageReply sealed(const std::string& json) { return {200, platform::sealEnvelope(json)}; }
PageReply result(int code) { return sealed(dump(Json{{"RESULT", code}})); }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of one field of an URL-encoded form ("+" is a space, "%XX" a byte); nothing when
// the field is missing or badly escaped.
std::optional<std::string> formField(std::string_view body, std::string_view name) {
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    // Moves on before the pair is examined, so the continue below cannot loop on the same pair.
    // Without a further "&" the body becomes empty and this pass is the last.
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    const std::size_t eq = pair.find('=');
    // Names are compared as sent, without decoding. A pair without "=" counts as a name with an
    // empty value.
    if (pair.substr(0, eq) != name) continue;
    const std::string_view raw = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    std::string value;
    value.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
      // Plain runs are copied whole; only escapes are looked at byte by byte.
      const std::size_t special = std::min(raw.find_first_of("+%", i), raw.size());
      value.append(raw, i, special - i);
      i = special;
      if (i == raw.size()) break;
      if (raw[i] == '+') {
        value.push_back(' ');
        ++i;
        continue;
      }
      // Two digits must follow the percent sign: in "ab%4", i is 2 and the size 4, so 4 >= 4
      // rejects it.
      if (i + 2 >= raw.size()) return std::nullopt;
      const int high = hexValue(raw[i + 1]);
      const int low = hexValue(raw[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      // "%2B" gives 2 * 16 + 11 = 43, a plus sign. This is how a literal plus gets through, since
      // a bare one becomes a space.
      value.push_back(static_cast<char>(high * 16 + low));
      i += 3;
    }
    // The first field with the name wins; later duplicates are not looked at.
    return value;
  }
  return std::nullopt;
}

// A string value of the request, or nothing when missing, not a string, empty or too long.
std::optional<std::string> text(const Json& request, const char* key, std::size_t maxBytes) {
  auto it = request.find(key);
  if (it == request.end() || !it->is_string()) return std::nullopt;
  std::string value = it->get<std::string>();
  // The limit counts bytes, not characters, so text outside ASCII reaches it sooner.
  if (value.empty() || value.size() > maxBytes) return std::nullopt;
  return value;
}

// A whole number from 0 up, as a digit string or a JSON number.
std::optional<std::int64_t> count(const Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end()) return std::nullopt;
  // True for signed and unsigned whole numbers. A value written as 5.0 is a float and ends up
  // refused.
  if (it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    if (value < 0) return std::nullopt;
    return value;
  }
  if (!it->is_string()) return std::nullopt;
  const std::string digits = it->get<std::string>();
  // The digit check keeps out the signs, spaces and trailing text that stoll would accept.
  // Nineteen digits is the length of the largest 64-bit value, 9223372036854775807;
  // 9999999999999999999 passes this line and is caught as an overflow below.
  if (digits.empty() || digits.size() > 19 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  try {
    return std::stoll(digits);
  } catch (const std::exception&) {
    return std::nullopt;  // past 64 bits
  }
}

// A display name: printable, at most kMaxNameCodePoints characters.
bool isGoodName(const std::string& name) {
  std::size_t codePoints = 0;
  for (char c : name) {
    // char may be signed, in which case bytes from 0x80 up would be negative and fail the control
    // character test.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9, and only C3
    // is counted. An empty name passes, and signin.php then picks one.
    if ((byte & 0xC0) != 0x80) ++codePoints;
  }
  return codePoints <= kMaxNameCodePoints;
}

// Would accept an empty name; the caller has already ruled that out through text().
bool isGoodBoard(const std::string& board) {
  return board.size() <= 32 && board.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") ==
                                   std::string::npos;
}

// The signed-in caller of a page: USERID and the hash of SECRET.
struct Caller {
  std::string id;
  std::string secretHash;
};
// Only extracts the credentials, without asking the database whether they match. That happens
// inside each page's database work, which gets the hash and not the secret itself.
std::optional<Caller> caller(const Json& request) {
  std::optional<std::string> id = text(request, "USERID", 64);
  std::optional<std::string> secret = text(request, "SECRET", 128);
  if (!id || !secret) return std::nullopt;
  return Caller{*id, hashSecret(*secret)};
}

}  // namespace

Pages::Pages(PagesOptions options, Database* database) : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
  state_->database = database;
  if (database != nullptr) {
    state_->reads = std::make_unique<ConnectionPool>(*database);
    state_->writer = std::make_unique<Writer>(*database);
  }
}

Pages::~Pages() = default;

void Pages::finishWrites() {
  // The lock keeps a request from submitting while the writer is being destroyed.
  std::lock_guard lock(state_->writerMutex);
  state_->writer.reset();
}

// Blocks until the callback fires, whether inside handle() or later from the writer. It relies on
// handle() responding exactly once: no call would block forever, and a second set_value would
// throw.
PageReply Pages::handleNow(const PageRequest& request) {
  std::promise<PageReply> promise;
  std::future<PageReply> reply = promise.get_future();
  handle(request, [&promise](PageReply r) { promise.set_value(std::move(r)); });
  return reply.get();
}

void Pages::handle(const PageRequest& request, Respond respond) {
  const std::string path = request.target.substr(0, request.target.find('?'));
  State& s = *state_;

  if (path == "/health") {
    if (request.method != "GET" && request.method != "HEAD") return respond({405, "only GET\n"});
    // Without a database there is nothing to probe, so answering at all counts as healthy.
    if (s.database == nullptr) return respond({200, "ok\n"});
    try {
      // The result is dropped; what matters is that a pooled connection can complete a statement.
      s.reads->with([](Connection& c) { return c.query("SELECT 1", {}); });
      return respond({200, "ok\n"});
    } catch (const std::exception& error) {
      platform::logError("health check: ", error.what());
      return respond({503, "database unavailable\n"});
    }
  }

  if (path.rfind(kBasePath, 0) != 0) return respond({404, "no such page\n"});
  const std::string page = path.substr(std::string(kBasePath).size());
  // The gate for page names. rankget.php has no test of its own and is whatever remains at the end
  // of handle(), so a name added here without a branch below would be served as rankget.php.
  static const char* const kPages[] = {"login.php",  "time.php",    "signin.php", "usersave.php",
                                       "userload.php", "rankset.php", "rankget.php"};
  if (std::find_if(std::begin(kPages), std::end(kPages), [&](const char* p) { return page == p; }) == std::end(kPages)) {
    return respond({404, "no such page\n"});
  }
  if (request.method != "POST") return respond({405, "pages take POST\n"});
  // From here on failures are reported as RESULT codes in an envelope instead of HTTP statuses.
  if (request.body.size() > kMaxBodyBytes) return respond(result(kResultTooLarge));

  std::optional<std::string> field = formField(request.body, "data");
  std::optional<std::string> json = field ? platform::openEnvelope(*field) : std::nullopt;
  if (!json) return respond(result(kResultBadRequest));

  // Placed before the JSON is parsed, so the envelope must open but its content does not matter.
  if (page == "time.php") {
    // The reply is the bare number of seconds since the epoch, not an object.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return respond(sealed(std::to_string(seconds.count())));
  }

  // With exceptions off, a syntax error yields a discarded value, which is not an object, so the
  // next line catches it together with arrays and plain values.
  const Json req = Json::parse(*json, nullptr, false);
  if (!req.is_object()) return respond(result(kResultBadRequest));
  if (s.database == nullptr) return respond(result(kResultOk));

  // Writes go to the writer and answer once committed; a failed commit answers kResultStorage.
  auto write = [&s, respond](Writer::Work work) {
    // Held across both the null test and submit(), so finishWrites() cannot remove the writer
    // between them.
    std::lock_guard lock(s.writerMutex);
    if (!s.writer) return respond(result(kResultStorage));
    // respond is captured by value because the callback may run after handle() has returned.
    s.writer->submit(std::move(work), [respond](std::optional<std::string> reply) {
      respond(reply ? sealed(*reply) : result(kResultStorage));
    });
  };
  // Runs the work at once on the calling thread, so capturing respond and the request's locals by
  // reference is fine here, unlike in write. An exception from the database is logged and becomes
  // kResultStorage.
  auto read = [&s, &respond](auto&& work) {
    try {
      respond(sealed(s.reads->with(work)));
    } catch (const std::exception& error) {
      platform::logError("a read failed: ", error.what());
      respond(result(kResultStorage));
    }
  };

  if (page == "login.php") {
    std::optional<std::string> token = text(req, "TOKEN", 64);
    // VERSION must be present but is not compared with anything; the reply names the current
    // version and echoes TOKEN.
    if (!token || !text(req, "VERSION", 64)) return respond(result(kResultBadRequest));
    return respond(sealed(dump(Json{{"RESULT", kResultOk}, {"TOKEN", *token}, {"VERSIONUP", s.options.currentVersion}})));
  }

  if (page == "signin.php") {
    std::string name;
    // NAME is optional. If it is absent or empty the player gets a name from the id: "u3fa9c1..."
    // becomes "Player 3fa9c1".
    if (auto it = req.find("NAME"); it != req.end()) {
      if (!it->is_string() || !isGoodName(it->get<std::string>())) return respond(result(kResultBadRequest));
      name = it->get<std::string>();
    }
    const std::string id = "u" + randomHex(kIdBytes);
    const std::string secret = randomHex(kSecretBytes);
    if (name.empty()) name = "Player " + id.substr(1, 6);
    // The writer runs this later, so everything is captured by value. The secret itself goes only
    // into the reply, while createPlayer gets its hash; the client has to keep it, as no page
    // returns it again.
    return write([id, name, secret, hash = hashSecret(secret)](Connection& c) {
      createPlayer(c, id, name, hash, nowMicros());
      return dump(Json{{"RESULT", kResultOk}, {"USERID", id}, {"NAME", name}, {"SECRET", secret}});
    });
  }

  std::optional<Caller> who = caller(req);
  if (!who) return respond(result(kResultBadRequest));

  if (page == "usersave.php") {
    // Not read through text(), because an empty record is allowed and its size is bounded only by
    // the request body limit.
    auto it = req.find("SAVEDATA");
    if (it == req.end() || !it->is_string()) return respond(result(kResultBadRequest));
    return write([who = *who, data = it->get<std::string>()](Connection& c) {
      const bool saved = saveRecord(c, who.id, who.secretHash, data, nowMicros());
      return dump(Json{{"RESULT", saved ? kResultOk : kResultNotSignedIn}});
    });
  }

  if (page == "userload.php") {
    return read([&who](Connection& c) {
      LoadResult loaded = loadRecord(c, who->id, who->secretHash);
      // Checked before the data, so a caller with wrong credentials does not learn whether a save
      // exists.
      if (!loaded.allowed) return dump(Json{{"RESULT", kResultNotSignedIn}});
      if (!loaded.data) return dump(Json{{"RESULT", kResultNoRecord}});
      return dump(Json{{"RESULT", kResultOk}, {"SAVEDATA", *loaded.data}});
    });
  }

  std::optional<std::string> board = text(req, "KEY", 32);
  if (!board || !isGoodBoard(*board)) return respond(result(kResultBadRequest));

  if (page == "rankset.php") {
    std::optional<std::int64_t> score = count(req, "SCORE");
    if (!score) return respond(result(kResultBadRequest));
    return write([who = *who, board = *board, score = *score](Connection& c) {
      // The sign-in check runs in the same unit of work as the score, directly before it, so a
      // refused caller changes nothing.
      if (!isSignedIn(c, who.id, who.secretHash)) return dump(Json{{"RESULT", kResultNotSignedIn}});
      const std::int64_t best = reportScore(c, board, who.id, score, nowMicros());
      // Scores travel as digit strings, which count() accepts too, so large values survive clients
      // that keep JSON numbers as doubles.
      return dump(Json{{"RESULT", kResultOk}, {"SCORE", std::to_string(best)}});
    });
  }

  // rankget.php
  int wanted = kDefaultRankCount;
  if (req.contains("COUNT")) {
    std::optional<std::int64_t> n = count(req, "COUNT");
    if (!n || *n < 1) return respond(result(kResultBadRequest));
    // Clamped before the cast, so the value fits an int: 500 becomes 100, while 0 was refused
    // above.
    wanted = static_cast<int>(std::min<std::int64_t>(*n, kMaxRankCount));
  }
  return read([&who, &board, wanted](Connection& c) {
    if (!isSignedIn(c, who->id, who->secretHash)) return dump(Json{{"RESULT", kResultNotSignedIn}});
    Json ranks = Json::array();
    for (const RankEntry& e : topScores(c, *board, wanted)) {
      ranks.push_back(Json{{"RANK", e.rank}, {"NAME", e.name}, {"SCORE", std::to_string(e.score)}});
    }
    // Looked up separately because the caller may rank below the returned list. A player without a
    // score on this board gets rank 0 and score "0".
    std::optional<RankEntry> mine = ownRank(c, *board, who->id);
    return dump(Json{{"RESULT", kResultOk},
                     {"RANKS", ranks},
                     {"MYRANK", mine ? mine->rank : 0},
                     {"MYSCORE", std::to_string(mine ? mine->score : 0)}});
  });
}

}  // namespace server
