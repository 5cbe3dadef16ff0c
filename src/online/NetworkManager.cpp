// The server client: requests in the envelope, the wait for the reply, its checks, the retry
// popup, the reply handlers, and the store-page opener.
#include "online/NetworkManager.h"

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "platform/app/Application.h"
#include "platform/base/Envelope.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Commands.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/KeptInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timers.h"
#include "platform/net/Http.h"
#include "platform/services/GameServices.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "screens/UI_Backkey.h"
#include "screens/VelButton2.h"

// Carries requests to the game server and brings each answer back to its caller. A send_ method
// packs its values as JSON, sendNetworkItem() keeps the request in mp_WorkItem and starts it, and
// waitStep() looks at it once a frame. A finished reply goes by name to a recv_ handler, which
// takes the caller and its success or fail command from mp_WorkItem. A transport error or a
// damaged envelope leads to the retry popup instead, which sends mp_WorkItem again.
NetworkManager* NetworkManager::pInstance = nullptr;
// A default only: main() replaces it from the settings before the first scene loads. The page name
// is appended directly, so the value must end with "/".
std::string NetworkManager::mstr_BaseUrl = "http://127.0.0.1:8080/orvane2/v1/";
std::string NetworkManager::mstr_AddressDesktop = "https://tintaro.example/store";

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kLoadingUI = "UI_LOADING";
// The hidden back-key mark that lets the back key close the retry popup.
constexpr const char* kRetryBackKey = "RetryBackKey";
// Every reply page's form field.
constexpr const char* kFormField = "data";

std::string requestText(std::initializer_list<std::pair<const char*, std::string>> values) {
  Json request = Json::object();
  for (const auto& [key, value] : values) request[key] = value;
  // Compact UTF-8 text with the keys in the order given. The replace handler swaps invalid UTF-8
  // for a substitute character; the default handler would throw on it.
  return request.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The reply as an object, or nothing (logged) when it is not one.
std::optional<Json> replyObject(const std::string& json, const char* handler) {
  // With exceptions off, text that does not parse gives a discarded value, which is not an object
  // either, so the one test below covers both cases.
  Json reply = Json::parse(json, nullptr, false);
  if (!reply.is_object()) {
    platform::logWarning("server reply to ", handler, " is not a JSON object; dropped");
    return std::nullopt;
  }
  return reply;
}

// "RESULT" as a number or a string of digits; nothing when missing or neither.
std::optional<std::int64_t> resultOf(const Json& reply) {
  auto it = reply.find("RESULT");
  if (it == reply.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  if (it->is_string()) {
    const std::string digits = it->get<std::string>();
    // The largest 64-bit value has 19 digits, so a limit of 18 means std::stoll cannot overflow.
    // "0" and "007" pass and read as 0 and 7; "-1" and "" give nothing.
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return std::stoll(digits);
  }
  return std::nullopt;
}

// Nothing means the key is missing or its value is not a string. An empty string is still a value,
// and callers rely on that difference.
std::optional<std::string> textOf(const Json& reply, const char* key) {
  auto it = reply.find(key);
  if (it == reply.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A null value reads as the empty string.
std::string nullsAsEmpty(std::string json) {
  // Five characters become three, so the search goes on at + 3, just behind the new quotes:
  // {"A":null} becomes {"A":""}.
  for (std::size_t at = json.find(":null"); at != std::string::npos; at = json.find(":null", at + 3)) {
    json.replace(at, 5, ":\"\"");
  }
  return json;
}

}  // namespace

// Replies and button presses reach this component by these names. A new recv_ handler needs a line
// here as well as its name in the send_ method, since waitStep() delivers by name.
NetworkManager::NetworkManager() {
  answer("cmd_Move_Market", &NetworkManager::cmd_Move_Market);
  answer("cmd_Retry", &NetworkManager::cmd_Retry);
  answer("cmd_Retry_Cancel", &NetworkManager::cmd_Retry_Cancel);
  answer("recv_UserSave", &NetworkManager::recv_UserSave);
  answer("recv_UserLoad", &NetworkManager::recv_UserLoad);
  answer("recv_Login", &NetworkManager::recv_Login);
  answer("recv_TimeGet", &NetworkManager::recv_TimeGet);
}

NetworkManager::NetworkManager(const NetworkManager& other)
    : platform::Component(other), mp_WorkItem(other.mp_WorkItem), mbln_Debug(other.mbln_Debug) {}

void NetworkManager::awake() {
  // An instance that is not the one kept stops here and builds no back-key mark.
  if (!platform::keepFirstInstance(pInstance, *this)) return;
  // Active only while the retry popup is up: its mark puts the back key on cmd_Retry_Cancel.
  platform::GameObject* backKey = platform::GameObject::create(kRetryBackKey, &gameObject());
  backKey->setActive(false);
  auto* button = backKey->addComponent<VelButton2>();
  button->setClick(platform::UIEventHandler::command(&gameObject(), "cmd_Retry_Cancel"));
  backKey->addComponent<UI_Backkey>();
}

void NetworkManager::onDestroy() {
  platform::releaseInstance(pInstance, *this);
}

// --- sending -------------------------------------------------------------------------------------

void NetworkManager::sendRequest(const std::string& recvMethod, platform::GameObject* receiver,
                                 const std::string& completemethod, const std::string& failmethod,
                                 const std::string& url, const std::string& page, const std::string& data) {
  sendRequestAs(Method::Post, recvMethod, receiver, completemethod, failmethod, url, page, data);
}

void NetworkManager::sendRequestGet(const std::string& recvMethod, platform::GameObject* receiver,
                                    const std::string& completemethod, const std::string& failmethod,
                                    const std::string& url, const std::string& page, const std::string& data) {
  sendRequestAs(Method::Get, recvMethod, receiver, completemethod, failmethod, url, page, data);
}

void NetworkManager::sendRequestAs(Method method, const std::string& recvMethod, platform::GameObject* receiver,
                                   const std::string& completemethod, const std::string& failmethod,
                                   const std::string& url, const std::string& page, const std::string& data) {
  NetworkItem item;
  item.mbln_IsPost = method == Method::Post;
  item.mstr_Url = url;
  item.mstr_Page = page;
  item.mstr_Data = data;
  item.mstr_RecvMethod = recvMethod;
  item.mp_Receiver = platform::ObjectRef(receiver);
  item.mstr_CompleteMethod = completemethod;
  item.mstr_FailMethod = failmethod;
  sendNetworkItem(item);
}

void NetworkManager::sendNetworkItem(const NetworkItem& item) {
  // Stored before the request starts, because the reply handlers and the retry read it from here.
  // cmd_Retry() passes mp_WorkItem itself, so item can be this same object.
  mp_WorkItem = item;
  // A post seals the JSON in the envelope and sends it as the one form field. A get appends its
  // data after "?" as it stands, so the caller must already have escaped it.
  std::shared_ptr<platform::HttpRequest> request =
      item.mbln_IsPost ? platform::HttpRequest::postForm(item.getFullUrl(), {{kFormField, platform::sealEnvelope(item.mstr_Data)}})
                       : platform::HttpRequest::get(item.getFullUrl() + "?" + item.mstr_Data);
  LoadingOn();
  const bool isPost = item.mbln_IsPost;
  // The lambda's shared pointer keeps the request alive while it is being waited for. isPost is
  // captured by value, so the reply is read in the way this request was sent.
  platform::Timers::eachFrame(&gameObject(), [this, request, isPost] { return waitStep(request, isPost); });
}

// Returns true to be called again next frame and false once the request has finished, whichever
// way it ended.
bool NetworkManager::waitStep(const std::shared_ptr<platform::HttpRequest>& request, bool isPost) {
  if (!request->isDone()) return true;
  // Comes before the reply is handed on, so that if a handler leads to another request, this call
  // does not hide the loading screen of the new one.
  LoadingOff();
  if (!request->error().empty()) {
    platform::logWarning("server request to ", mp_WorkItem.getFullUrl(), " failed: ", request->error());
    showRetry(kTransportFailed);
    return false;
  }
  const std::string& body = request->text();
  // A get reply is handed over as received: no envelope is opened and nulls are left alone.
  if (!isPost) {
    platform::deliver(&gameObject(), mp_WorkItem.mstr_RecvMethod, body);
    return false;
  }
  if (mbln_Debug) platform::logDebug("RECV DATA = ", body);
  std::optional<std::string> json = platform::openEnvelope(body);
  if (!json) {
    platform::logWarning("server reply from ", mp_WorkItem.getFullUrl(), " is damaged (", body.size(), " bytes)");
    showRetry(kReplyDamaged);
    return false;
  }
  // Nulls become "" here, before any handler sees the reply, so textOf() accepts a field the
  // server sent as null.
  platform::deliver(&gameObject(), mp_WorkItem.mstr_RecvMethod, nullsAsEmpty(*json));
  return false;
}

// The flag, the popup and the back-key mark go up together, and both cmd_Retry() and
// cmd_Retry_Cancel() take the flag and the mark down again.
void NetworkManager::showRetry(const char* message) {
  mbln_RetryShown = true;
  PopupManager::showLocalised(POPUPTYPE::OK, kRetryHeader, message, &gameObject(), "cmd_Retry", "");
  if (platform::GameObject* backKey = gameObject().findChild(kRetryBackKey)) backKey->setActive(true);
}

void NetworkManager::cmd_Retry() {
  mbln_RetryShown = false;
  if (platform::GameObject* backKey = gameObject().findChild(kRetryBackKey)) backKey->setActive(false);
  // Sends the stored request unchanged, with the same receiver and commands. A login keeps its
  // token too, so the reply still matches mstr_LoginToken.
  sendNetworkItem(mp_WorkItem);
}

void NetworkManager::cmd_Retry_Cancel() {
  // Ignores a cancel that arrives when no retry is on offer, which would otherwise close some
  // other popup.
  if (!mbln_RetryShown) return;
  mbln_RetryShown = false;
  if (platform::GameObject* backKey = gameObject().findChild(kRetryBackKey)) backKey->setActive(false);
  if (PopupManager* popups = PopupManager::getInstance()) {
    // Closed like OK, but with nobody to tell: nothing is sent again.
    popups->mp_Receiver = platform::ObjectRef();
    popups->cmd_OK();
  }
}

void NetworkManager::LoadingOn() {
  // Without a UI manager the request still runs, only with no loading screen.
  if (UIManager* manager = UIManager::getInstance()) manager->activeUI(kLoadingUI);
}

void NetworkManager::LoadingOff() {
  if (UIManager* manager = UIManager::getInstance()) manager->DeactiveUI(kLoadingUI);
}

// --- the requests --------------------------------------------------------------------------------

std::string NetworkManager::userSecret() { return platform::GameServices::provider().userSecret(); }

void NetworkManager::send_UserSave(const std::string& strUserID, const std::string& strData,
                                   platform::GameObject* receiver, const std::string& success, const std::string& fail) {
  sendRequest("recv_UserSave", receiver, success, fail, mstr_BaseUrl, "usersave.php",
              requestText({{"USERID", strUserID}, {"SECRET", userSecret()}, {"SAVEDATA", strData}}));
}

void NetworkManager::send_UserLoad(const std::string& strUserID, platform::GameObject* receiver,
                                   const std::string& success, const std::string& fail) {
  sendRequest("recv_UserLoad", receiver, success, fail, mstr_BaseUrl, "userload.php",
              requestText({{"USERID", strUserID}, {"SECRET", userSecret()}}));
}

void NetworkManager::send_Login(platform::GameObject* receiver, const std::string& strSuccess,
                                const std::string& strFail) {
  // Kept as text because the reply's TOKEN is compared as text: for "4711" the server must return
  // the string "4711", not the number.
  mstr_LoginToken = std::to_string(platform::randomRange(0, 100000));
  sendRequest("recv_Login", receiver, strSuccess, strFail, mstr_BaseUrl, "login.php",
              requestText({{"VERSION", platform::Application::version()}, {"TOKEN", mstr_LoginToken}}));
}

void NetworkManager::send_TimeGet(platform::GameObject* receiver, const std::string& strSuccess,
                                  const std::string& strFail) {
  // Carries no values, so the envelope is sealed around empty text.
  sendRequest("recv_TimeGet", receiver, strSuccess, strFail, mstr_BaseUrl, "time.php", "");
}

void NetworkManager::deliverResult(const std::string& command, const platform::CommandArg& arg) {
  // Looked up only now, since the receiver may have gone while the request was under way. An empty
  // command name means the caller does not want to hear of that outcome.
  platform::GameObject* receiver = mp_WorkItem.mp_Receiver.get();
  if (receiver == nullptr || command.empty()) return;
  platform::deliver(receiver, command, arg);
}

void NetworkManager::recv_UserSave(const std::string& json) {
  std::optional<Json> reply = replyObject(json, "recv_UserSave");
  if (!reply) return;
  std::optional<std::int64_t> result = resultOf(*reply);
  if (!result) {
    platform::logWarning("server reply to recv_UserSave has no RESULT; dropped");
    return;
  }
  // RESULT 0, as a number or as "0", is success and any other value is failure. A reply without a
  // usable RESULT calls neither command.
  deliverResult(*result == 0 ? mp_WorkItem.mstr_CompleteMethod : mp_WorkItem.mstr_FailMethod);
}

void NetworkManager::recv_UserLoad(const std::string& json) {
  std::optional<Json> reply = replyObject(json, "recv_UserLoad");
  if (!reply) return;
  std::optional<std::int64_t> result = resultOf(*reply);
  if (!result) {
    platform::logWarning("server reply to recv_UserLoad has no RESULT; dropped");
    return;
  }
  // Checked before SAVEDATA, so a failure reply need not carry any data.
  if (*result != 0) {
    deliverResult(mp_WorkItem.mstr_FailMethod);
    return;
  }
  // An empty SAVEDATA, or a null one turned into "", counts as present and is delivered as empty
  // text.
  std::optional<std::string> data = textOf(*reply, "SAVEDATA");
  if (!data) {
    platform::logWarning("server reply to recv_UserLoad has no SAVEDATA text; dropped");
    return;
  }
  deliverResult(mp_WorkItem.mstr_CompleteMethod, *data);
}

void NetworkManager::recv_Login(const std::string& json) {
  std::optional<Json> reply = replyObject(json, "recv_Login");
  if (!reply) return;
  std::optional<std::string> token = textOf(*reply, "TOKEN");
  std::optional<std::string> update = textOf(*reply, "VERSIONUP");
  if (!token || !update) {
    platform::logWarning("server reply to recv_Login lacks TOKEN or VERSIONUP; dropped");
    return;
  }
  // Only a reply that echoes the token of the latest login counts as success; VERSIONUP is then
  // passed on unread.
  if (*token == mstr_LoginToken) {
    deliverResult(mp_WorkItem.mstr_CompleteMethod, *update);
  } else {
    deliverResult(mp_WorkItem.mstr_FailMethod);
  }
}

void NetworkManager::recv_TimeGet(const std::string& json) {
  const Json reply = Json::parse(json, nullptr, false);
  // The whole reply is one bare number, not an object. 12 is accepted, while "12" in quotes, 12.5
  // and text that does not parse are dropped.
  if (!reply.is_number_integer()) {
    platform::logWarning("server reply to recv_TimeGet is not a whole number; dropped");
    return;
  }
  deliverResult(mp_WorkItem.mstr_CompleteMethod, reply.get<std::int64_t>());
}

// --- the store page ------------------------------------------------------------------------------

void NetworkManager::cmd_Move_Market() {
  const std::string system = platform::Application::platformName();
  if (system == "iOS") {
    platform::Application::openURL(GameData::mstr_AddressIOS);
  } else if (system == "Android") {
    platform::Application::openURL(GameData::getInstance().mbln_isOnestoreBuild ? GameData::mstr_AddressONE
                                                                                 : GameData::mstr_AddressAOS);
  } else {
    // Every platform name other than the two above ends here, with the address main() took from
    // the settings.
    platform::Application::openURL(mstr_AddressDesktop);
  }
}

void registerNetworkComponents() { platform::ComponentRegistry::add<NetworkManager>("NetworkManager"); }
