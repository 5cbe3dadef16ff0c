// HTTP on libcurl's multi interface, opened on the first request: one multi handle for the run, one
// easy handle per request.
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <map>

#include "platform/base/Log.h"
#include "platform/base/SharedLibrary.h"
#include "platform/engine/Timers.h"

namespace platform {

// Runs HTTP transfers side by side on the thread that polls them, without blocking or locks. A
// form post or a get becomes a libcurl easy handle in one shared client, whose map pairs each
// running handle with its request. A per-frame timer drives the polling, which moves the transfers
// along, lets libcurl append reply bytes to the request's body and collects the finished ones.
// Finished and cancelled transfers leave through the same function, which releases the handle and
// marks the request done; a request that cannot start is marked done before it is returned.
struct HttpAccess {
  static void*& handle(HttpRequest& r) { return r.handle_; }
  static void finish(HttpRequest& r, std::string error, long status) {
    r.done_ = true;
    r.error_ = std::move(error);
    r.status_ = status;
    // Cleared because cancel() takes a null handle to mean there is nothing to stop.
    r.handle_ = nullptr;
  }
  static std::string& body(HttpRequest& r) { return r.body_; }
};

namespace {

// libcurl is opened on the first request rather than linked: it brings two dozen libraries (TLS,
// Kerberos, LDAP and more) whose loading would otherwise delay every start, though most runs
// never reach the server.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// decltype takes each signature from curl.h without evaluating the name, so no libcurl symbol has
// to be linked.
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_strerror) multi_strerror = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  std::string error;  // why the library could not be used, or ""
};

// The library's functions, loaded once; `error` says why a request cannot be made.
const Curl& curl() {
  static const Curl loaded = [] {
    // Static because the bound pointers are called long after this lambda has returned.
    static SharedLibrary library(kCurlLibrary);
    Curl f;
    library.bind("curl_global_init", f.global_init);
    library.bind("curl_multi_init", f.multi_init);
    library.bind("curl_multi_add_handle", f.multi_add_handle);
    library.bind("curl_multi_remove_handle", f.multi_remove_handle);
    library.bind("curl_multi_perform", f.multi_perform);
    library.bind("curl_multi_info_read", f.multi_info_read);
    library.bind("curl_multi_strerror", f.multi_strerror);
    library.bind("curl_easy_init", f.easy_init);
    library.bind("curl_easy_setopt", f.easy_setopt);
    library.bind("curl_easy_getinfo", f.easy_getinfo);
    library.bind("curl_easy_cleanup", f.easy_cleanup);
    library.bind("curl_easy_strerror", f.easy_strerror);
    if (!library.error().empty()) f.error = concat("the HTTP library ", library.error());
    return f;
  }();
  return loaded;
}

struct Client {
  CURLM* multi = nullptr;  // made with the first request
  // The map shares ownership, so a request whose caller dropped its pointer still has a body for
  // libcurl to write to.
  std::map<CURL*, std::shared_ptr<HttpRequest>> transfers;
  HttpTimeouts timeouts;
  TimerId pollTimer = 0;
};

Client& client() {
  static Client c;
  return c;
}

// The multi handle, made (and the library loaded) on first use; null with `error` set when the
// library cannot be used.
CURLM* multiHandle(Client& c, std::string& error) {
  // Stays null after a failure, so the next request tries again; a library that failed to load
  // keeps its first error, since curl() loads only once.
  if (c.multi != nullptr) return c.multi;
  const Curl& f = curl();
  if (!f.error.empty()) {
    error = f.error;
    return nullptr;
  }
  f.global_init(CURL_GLOBAL_DEFAULT);
  c.multi = f.multi_init();
  if (c.multi == nullptr) error = "the HTTP library could not start";
  return c.multi;
}

// libcurl's write callback, run inside multi_perform, possibly many times per reply. Returning a
// count other than the one received would make libcurl abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void end(Client& c, CURL* easy, const std::string& error, long status) {
  auto it = c.transfers.find(easy);
  if (it == c.transfers.end()) return;
  // Copied before the erase, which may drop the last other reference to the request.
  std::shared_ptr<HttpRequest> request = it->second;
  c.transfers.erase(it);
  // libcurl wants an easy handle taken out of its multi handle before it is cleaned up.
  curl().multi_remove_handle(c.multi, easy);
  curl().easy_cleanup(easy);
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

// Never returns null: a failed start gives a request that is already done, with an error and
// status 0. A null `form` makes a GET; an empty one still makes a POST.
std::shared_ptr<HttpRequest> start(const std::string& url, const std::string* form) {
  Client& c = client();
  auto request = std::make_shared<HttpRequest>();
  std::string error;
  CURLM* multi = multiHandle(c, error);
  if (multi == nullptr) {
    HttpAccess::finish(*request, error, 0);
    return request;
  }
  const Curl& f = curl();
  CURL* easy = f.easy_init();
  if (easy == nullptr) {
    HttpAccess::finish(*request, "the HTTP library could not start a transfer", 0);
    return request;
  }
  f.easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its timeouts, which could disturb the rest of the
  // process.
  f.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  f.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, c.timeouts.connectMs);
  f.easy_setopt(easy, CURLOPT_TIMEOUT_MS, c.timeouts.totalMs);
  f.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  f.easy_setopt(easy, CURLOPT_WRITEDATA, &HttpAccess::body(*request));
  // The copying option is needed because the caller's string is gone before the transfer ends. It
  // reads up to a zero byte, which the encoded form cannot contain, as urlEncode writes that as
  // %00.
  if (form != nullptr) f.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, form->c_str());
  if (CURLMcode added = f.multi_add_handle(multi, easy); added != CURLM_OK) {
    f.easy_cleanup(easy);
    HttpAccess::finish(*request, f.multi_strerror(added), 0);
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
    // Unsigned, so that bytes from 0x80 up give table indexes of 0 to 15: 0xE9 becomes %E9.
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
    // Even an empty name and value add "=", so only the first pair finds the form empty. The pairs
    // ("a b", "1") and ("c", "x&y") give a%20b=1&c=x%26y.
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

// Running transfers keep the limits they were given at their start.
void setTimeouts(HttpTimeouts timeouts) { client().timeouts = timeouts; }
HttpTimeouts timeouts() { return client().timeouts; }

void poll() {
  Client& c = client();
  if (c.transfers.empty()) return;
  const Curl& f = curl();
  int still = 0;
  // A failure here is only logged; transfers that have already finished are still collected below.
  if (CURLMcode code = f.multi_perform(c.multi, &still); code != CURLM_OK) {
    logError("HTTP: the transfers could not be advanced: ", f.multi_strerror(code));
  }
  int left = 0;
  while (CURLMsg* message = f.multi_info_read(c.multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    // Copied out now because the message is no longer valid once end() removes the handle.
    const CURLcode result = message->data.result;
    long status = 0;
    f.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    // A transport error wins over the status, so a reply cut off by the timeout can report status
    // 200 together with an error. Redirects are not followed, so a 302 ends as "HTTP status 302".
    if (result != CURLE_OK) {
      error = f.easy_strerror(result);
    } else if (status < 200 || status > 299) {
      error = concat("HTTP status ", status);
    }
    end(c, easy, error, status);
  }
}

int running() { return static_cast<int>(client().transfers.size()); }

// Each end() erases the entry it is given, so the loop takes the first one afresh every time
// instead of holding an iterator.
void cancelAll() {
  Client& c = client();
  while (!c.transfers.empty()) end(c, c.transfers.begin()->first, "cancelled", 0);
}

}  // namespace Http

}  // namespace platform
