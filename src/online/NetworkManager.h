// The game server client, a keep-alive manager: each request goes out as one enveloped form post,
// the loading panel stays up until the reply, and a failed transfer or a damaged reply offers to
// send it again. Results go back to the caller as named commands. It also opens this game's store
// page. The first one made lives for the whole run; later copies remove themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "online/NetworkItem.h"
#include "platform/engine/Component.h"

namespace platform {
class HttpRequest;
}

class NetworkManager : public platform::Component {
 public:
  // Texts of the retry popup (localisation keys).
  static constexpr const char* kRetryHeader = "네트워크";
  static constexpr const char* kTransportFailed = "통신을 실패 했습니다.";
  static constexpr const char* kReplyDamaged = "데이터에 오류가 있습니다. 다시 시도합니다.";

  // The game server's base URL, ending in "/"; a setting ("--server").
  static std::string mstr_BaseUrl;
  // The store page on platforms without a store application (desktop builds); a setting.
  static std::string mstr_AddressDesktop;

  NetworkManager();
  NetworkManager(const NetworkManager& other);

  static NetworkManager* getInstance() { return pInstance; }

  // Builds an enveloped post (or a bare get) and sends it.
  void sendRequest(const std::string& recvMethod, platform::GameObject* receiver, const std::string& completemethod,
                   const std::string& failmethod, const std::string& url, const std::string& page,
                   const std::string& data);
  void sendRequestGet(const std::string& recvMethod, platform::GameObject* receiver, const std::string& completemethod,
                      const std::string& failmethod, const std::string& url, const std::string& page,
                      const std::string& data);
  // Makes `item` the request in progress and sends it; an earlier request still running is not
  // cancelled, and its reply is read against this newer item.
  void sendNetworkItem(const NetworkItem& item);
  // The retry popup's OK: the request in progress, sent again.
  void cmd_Retry();
  // The back key on the retry popup: closes it and sends nothing; the caller hears nothing.
  void cmd_Retry_Cancel();
  void LoadingOn();
  void LoadingOff();

  // The cloud backup of the saved record, and its restore. The signed-in player's secret goes
  // along so the server hands the record to its owner only.
  void send_UserSave(const std::string& strUserID, const std::string& strData, platform::GameObject* receiver,
                     const std::string& success, const std::string& fail);
  void send_UserLoad(const std::string& strUserID, platform::GameObject* receiver, const std::string& success,
                     const std::string& fail);
  // The start check: the version goes up with a random token; success carries the server's
  // "VERSIONUP" text when the token comes back unchanged.
  void send_Login(platform::GameObject* receiver, const std::string& strSuccess, const std::string& strFail);
  // The server's clock; success carries it as a 64-bit number.
  void send_TimeGet(platform::GameObject* receiver, const std::string& strSuccess, const std::string& strFail);

  // Reply handlers, named by the items; each takes the reply JSON text.
  void recv_UserSave(const std::string& json);
  void recv_UserLoad(const std::string& json);
  void recv_Login(const std::string& json);
  void recv_TimeGet(const std::string& json);

  // Opens this game's store page: the iOS store's link on iOS; the ONE store's or the Android
  // store's link on Android, as the build says; the web page elsewhere.
  void cmd_Move_Market();

  const NetworkItem& workItem() const { return mp_WorkItem; }
  // The retry popup is up, waiting for OK or the back key.
  bool isRetryShown() const { return mbln_RetryShown; }

  NetworkItem mp_WorkItem;
  bool mbln_Debug = true;  // log every raw reply

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  enum class Method { Post, Get };
  // The one request builder behind sendRequest and sendRequestGet: an item from the arguments,
  // sent as the enveloped post or the bare get.
  void sendRequestAs(Method method, const std::string& recvMethod, platform::GameObject* receiver,
                     const std::string& completemethod, const std::string& failmethod, const std::string& url,
                     const std::string& page, const std::string& data);
  // One frame of the wait for `request`; false once it has been handled.
  bool waitStep(const std::shared_ptr<platform::HttpRequest>& request, bool isPost);
  void showRetry(const char* message);
  void deliverResult(const std::string& command, const platform::CommandArg& arg = {});
  // The secret of the signed-in player, from the game services.
  static std::string userSecret();

  std::string mstr_LoginToken;
  bool mbln_RetryShown = false;
  static NetworkManager* pInstance;
};

// Registers "NetworkManager" for scene files.
void registerNetworkComponents();
