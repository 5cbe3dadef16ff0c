// Runs the real tintaro-server as a child process on a free port, a throwaway PostgreSQL cluster
// for it, and a client that speaks the envelope.
#pragma once

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Envelope.h"
#include "support/TempDir.h"

namespace server_test {

using Json = nlohmann::ordered_json;

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// One server process; its log goes to a file in `folder`.
class ServerProcess {
 public:
  ServerProcess(std::string folder, std::vector<std::string> args) : folder_(std::move(folder)), args_(std::move(args)) {
    // A server closing a connection mid-request must fail the send, not end the test.
    signal(SIGPIPE, SIG_IGN);
    start();
  }
  ~ServerProcess() { kill(SIGKILL); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the server (again) and waits until it listens; throws with its log when it does not.
  void start() {
    log_ = folder_ + "/server-" + std::to_string(++starts_) + ".log";
    // Everything the child needs is made before fork: other threads of the test may hold the
    // allocator's lock, so the child only opens, redirects and execs.
    std::string binary = TINTARO_SERVER_BIN;
    std::vector<char*> argv{binary.data()};
    for (std::string& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // The server dies with the test, and keeps no copy of the test's output pipe.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) {
        dup2(fd, STDERR_FILENO);
        dup2(fd, STDOUT_FILENO);
      }
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    const std::regex listening(R"(listening on http://[^:]+:(\d+)/)");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      std::smatch match;
      const std::string text = readFile(log_);
      if (std::regex_search(text, match, listening)) {
        port_ = std::stoi(match[1]);
        return;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        throw std::runtime_error("tintaro-server exited at start-up: " + text);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("tintaro-server did not start listening: " + readFile(log_));
  }

  // Sends `signal` and waits for the process to end; returns its wait status.
  int kill(int signal) {
    if (pid_ <= 0) return 0;
    ::kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  int port() const { return port_; }
  std::string log() const { return readFile(log_); }
  // Still running (not crashed).
  bool alive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

  // The previous port is asked for again on restart, so clients keep their address.
  void restartOnSamePort() {
    for (std::string& a : args_) {
      if (a.rfind("--port=", 0) == 0) a = "--port=" + std::to_string(port_);
    }
    start();
  }

 private:
  std::string folder_;
  std::vector<std::string> args_;
  std::string log_;
  int starts_ = 0;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A throwaway PostgreSQL cluster in a temporary folder, reachable only through its Unix socket
// there, so parallel tests never meet on a port.
class PostgresCluster {
 public:
  static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

  // Nothing, with `why` set, when PostgreSQL is not installed.
  static std::unique_ptr<PostgresCluster> start(std::string& why) {
    if (!std::filesystem::exists(std::string(kBin) + "/initdb")) {
      why = std::string("PostgreSQL is not installed (no ") + kBin + "/initdb; scripts/setup.sh installs it)";
      return nullptr;
    }
    return std::unique_ptr<PostgresCluster>(new PostgresCluster());
  }
  ~PostgresCluster() { runAsOwner("pg_ctl -D " + data() + " -m immediate stop > /dev/null 2>&1"); }

  std::string url() const { return "postgresql:///postgres?host=" + dir_.str() + "&user=tintaro"; }

 private:
  PostgresCluster() : dir_("tintaro-pg") {
    // PostgreSQL refuses to run as root: the cluster then belongs to "nobody".
    if (geteuid() == 0) {
      prefix_ = "runuser -u nobody -- ";
      if (std::system(("chown nobody " + dir_.str()).c_str()) != 0) throw std::runtime_error("cannot chown " + dir_.str());
    }
    runAsOwner("initdb --no-sync -A trust -U tintaro -D " + data() + " > " + dir_.str() + "/initdb.log 2>&1");
    runAsOwner("pg_ctl -D " + data() + " -w -l " + dir_.str() + "/pg.log -o \"-c listen_addresses='' -k " + dir_.str() +
               "\" start > /dev/null");
  }
  std::string data() const { return dir_.str() + "/data"; }
  void runAsOwner(const std::string& command) const {
    const std::string line = prefix_ + std::string(kBin) + "/" + command;
    if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + line + "\n" + readFile(dir_.path() / "pg.log"));
  }

  testing_support::TempDir dir_;
  std::string prefix_;
};

// A client of the envelope pages. Transport failures and damaged replies throw.
class Client {
 public:
  explicit Client(int port) : http_("127.0.0.1", port) {
    http_.set_connection_timeout(std::chrono::seconds(5));
    http_.set_read_timeout(std::chrono::seconds(20));
    http_.set_keep_alive(true);
    // Headers and body go out as two writes; without this each request waits for a delayed ACK.
    http_.set_tcp_nodelay(true);
  }

  // The raw reply of a POST with the given form field value.
  httplib::Result postRaw(const std::string& page, const std::string& field) {
    return http_.Post((std::string("/orvane2/v1/") + page).c_str(), httplib::Params{{"data", field}});
  }
  // The reply JSON text of an enveloped request.
  std::string callText(const std::string& page, const std::string& json) {
    httplib::Result reply = postRaw(page, platform::sealEnvelope(json));
    if (!reply) throw std::runtime_error(page + ": transport error " + httplib::to_string(reply.error()));
    if (reply->status != 200) throw std::runtime_error(page + ": HTTP " + std::to_string(reply->status));
    std::optional<std::string> opened = platform::openEnvelope(reply->body);
    if (!opened) throw std::runtime_error(page + ": damaged reply envelope: " + reply->body);
    return *opened;
  }
  Json call(const std::string& page, const Json& request) { return Json::parse(callText(page, request.dump())); }

  httplib::Client& http() { return http_; }

 private:
  httplib::Client http_;
};

// A signed-in account.
struct Account {
  std::string id;
  std::string name;
  std::string secret;
};

inline Account signIn(Client& client, const std::string& name) {
  Json reply = client.call("signin.php", name.empty() ? Json::object() : Json{{"NAME", name}});
  if (reply.value("RESULT", -1) != 0) throw std::runtime_error("sign-in failed: " + reply.dump());
  return {reply["USERID"], reply["NAME"], reply["SECRET"]};
}

}  // namespace server_test
