// Connections and requests with Boost.Beast over Asio.
#include "server/HttpServer.h"

// Boost 1.74 Asio uses std::exchange without including <utility> under C++20.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/base/Log.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Bodies past the pages' limit still get their envelope answer; only past this much is the
// connection cut with 413, so a client cannot make the server hold an unbounded body.
constexpr std::uint64_t kTransportBodyLimit = 8 * kMaxBodyBytes;
// Set anew before each read and each write, so it limits a single operation, not the whole life of
// a connection.
constexpr auto kIdleTimeout = std::chrono::seconds(30);

// One connection, running a loop of read(), onRead(), reply(), onWrite() and back to read() while
// the client keeps the connection alive. One operation is outstanding at a time, which is why a
// single parser, buffer and response can be reused. Nobody else owns a session: the shared_ptr in
// the pending handler keeps it alive, and when no handler holds one any more, the session and its
// socket are destroyed.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Pages& pages) : stream_(std::move(socket)), pages_(pages) {}

  void start() { read(); }

 private:
  void read() {
    // A Beast parser handles one message, so each request needs a fresh one. The buffer stays, as
    // it may already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(kTransportBodyLimit);
    stream_.expires_after(kIdleTimeout);
    http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::onRead, shared_from_this()));
  }

  void onRead(beast::error_code error, std::size_t) {
    // These errors mean that the peer has gone, the wait ran out or the operation was cancelled,
    // so there is nobody to answer.
    if (error == http::error::end_of_stream || error == asio::error::eof || error == beast::error::timeout ||
        error == asio::error::connection_reset || error == asio::error::operation_aborted) {
      return close();
    }
    // After a parse failure the position in the stream is unknown, so both error replies end the
    // connection.
    if (error == http::error::body_limit) return reply({413, "request body too large\n"}, false);
    if (error) return reply({400, "bad request\n"}, false);

    http::request<http::string_body>& request = parser_->get();
    // Kept in a member because the reply is written later, after this handler has returned.
    keepAlive_ = request.keep_alive();
    PageRequest page{std::string(request.method_string()), std::string(request.target()), std::move(request.body())};
    // The reply may come from the writer thread; it is written on this connection's own thread.
    pages_.handle(page, [self = shared_from_this()](PageReply answer) {
      asio::post(self->stream_.get_executor(), [self, answer = std::move(answer)]() mutable {
        self->reply(std::move(answer), self->keepAlive_);
      });
    });
  }

  void reply(PageReply answer, bool keepAlive) {
    response_ = {};
    response_.result(static_cast<http::status>(answer.status));
    response_.set(http::field::server, "tintaro-server");
    response_.set(http::field::content_type, answer.contentType);
    response_.keep_alive(keepAlive);
    response_.body() = std::move(answer.body);
    // Sets Content-Length from the body, so it has to come after the body is assigned.
    response_.prepare_payload();
    stream_.expires_after(kIdleTimeout);
    http::async_write(stream_, response_, beast::bind_front_handler(&Session::onWrite, shared_from_this(), keepAlive));
  }

  void onWrite(bool keepAlive, beast::error_code error, std::size_t) {
    if (error || !keepAlive) return close();
    read();
  }

  void close() {
    beast::error_code ignored;
    // Shuts down the sending side only, so the client sees the end of the stream after the last
    // reply. The descriptor is released with the session.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  beast::tcp_stream stream_;
  Pages& pages_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  bool keepAlive_ = true;
};

}  // namespace

// The acceptor and the signal set are built on io, so io must stay declared before them: members
// are constructed in this order and destroyed in reverse.
struct HttpServer::State {
  Pages& pages;
  int threads;
  asio::io_context io;
  tcp::acceptor acceptor;
  asio::signal_set signals;

  State(Pages& p, int n) : pages(p), threads(n), io(n), acceptor(io), signals(io, SIGINT, SIGTERM) {}

  void accept() {
    // Every accepted socket gets its own strand, so the handlers of one session do not overlap
    // even when several threads run io.
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted) return;
      if (!error) {
        socket.set_option(tcp::no_delay(true));
        std::make_shared<Session>(std::move(socket), pages)->start();
      }
      // An accept waits for one connection, so it is armed again after a success and after any
      // error but cancellation.
      accept();
    });
  }
};

// Each step runs only if the one before succeeded, so error still holds the first failure when it
// is reported. The address must be numeric: "localhost" is refused by make_address.
HttpServer::HttpServer(Pages& pages, const std::string& address, unsigned short port, int threads)
    : state_(std::make_unique<State>(pages, threads)) {
  const std::string where = address + ":" + std::to_string(port);
  beast::error_code error;
  const asio::ip::address ip = asio::ip::make_address(address, error);
  if (error) throw std::runtime_error("cannot listen on " + where + ": '" + address + "' is not an IP address");
  const tcp::endpoint endpoint(ip, port);
  tcp::acceptor& acceptor = state_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  // Must precede bind: it lets a restarted server take the port while old connections linger in
  // TIME_WAIT.
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) throw std::runtime_error("cannot listen on " + where + ": " + error.message());
}

HttpServer::~HttpServer() = default;

// Asks the socket rather than repeating the constructor's argument, so after a request for port 0
// it gives the port the system picked.
unsigned short HttpServer::port() const { return state_->acceptor.local_endpoint().port(); }

void HttpServer::run() {
  State& s = *state_;
  // The handler runs as ordinary code on an io thread, not in signal context, so it may log and
  // take locks.
  s.signals.async_wait([this](beast::error_code error, int signal) {
    if (error) return;
    platform::logInfo("signal ", signal, ": stopping");
    stop();
  });
  s.accept();
  std::vector<std::thread> extra;
  // Starts at 1 because the calling thread serves too: with threads = 4, three are added here.
  for (int i = 1; i < s.threads; ++i) extra.emplace_back([&s] { s.io.run(); });
  s.io.run();
  for (std::thread& t : extra) t.join();
}

// Makes the io.run() calls return without waiting for open connections, after which run() joins
// its threads. Replies still being sent are dropped.
void HttpServer::stop() { state_->io.stop(); }

}  // namespace server
