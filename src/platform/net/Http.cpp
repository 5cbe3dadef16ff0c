// HTTP on libcurl's multi interface: one multi handle for the run, one easy handle per request.
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <map>

#include "platform/base/Log.h"
#include "platform/engine/Timers.h"

namespace platform {

struct HttpAccess {
  static void*& handle(HttpRequest& r) { return r.handle_; }
  static void finish(HttpRequest& r, std::string error, long status) {
    r.done_ = true;
    r.error_ = std::move(error);
    r.status_ = status;
    r.handle_ = nullptr;
  }
  static std::string& body(HttpRequest& r) { return r.body_; }
};

namespace {

struct Client {
  CURLM* multi = nullptr;
  std::map<CURL*, std::shared_ptr<HttpRequest>> transfers;
  HttpTimeouts timeouts;
  TimerId pollTimer = 0;
};

Client& client() {
  static Client c;
  if (c.multi == nullptr) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    c.multi = curl_multi_init();
  }
  return c;
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void end(Client& c, CURL* easy, const std::string& error, long status) {
  auto it = c.transfers.find(easy);
  if (it == c.transfers.end()) return;
  std::shared_ptr<HttpRequest> request = it->second;
  c.transfers.erase(it);
  curl_multi_remove_handle(c.multi, easy);
  curl_easy_cleanup(easy);
  HttpAccess::finish(*request, error, status);
}

// Makes sure the engine's timer pass advances the transfers while any runs.
void keepPolling(Client& c) {
  if (c.pollTimer != 0 && Timers::isPending(c.pollTimer)) return;
  c.pollTimer = Timers::eachFrame(nullptr, [] {
    Http::poll();
    return Http::running() > 0;
  });
}

std::shared_ptr<HttpRequest> start(const std::string& url, const std::string* form) {
  Client& c = client();
  auto request = std::make_shared<HttpRequest>();
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    HttpAccess::finish(*request, "the HTTP library could not start a transfer", 0);
    return request;
  }
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, c.timeouts.connectMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, c.timeouts.totalMs);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &HttpAccess::body(*request));
  if (form != nullptr) curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, form->c_str());
  if (CURLMcode added = curl_multi_add_handle(c.multi, easy); added != CURLM_OK) {
    curl_easy_cleanup(easy);
    HttpAccess::finish(*request, curl_multi_strerror(added), 0);
    return request;
  }
  HttpAccess::handle(*request) = easy;
  c.transfers.emplace(easy, request);
  keepPolling(c);
  return request;
}

}  // namespace

std::string urlEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~';
    if (unreserved) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    }
  }
  return out;
}

std::shared_ptr<HttpRequest> HttpRequest::postForm(const std::string& url, const HttpFields& fields) {
  std::string form;
  for (const auto& [name, value] : fields) {
    if (!form.empty()) form.push_back('&');
    form += urlEncode(name) + "=" + urlEncode(value);
  }
  return start(url, &form);
}

std::shared_ptr<HttpRequest> HttpRequest::get(const std::string& url) { return start(url, nullptr); }

void HttpRequest::cancel() {
  if (handle_ == nullptr) return;
  end(client(), static_cast<CURL*>(handle_), "cancelled", 0);
}

namespace Http {

void setTimeouts(HttpTimeouts timeouts) { client().timeouts = timeouts; }
HttpTimeouts timeouts() { return client().timeouts; }

void poll() {
  Client& c = client();
  if (c.transfers.empty()) return;
  int still = 0;
  if (CURLMcode code = curl_multi_perform(c.multi, &still); code != CURLM_OK) {
    logError("HTTP: the transfers could not be advanced: ", curl_multi_strerror(code));
  }
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(c.multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (result != CURLE_OK) {
      error = curl_easy_strerror(result);
    } else if (status < 200 || status > 299) {
      error = concat("HTTP status ", status);
    }
    end(c, easy, error, status);
  }
}

int running() { return static_cast<int>(client().transfers.size()); }

void cancelAll() {
  Client& c = client();
  while (!c.transfers.empty()) end(c, c.transfers.begin()->first, "cancelled", 0);
}

}  // namespace Http

}  // namespace platform
