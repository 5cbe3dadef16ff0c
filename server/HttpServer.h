// The HTTP side of the server: asynchronous connections on a few threads, each request handed to
// the pages, so a thread is never held while a write waits for its disk sync.
#pragma once

#include <memory>
#include <string>

#include "server/Pages.h"

namespace server {

class HttpServer {
 public:
  // Binds and listens at once; throws std::runtime_error naming the address when it cannot
  // (in use, not an address of this machine, no permission). Port 0 takes any free port.
  HttpServer(Pages& pages, const std::string& address, unsigned short port, int threads);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  unsigned short port() const;
  // Serves until stop() or SIGINT/SIGTERM.
  void run();
  // Stops accepting and serving; safe from any thread.
  void stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace server
