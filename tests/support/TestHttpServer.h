// A local HTTP server for tests, on a free loopback port, serving from its own thread. Tests add
// handlers before start(); the server stops when the object goes.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

class TestHttpServer {
 public:
  // One request per connection, so stopping never waits for an idle keep-alive connection.
  TestHttpServer() {
    server_.set_keep_alive_max_count(1);
  }
  ~TestHttpServer() { stop(); }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  httplib::Server& server() { return server_; }

  void start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test HTTP server found no free port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  int port() const { return port_; }
  std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// One field of an URL-encoded form body ("" when missing), read here so the test checks the
// client's encoding against a decoder of its own.
inline std::string formValue(const std::string& body, const std::string& name) {
  std::size_t from = 0;
  while (from <= body.size()) {
    std::size_t amp = body.find('&', from);
    if (amp == std::string::npos) amp = body.size();
    const std::string pair = body.substr(from, amp - from);
    from = amp + 1;
    const std::size_t eq = pair.find('=');
    if (pair.substr(0, eq) != name) continue;
    std::string value;
    for (std::size_t i = eq == std::string::npos ? pair.size() : eq + 1; i < pair.size(); ++i) {
      if (pair[i] == '+') {
        value.push_back(' ');
      } else if (pair[i] == '%' && i + 2 < pair.size()) {
        value.push_back(static_cast<char>(std::stoi(pair.substr(i + 1, 2), nullptr, 16)));
        i += 2;
      } else {
        value.push_back(pair[i]);
      }
    }
    return value;
  }
  return "";
}

// A loopback port that nothing listens on: bound once to learn a free number, then released.
inline int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no free loopback port for the closed-port test");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace testing_support
