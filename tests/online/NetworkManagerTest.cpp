// The server client on the real lobby scene against a stand-in server: what goes out, what comes
// back to the caller, the loading panel, the retry popup with OK and with the back key, damaged
// and incomplete replies, the start check and the server clock.
#include "online/NetworkManager.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "online/GameServerFake.h"
#include "platform/net/Http.h"
#include "platform/services/ServerGameServices.h"
#include "screens/GameScenesFixture.h"
#include "screens/UIManager.h"

namespace online_test {
namespace {

using platform::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the receiver heard: "<command>" or "<command>=<argument>".
std::vector<std::string>& heard() {
  // One list shared by every Caller, created on first use. It outlives the tests, so SetUp clears
  // it.
  static std::vector<std::string> lines;
  return lines;
}

// A receiver for the manager's callbacks. The manager knows it only by its GameObject and two
// command names, which must match those registered in the constructor; each delivery is written to
// heard() as one line.
class Caller : public platform::Component {
 public:
  Caller() {
    answer("cmd_Success", &Caller::success);
    answer("cmd_Fail", &Caller::fail);
  }
  Caller(const Caller& other) = default;

 private:
  void success(const platform::CommandArg& arg) {
    // The argument may hold text, a number or nothing. Text "5" and number 5 both become
    // "cmd_Success=5", so the line shows the value but not its type.
    if (const auto* text = std::get_if<std::string>(&arg)) {
      heard().push_back("cmd_Success=" + *text);
    } else if (const auto* number = std::get_if<std::int64_t>(&arg)) {
      heard().push_back("cmd_Success=" + std::to_string(*number));
    } else {
      heard().push_back("cmd_Success");
    }
  }
  void fail() { heard().push_back("cmd_Fail"); }
};

// Puts a Caller into the real lobby scene and points both the manager and the services provider at
// the fake server. A test sends through network_, runs frames with untilAnswered(), then compares
// heard() with what the server noted.
class NetworkTest : public scenes_test::GameScenes {
 protected:
  void SetUp() override {
    GameScenes::SetUp();
    heard().clear();
    // Stored before the provider is created, so that it finds a signed-in player; the SECRET in
    // the backup request is the one set here.
    platform::preferences().setStrings({{platform::ServerGameServices::kIdKey, "u1"},
                                        {platform::ServerGameServices::kSecretKey, "s3cret"}});
    platform::GameServices::setProvider(std::make_unique<platform::ServerGameServices>(server_.baseUrl()));
    // The address is a static that outlasts the fixture, so the old value is kept for TearDown to
    // put back.
    previousBase_ = NetworkManager::mstr_BaseUrl;
    NetworkManager::mstr_BaseUrl = server_.baseUrl();
    ASSERT_TRUE(platform::SceneManager::loadScene("SceneLobby"));
    frames(2);
    network_ = NetworkManager::getInstance();
    ASSERT_NE(network_, nullptr);
    caller_ = GameObject::create("Caller");
    caller_->addComponent<Caller>();
  }
  void TearDown() override {
    // Requests end first, while the scene and its receivers still exist. The fake server is a
    // member and goes only after TearDown, so its address stays valid throughout.
    platform::Http::cancelAll();
    GameScenes::TearDown();
    platform::GameServices::setProvider(nullptr);
    NetworkManager::mstr_BaseUrl = previousBase_;
  }

  // Frames until the request in progress has been answered (loading panel down), at most 10 s.
  void untilAnswered() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // At least one frame runs before the panel is looked at. Sending raises the panel before it
    // returns, so a hidden panel afterwards means the request is over.
    do {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (loading() && std::chrono::steady_clock::now() < limit);
  }
  static bool loading() { return active("UI Root/UI_LOADING"); }
  // The same OK popup carries other messages too; the title tells the network retry apart from
  // them.
  static bool retryUp() { return popupUp("UI_PopupOK") && text("UI Root/Popups/UI_PopupOK/Window/lblTitle") == "네트워크"; }

  GameServerFake server_;
  NetworkManager* network_ = nullptr;
  GameObject* caller_ = nullptr;
  std::string previousBase_;
};

TEST_F(NetworkTest, BackupSendsTheEnvelopeAndTellsTheCallerWhatTheServerSaid) {
  network_->send_UserSave("u1", R"({"GOLD":"5"})", caller_, "cmd_Success", "cmd_Fail");
  // Checked before any frame has run: the panel must go up with the send itself.
  EXPECT_TRUE(loading());
  draw("loading-panel");
  untilAnswered();
  EXPECT_FALSE(loading());
  EXPECT_THAT(heard(), ElementsAre("cmd_Success"));
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].page, "usersave.php");
  // SAVEDATA is the record as a string and not as a nested object, hence the escaped quotes.
  // Comparing dumps also fixes the key order, because the fake parses into ordered JSON.
  EXPECT_EQ(server_.requests()[0].json.dump(), R"({"USERID":"u1","SECRET":"s3cret","SAVEDATA":"{\"GOLD\":\"5\"}"})");

  // The restore request, byte for byte as the form field carries it.
  network_->send_UserLoad("u1", caller_, "cmd_Success", "cmd_Fail");
  untilAnswered();
  EXPECT_EQ(server_.fields().back(),
            "43d2693b6883dc528d7a6f4a0208395f|UUouZGMJZTFlbWlaKwp/A3U3fhJ/CnonYQN6fmV6fFB9XSlIbwp5DlJ7cgo=");
}

TEST_F(NetworkTest, RepliesReachTheCallerAsTheirResultSays) {
  struct Case {
    const char* reply;
    const char* expected;  // "" when nothing may be delivered
  };
  // RESULT counts as success both as 0 and as "0", and a null SAVEDATA arrives as empty text. A
  // nonzero RESULT fails even without SAVEDATA, whereas a success without it is dropped and
  // neither command is heard.
  const Case cases[] = {
      {R"({"RESULT":0,"SAVEDATA":"한글 기록"})", "cmd_Success=한글 기록"},
      {R"({"RESULT":"0","SAVEDATA":"x"})", "cmd_Success=x"},
      {R"({"RESULT":0,"SAVEDATA":null})", "cmd_Success="},
      {R"({"RESULT":3})", "cmd_Fail"},
      {R"({"RESULT":0})", ""},         // no SAVEDATA: dropped
      {R"({"SAVEDATA":"x"})", ""},     // no RESULT: dropped
      {R"(["RESULT",0])", ""},         // not an object: dropped
  };
  for (const Case& c : cases) {
    heard().clear();
    server_.reply("userload.php", c.reply);
    network_->send_UserLoad("u1", caller_, "cmd_Success", "cmd_Fail");
    untilAnswered();
    if (*c.expected == '\0') {
      EXPECT_THAT(heard(), IsEmpty()) << c.reply;
    } else {
      EXPECT_THAT(heard(), ElementsAre(c.expected)) << c.reply;
    }
    // The envelope opened in each of these cases, so even a dropped reply must not offer to send
    // again.
    EXPECT_FALSE(retryUp()) << c.reply;
  }
}

TEST_F(NetworkTest, ADamagedReplyOffersToSendAgainAndOkDoes) {
  const std::string good = platform::sealEnvelope(R"({"RESULT":0})");
  // Three ways to damage a sealed reply: no separator at all, a separator in front of everything,
  // and eight extra characters after the first 32, which push the separator from index 32 to 40.
  for (const std::string& damaged : {std::string("garbage"), "|" + good, good.substr(0, 32) + "12345678" + good.substr(32)}) {
    // Raw bytes take precedence in the fake until reply() erases them, so the first send meets the
    // damage and the resend gets a properly sealed answer.
    server_.replyRaw("usersave.php", damaged);
    // The server's notes build up over the rounds, two requests each: the second round starts at 2
    // and compares fields 2 and 3.
    const std::size_t before = server_.requests().size();
    network_->send_UserSave("u1", "record", caller_, "cmd_Success", "cmd_Fail");
    untilAnswered();
    ASSERT_TRUE(retryUp()) << damaged;
    EXPECT_EQ(popupText("UI_PopupOK"), "데이터에 오류가 있습니다. 다시 시도합니다.");
    EXPECT_THAT(heard(), IsEmpty());

    // OK sends the same request again, with the loading panel up again.
    server_.reply("usersave.php", R"({"RESULT":0})");
    click("UI Root/Popups/UI_PopupOK/Window/btnOK");
    seconds(1.0F);
    untilAnswered();
    ASSERT_EQ(server_.requests().size(), before + 2) << damaged;
    // The resend repeats the stored request byte for byte; it is not built anew.
    EXPECT_EQ(server_.fields()[before], server_.fields()[before + 1]);
    EXPECT_THAT(heard(), ElementsAre("cmd_Success"));
    heard().clear();
  }
}

TEST_F(NetworkTest, WithTheServerDownTheBackKeyLeavesTheRetryPopupWithoutSending) {
  // Only the manager's address is moved to the dead port; the provider keeps the fake server's,
  // and TearDown restores this one.
  NetworkManager::mstr_BaseUrl = "http://127.0.0.1:" + std::to_string(testing_support::closedPort()) + "/orvane2/v1/";
  network_->send_UserSave("u1", "record", caller_, "cmd_Success", "cmd_Fail");
  untilAnswered();
  ASSERT_TRUE(retryUp());
  EXPECT_EQ(popupText("UI_PopupOK"), "통신을 실패 했습니다.");
  seconds(0.6F);
  draw("retry-popup");

  backKey();
  seconds(1.0F);
  EXPECT_FALSE(popupUp("UI_PopupOK"));
  EXPECT_FALSE(popupUp("UI_PopupEXIT"));  // the key closed the popup and asked nothing else
  EXPECT_FALSE(loading());
  // The manager's own flag has to fall together with the popup, as the next back key must reach
  // the scene again.
  EXPECT_FALSE(network_->isRetryShown());
  EXPECT_THAT(heard(), IsEmpty());
  // A later back key is the scene's own again.
  backKey();
  seconds(1.0F);
  EXPECT_TRUE(popupUp("UI_PopupEXIT"));
}

TEST_F(NetworkTest, StartCheckPassesTheUpdateFlagOnlyForItsOwnTokenAndTheClockAsANumber) {
  network_->send_Login(caller_, "cmd_Success", "cmd_Fail");
  untilAnswered();
  const auto sent = server_.requests().back().json;
  EXPECT_EQ(sent["VERSION"], platform::Application::version());
  EXPECT_THAT(heard(), IsEmpty());  // the default reply lacks TOKEN and VERSIONUP: dropped

  const std::string token = sent["TOKEN"];
  const int value = std::stoi(token);
  // Converting to a number and back rules out leading zeros and trailing characters: "00042" would
  // return as "42" and fail.
  EXPECT_TRUE(value >= 0 && value <= 99999 && std::to_string(value) == token) << token;

  // The fake replaces "$TOKEN" with the token it was just sent, so this reply matches whatever
  // token the new request drew.
  server_.reply("login.php", R"({"RESULT":0,"TOKEN":"$TOKEN","VERSIONUP":"false"})");
  network_->send_Login(caller_, "cmd_Success", "cmd_Fail");
  untilAnswered();
  server_.reply("login.php", R"({"RESULT":0,"TOKEN":"not the token","VERSIONUP":"false"})");
  network_->send_Login(caller_, "cmd_Success", "cmd_Fail");
  untilAnswered();
  // The flag is handed on as text after the matching token; the wrong token gives a failure
  // although RESULT is 0.
  EXPECT_THAT(heard(), ElementsAre("cmd_Success=false", "cmd_Fail"));

  heard().clear();
  server_.reply("time.php", "1766570000");
  network_->send_TimeGet(caller_, "cmd_Success", "cmd_Fail");
  untilAnswered();
  // The clock request carries no JSON, so nothing follows the separator in its field.
  EXPECT_EQ(server_.fields().back(), "d41d8cd98f00b204e9800998ecf8427e|");
  EXPECT_THAT(heard(), ElementsAre("cmd_Success=1766570000"));
}

TEST_F(NetworkTest, TheBareGetCarriesItsDataInTheAddressAndHandsTheRawReplyOn) {
  server_.replyRaw("time.php", "1766570000");
  // The last argument goes behind a '?' in the address, and the first names the same kind of
  // handling as the clock request, so the raw number reaches the caller just as the sealed one
  // did.
  network_->sendRequestGet("recv_TimeGet", caller_, "cmd_Success", "cmd_Fail", server_.baseUrl(), "time.php", "ZONE=kst");
  EXPECT_FALSE(network_->workItem().mbln_IsPost);
  untilAnswered();
  EXPECT_THAT(server_.gets(), ElementsAre("/orvane2/v1/time.php?ZONE=kst"));
  EXPECT_THAT(server_.requests(), IsEmpty());  // no post went out
  EXPECT_THAT(heard(), ElementsAre("cmd_Success=1766570000"));
}

}  // namespace
}  // namespace online_test
