// HTTP requests the game polls instead of waiting for: a form post or a get starts at once and
// reports done, error and body on a later frame. Transfers advance in the engine's timer pass,
// once per frame, on the main thread; no call here ever waits for the network.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// Milliseconds. A server that does not accept the connection in time, or a transfer that has not
// finished in time, ends as a transport error.
struct HttpTimeouts {
  long connectMs = 4000;
  long totalMs = 15000;
};

class HttpRequest {
 public:
  // Posts `fields` URL-encoded (application/x-www-form-urlencoded) to `url`.
  static std::shared_ptr<HttpRequest> postForm(const std::string& url, const HttpFields& fields);
  static std::shared_ptr<HttpRequest> get(const std::string& url);

  // The transfer has ended, well or not.
  bool isDone() const { return done_; }
  // Why it failed ("" when it did not): no connection, a timeout, a status outside 200-299.
  const std::string& error() const { return error_; }
  // The reply body (also kept for an error status).
  const std::string& text() const { return body_; }
  // The HTTP status, 0 when no reply came.
  long status() const { return status_; }

  // Stops the transfer; it then counts as done with the error "cancelled".
  void cancel();

  HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

 private:
  friend struct HttpAccess;
  bool done_ = false;
  std::string error_;
  std::string body_;
  long status_ = 0;
  void* handle_ = nullptr;  // the transfer while it runs
};

namespace Http {

// Timeouts of requests started from now on.
void setTimeouts(HttpTimeouts timeouts);
HttpTimeouts timeouts();
// Advances every running transfer without waiting. The engine's timer pass calls it each frame
// while transfers run; tests without frames may call it themselves.
void poll();
// Transfers still running.
int running();
// Cancels every running transfer (tests, shutdown).
void cancelAll();

}  // namespace Http

// Percent-encodes `text` the way a form post does (space as %20, unreserved characters kept).
std::string urlEncode(const std::string& text);

}  // namespace platform
