// The game pages against a real server process, once on SQLite and once on a throwaway
// PostgreSQL cluster: the envelope both ways, saves, ownership, leaderboards, size limits.
#include <gtest/gtest.h>

#include <map>

#include "ServerHarness.h"
#include "platform/base/Crypto.h"

namespace server_test {
namespace {

// One server per back end for the whole test program; started on first use.
struct Backend {
  // Members are destroyed in reverse order: the server is killed first, then its cluster is
  // stopped, and the folder goes last. Moving a member would change that order.
  std::unique_ptr<testing_support::TempDir> folder;
  // Stays null for SQLite, and also when PostgreSQL is not installed.
  std::unique_ptr<PostgresCluster> cluster;
  std::unique_ptr<ServerProcess> server;
  std::string skipReason;
};

// Returns the shared entry for a back end, starting it on the first call. The reference stays good
// when the other back end is added, because a map does not move its elements.
Backend& backend(const std::string& name) {
  static std::map<std::string, Backend> backends;
  Backend& b = backends[name];
  // Either a running server or a skip reason settles the matter, so a missing PostgreSQL is looked
  // for once. If a start throws, both are still empty and the next test tries again.
  if (b.server || !b.skipReason.empty()) return b;
  b.folder = std::make_unique<testing_support::TempDir>("tintaro-server");
  std::vector<std::string> args{"--port=0", "--data-dir=" + b.folder->str()};
  if (name == "Postgres") {
    b.cluster = PostgresCluster::start(b.skipReason);
    if (!b.cluster) return b;
    // The server gets a database argument only here; without it, the same command line gives the
    // SQLite run.
    args.push_back("--database=" + b.cluster->url());
  }
  b.server = std::make_unique<ServerProcess>(b.folder->str(), args);
  return b;
}

// The parameter is the back end's name. Tests of one back end share its server and stored data, so
// each signs in accounts of its own instead of expecting an empty database.
class Pages : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Backend& b = backend(GetParam());
    if (!b.skipReason.empty()) GTEST_SKIP() << b.skipReason;
    server_ = b.server.get();
    client_ = std::make_unique<Client>(server_->port());
  }
  // Checking after each test ties a crash to the test that caused it, although the server is
  // shared. It also runs after a skip, when server_ is still null.
  void TearDown() override {
    if (server_ != nullptr) {
      EXPECT_TRUE(server_->alive()) << server_->log();
    }
  }
  Client& client() { return *client_; }

  // Not owned: the process belongs to the static Backend and outlives the fixture.
  ServerProcess* server_ = nullptr;
  std::unique_ptr<Client> client_;
};

TEST_P(Pages, EnvelopeBothWays) {
  // The empty request: the digest of nothing and a bar. time.php answers it with the clock.
  const std::string now = client().callText("time.php", "");
  // stoll throws on text that does not start with a number, which fails the test too.
  const auto seconds = std::stoll(now);
  const auto local = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  EXPECT_LE(std::llabs(seconds - local.count()), 5) << now;

  // The reply checksum is lowercase hexadecimal and the bar stands right after it.
  httplib::Result raw = client().postRaw("login.php", platform::sealEnvelope(R"({"VERSION":"1.0","TOKEN":"4711"})"));
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->status, 200);
  // The checksum takes indexes 0 to 31, so the bar must be at index 32; the damaged requests below
  // are cut around that position.
  EXPECT_TRUE(std::regex_search(raw->body, std::regex("^[0-9a-f]{32}\\|"))) << raw->body;
  Json login = Json::parse(*platform::openEnvelope(raw->body));
  EXPECT_EQ(login["RESULT"], 0);
  EXPECT_EQ(login["TOKEN"], "4711");
  EXPECT_EQ(login["VERSIONUP"], "0.1.0");

  // Damaged requests are answered in a good envelope with RESULT != 0, never an HTTP error.
  const std::string good = platform::sealEnvelope(R"({"VERSION":"1.0","TOKEN":"1"})");
  // Changes only the first digit and keeps it hexadecimal: a leading 0 becomes 1, anything else
  // becomes 0. The layout stays right and only the sum is wrong.
  const std::string wrongSum = (good[0] == '0' ? "1" : "0") + good.substr(1);
  const std::pair<std::string, std::string> damaged[] = {
      {"bar at index 0", good.substr(32)},
      {"bar at index 40", good.substr(0, 32) + "00000000" + good.substr(32)},
      {"no bar", good.substr(0, 32) + good.substr(33)},
      {"wrong checksum", wrongSum},
      {"masked part not Base64", good.substr(0, 33) + "!!!!"},
      {"not JSON inside", platform::sealEnvelope("not json")},
      {"JSON but no object", platform::sealEnvelope("[1,2]")},
      {"missing TOKEN", platform::sealEnvelope(R"({"VERSION":"1.0"})")},
      {"empty request to a JSON page", platform::sealEnvelope("")},
  };
  for (const auto& [name, field] : damaged) {
    httplib::Result reply = client().postRaw("login.php", field);
    ASSERT_TRUE(reply) << name;
    EXPECT_EQ(reply->status, 200) << name;
    std::optional<std::string> opened = platform::openEnvelope(reply->body);
    ASSERT_TRUE(opened) << name << ": " << reply->body;
    // A missing RESULT reads as 0 and so fails here, instead of passing as a refusal.
    EXPECT_NE(Json::parse(*opened).value("RESULT", 0), 0) << name;
  }
  // No "data" field at all.
  httplib::Result noField = client().http().Post("/orvane2/v1/login.php", httplib::Params{{"other", "x"}});
  ASSERT_TRUE(noField);
  // An envelope that does not open becomes an empty object, whose RESULT reads as 0 and not the
  // expected 1.
  EXPECT_EQ(Json::parse(platform::openEnvelope(noField->body).value_or("{}")).value("RESULT", 0), 1);
}

TEST_P(Pages, SaveThenLoadKeepsTheRecordByteForByte) {
  Account me = signIn(client(), "세이브");
  std::string big;
  // Quotes, backslashes, bars and multi-byte characters fill over 200 KB, so an error in escaping,
  // or a split at the wrong bar, would show in the comparison.
  for (int i = 0; big.size() < 200 * 1024; ++i) big += "{\"STAGE_" + std::to_string(i) + "\":\"완료 ✓ \\\" | \"},";
  // All three go to the same account, each replacing the one before. The empty record comes last:
  // it must load as an empty string with RESULT 0, not as the big record and not as RESULT 4,
  // which means nothing was saved.
  for (const std::string& record : {std::string(R"({"GOLD":"100","NAME":"한글 기록 🎨"})"), big, std::string("")}) {
    Json saved = client().call("usersave.php", {{"USERID", me.id}, {"SAVEDATA", record}, {"SECRET", me.secret}});
    EXPECT_EQ(saved["RESULT"], 0) << saved.dump();
    Json loaded = client().call("userload.php", {{"USERID", me.id}, {"SECRET", me.secret}});
    EXPECT_EQ(loaded["RESULT"], 0);
    EXPECT_EQ(loaded["SAVEDATA"].get<std::string>(), record) << "record of " << record.size() << " bytes";
  }
  // A fresh account has nothing to restore yet.
  Account fresh = signIn(client(), "");
  // For an empty name signIn leaves NAME out of the request, and the server then supplies one
  // beginning with "Player ".
  EXPECT_EQ(fresh.name.rfind("Player ", 0), 0u) << fresh.name;
  EXPECT_EQ(client().call("userload.php", {{"USERID", fresh.id}, {"SECRET", fresh.secret}})["RESULT"], 4);
}

TEST_P(Pages, SignInGivesEachPlayerTheirOwnLongSecret) {
  Account a = signIn(client(), "가");
  Account b = signIn(client(), "나");
  EXPECT_NE(a.id, b.id);
  EXPECT_NE(a.secret, b.secret);
  EXPECT_GE(a.secret.size(), 32u);  // 128 bits in hexadecimal
  EXPECT_EQ(a.name, "가");
  // A wrong type, a name of 25 characters and a line break inside the name are each refused.
  for (const Json& bad : {Json{{"NAME", 5}}, Json{{"NAME", std::string(25, 'x')}}, Json{{"NAME", "a\nb"}}}) {
    EXPECT_EQ(client().call("signin.php", bad)["RESULT"], 1) << bad.dump();
  }
}

TEST_P(Pages, OnlyTheOwnersSecretReadsOrWritesARecord) {
  Account owner = signIn(client(), "owner");
  Account other = signIn(client(), "other");
  // Stored first, so that the load at the end can show that none of the refused writes got
  // through.
  ASSERT_EQ(client().call("usersave.php", {{"USERID", owner.id}, {"SAVEDATA", "mine"}, {"SECRET", owner.secret}})["RESULT"], 0);

  const std::vector<std::pair<std::string, Json>> refused{
      {"other's secret", {{"USERID", owner.id}, {"SECRET", other.secret}}},
      {"wrong secret", {{"USERID", owner.id}, {"SECRET", owner.secret + "0"}}},
      {"unknown user", {{"USERID", "u000000000000000000000000"}, {"SECRET", owner.secret}}},
  };
  for (const auto& [name, who] : refused) {
    // A copy, because the userload call below must send the credentials without SAVEDATA.
    Json save = who;
    save["SAVEDATA"] = "overwritten";
    // A wrong secret and an unknown user both give 3, so RESULT does not tell the two apart.
    EXPECT_EQ(client().call("usersave.php", save)["RESULT"], 3) << name;
    EXPECT_EQ(client().call("userload.php", who)["RESULT"], 3) << name;
    Json score = who;
    score["KEY"] = "TOPRANK";
    score["SCORE"] = "999";
    EXPECT_EQ(client().call("rankset.php", score)["RESULT"], 3) << name;
  }
  // Missing or malformed keys.
  for (const Json& bad : {Json{{"USERID", owner.id}}, Json{{"SECRET", owner.secret}},
                          Json{{"USERID", owner.id}, {"SECRET", owner.secret}, {"SAVEDATA", 7}}}) {
    // Malformed input gives 1, not 3, even in the last case, where the credentials are right and
    // only SAVEDATA has the wrong type.
    EXPECT_EQ(client().call("usersave.php", bad)["RESULT"], 1) << bad.dump();
  }
  Json mine = client().call("userload.php", {{"USERID", owner.id}, {"SECRET", owner.secret}});
  EXPECT_EQ(mine["SAVEDATA"], "mine");
}

TEST_P(Pages, LeaderboardKeepsTheBestInOrderWithTheCallersRank) {
  // A board of its own, so other tests' scores do not count.
  const std::string board = "BOARD_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
  std::vector<Account> players;
  // Player p0 starts with 30, p1 with 50, p2 with 10, p3 with 50 and p4 with 40. The two 50s set
  // up the tie, and p1 reports first.
  const std::vector<std::int64_t> scores{30, 50, 10, 50, 40};
  for (std::size_t i = 0; i < scores.size(); ++i) {
    players.push_back(signIn(client(), "p" + std::to_string(i)));
    Json reply = client().call("rankset.php", {{"USERID", players[i].id}, {"SECRET", players[i].secret}, {"KEY", board},
                                               {"SCORE", std::to_string(scores[i])}});
    ASSERT_EQ(reply["RESULT"], 0) << reply.dump();
  }
  // A lower report keeps the best; a 64-bit score is kept whole.
  Json lower = client().call("rankset.php", {{"USERID", players[0].id}, {"SECRET", players[0].secret}, {"KEY", board}, {"SCORE", "5"}});
  EXPECT_EQ(lower["SCORE"], "30");
  // This is 2^53 + 1, which a double would round to 9007199254740992. Scores travel as strings, so
  // the last digit shows whether they stay integers throughout.
  Json huge = client().call("rankset.php", {{"USERID", players[2].id}, {"SECRET", players[2].secret}, {"KEY", board},
                                            {"SCORE", "9007199254740993"}});
  EXPECT_EQ(huge["SCORE"], "9007199254740993");

  // The board is now p2, p1, p3, p4, p0. A COUNT of 4 leaves p0 out, while the caller p4 is the
  // last row shown.
  Json top = client().call("rankget.php", {{"USERID", players[4].id}, {"SECRET", players[4].secret}, {"KEY", board}, {"COUNT", "4"}});
  ASSERT_EQ(top["RESULT"], 0) << top.dump();
  std::vector<std::string> names;
  for (const Json& row : top["RANKS"]) names.push_back(row["NAME"]);
  // Equal scores rank by who reached them first.
  EXPECT_EQ(names, (std::vector<std::string>{"p2", "p1", "p3", "p4"}));
  EXPECT_EQ(top["RANKS"][0]["SCORE"], "9007199254740993");
  EXPECT_EQ(top["RANKS"][3]["RANK"], 4);
  EXPECT_EQ(top["MYRANK"], 4);
  EXPECT_EQ(top["MYSCORE"], "40");

  // Without COUNT all five rows come back, and p0 is last with its kept 30.
  Json last = client().call("rankget.php", {{"USERID", players[0].id}, {"SECRET", players[0].secret}, {"KEY", board}});
  EXPECT_EQ(last["MYRANK"], 5);
  EXPECT_EQ(last["RANKS"].size(), 5u);
  Account newcomer = signIn(client(), "new");
  // A player with no score on the board gets rank 0, as real ranks start at 1.
  EXPECT_EQ(client().call("rankget.php", {{"USERID", newcomer.id}, {"SECRET", newcomer.secret}, {"KEY", board}})["MYRANK"], 0);

  // A negative number, trailing text, 20 digits that exceed 64 bits, and nothing at all: each must
  // be refused, not cut down to a number.
  for (const char* bad : {"-1", "12a", "99999999999999999999", ""}) {
    EXPECT_EQ(client().call("rankset.php", {{"USERID", newcomer.id}, {"SECRET", newcomer.secret}, {"KEY", board}, {"SCORE", bad}})["RESULT"], 1)
        << bad;
  }
}

TEST_P(Pages, BodiesOverTheLimitAreRefused) {
  Account me = signIn(client(), "big");
  ASSERT_EQ(client().call("usersave.php", {{"USERID", me.id}, {"SAVEDATA", "small"}, {"SECRET", me.secret}})["RESULT"], 0);
  // Just over 1 MB of body: an envelope with RESULT 2, and the stored record is untouched.
  const std::string record(800 * 1024, 'z');
  // The record alone is 819200 bytes, under the limit, but Base64 adds a third and makes it about
  // 1092000, over 1048576. The limit therefore applies to the body as sent, not to the record.
  Json tooBig = client().call("usersave.php", {{"USERID", me.id}, {"SAVEDATA", record}, {"SECRET", me.secret}});
  EXPECT_EQ(tooBig["RESULT"], 2);
  EXPECT_EQ(client().call("userload.php", {{"USERID", me.id}, {"SECRET", me.secret}})["SAVEDATA"], "small");

  // Far past it the connection is refused with 413 (or cut before the client finished sending).
  httplib::Result huge = client().postRaw("usersave.php", std::string(20 << 20, 'A'));
  // A transport error is accepted too, since the server may close while the client is still
  // sending its 20 MB.
  if (huge) {
    EXPECT_EQ(huge->status, 413);
  }
  // Unknown pages and other methods are plain 4xx.
  EXPECT_EQ(client().http().Get("/orvane2/v1/usersave.php")->status, 405);
  EXPECT_EQ(client().http().Post("/orvane2/v1/nothing.php", "", "text/plain")->status, 404);
  EXPECT_EQ(client().http().Get("/health")->status, 200);
}

// The value must match the name that backend() compares with: any text other than "Postgres"
// starts a server without a database argument.
INSTANTIATE_TEST_SUITE_P(Sqlite, Pages, testing::Values("Sqlite"));
INSTANTIATE_TEST_SUITE_P(Postgres, Pages, testing::Values("Postgres"));

}  // namespace
}  // namespace server_test
