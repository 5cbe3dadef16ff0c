// Load on the save and load pages: many concurrent keep-alive clients against an in-process
// server, next to a bare handler that answers the same envelope without a database. Prints
// requests per second and p50/p99 latency per phase. Run by hand:
//   build/default/bench/server/server_bench [--clients N] [--seconds S] [--threads T] [--database URL]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Envelope.h"
#include "server/Database.h"
#include "server/HttpServer.h"
#include "server/Pages.h"

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

struct Options {
  int clients = 64;
  double seconds = 5;
  int threads = 2;
  std::string database;  // empty: SQLite in a temporary folder
};

// A server running on its own threads until destroyed.
class Running {
 public:
  // Members are initialised in the order they are declared, so the thread that calls http_.run()
  // must stay the last of them. Port 0 lets the system pick a free port, which port() then
  // reports. The database is not owned: it may be null for the bare handler, and otherwise must
  // outlive this object.
  explicit Running(server::Database* database, int threads)
      : pages_({"bench"}, database), http_(pages_, "127.0.0.1", 0, threads), thread_([this] { http_.run(); }) {}
  // The stop has to come first, since the join waits for run() to return. Writes are finished only
  // after that, when the server loop has ended.
  ~Running() {
    http_.stop();
    thread_.join();
    pages_.finishWrites();
  }
  int port() const { return http_.port(); }

 private:
  server::Pages pages_;
  server::HttpServer http_;
  std::thread thread_;
};

// The URL-encoded form body of an enveloped request; made once per client, as the request of one
// client does not change between repeats.
std::string form(const Json& request) { return "data=" + httplib::detail::encode_query_param(platform::sealEnvelope(request.dump())); }

// Returns the opened reply, or an empty string when the connection fails, the status is not 200 or
// the envelope does not open. An empty string holds no result code, so phase() counts all of these
// as failures.
std::string post(httplib::Client& client, const std::string& page, const std::string& body) {
  httplib::Result reply = client.Post(("/orvane2/v1/" + page).c_str(), body, "application/x-www-form-urlencoded");
  if (!reply || reply->status != 200) return "";
  return platform::openEnvelope(reply->body).value_or("");
}

// Seals the request anew on each call, which suits the untimed sign-ins; phase() seals once and
// repeats post().
std::string call(httplib::Client& client, const std::string& page, const Json& request) { return post(client, page, form(request)); }

struct Account {
  std::string id;
  std::string secret;
};

// A record of about the size the game saves.
std::string record(int client) {
  std::string out = "{\"CLIENT\":" + std::to_string(client) + ",\"STAGES\":\"";
  // As 7 and 26 share no factor, the text runs through all 26 letters before it repeats. Client 1
  // starts with b, i, p.
  for (int i = 0; i < 1500; ++i) out += static_cast<char>('a' + (i * 7 + client) % 26);
  return out + "\"}";
}

// Runs `request` on every client for the set time and prints the phase's figures.
void phase(const char* name, int port, const Options& options, const std::vector<Account>& accounts,
           const std::function<Json(int, const Account&)>& request, const char* page) {
  std::atomic<bool> stop{false};
  std::atomic<long> failures{0};
  // One list per client, sized before any thread starts, lets each thread append to its own
  // without a lock.
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(options.clients));
  std::vector<std::thread> threads;
  const auto started = Clock::now();
  for (int c = 0; c < options.clients; ++c) {
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      const Account& account = accounts[static_cast<std::size_t>(c)];
      // The request is built on the client's own thread and before its loop, so `request` must
      // bear being called from several threads at once, and the cost of sealing it stays out of
      // the latencies.
      const std::string body = form(request(c, account));
      std::vector<double>& mine = latencies[static_cast<std::size_t>(c)];
      // The flag is read only between requests, so a request under way when time runs out is still
      // finished and counted.
      while (!stop) {
        const auto t0 = Clock::now();
        const std::string reply = post(client, page, body);
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        // The match is on the exact text, so the reply must be JSON without a space after the
        // colon. A failed request still adds its latency and counts towards the requests per
        // second.
        if (reply.find("\"RESULT\":0") == std::string::npos) ++failures;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
  stop = true;
  // Only after the joins may the latency lists be read here, as the threads append to them until
  // they end.
  for (std::thread& t : threads) t.join();
  // Measured after the joins rather than taken from options.seconds, because the last requests run
  // past the set time and are in the count.
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  // Picks from the sorted list by rank: with 250 samples, p50 is all[125] and p99 is all[247],
  // from 247.5 cut down. The cap keeps the index inside the list, and an empty list gives 0.
  auto at = [&all](double q) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(q * all.size()))]; };
  std::printf("%-22s %10.0f req/s   p50 %7.2f ms   p99 %7.2f ms   %ld failed\n", name, static_cast<double>(all.size()) / elapsed,
              at(0.50), at(0.99), failures.load());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Arguments are read in pairs of flag and value, hence the step of two.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--clients") {
      options.clients = std::max(1, std::stoi(value));
    } else if (flag == "--seconds") {
      options.seconds = std::stod(value);
    } else if (flag == "--threads") {
      options.threads = std::max(1, std::stoi(value));
    } else if (flag == "--database") {
      options.database = value;
    } else {
      std::cerr << "unknown option " << flag << '\n';
      return 2;
    }
  }
  // The process id in the name keeps runs that overlap from sharing a folder.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tintaro-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string url = options.database.empty() ? "sqlite:" + (folder / "bench.db").string() : options.database;
  std::printf("%d clients, %d server threads, %.0f s per phase, %s\n", options.clients, options.threads, options.seconds, url.c_str());

  auto saveRequest = [](int c, const Account& a) { return Json{{"USERID", a.id}, {"SAVEDATA", record(c)}, {"SECRET", a.secret}}; };
  auto loadRequest = [](int, const Account& a) { return Json{{"USERID", a.id}, {"SECRET", a.secret}}; };
  {
    // No sign-in is made for this phase: every client shares one made-up account, and the server
    // gets no database.
    std::vector<Account> fake(static_cast<std::size_t>(options.clients), Account{"u0", "s0"});
    Running bare(nullptr, options.threads);
    phase("bare handler (save)", bare.port(), options, fake, saveRequest, "usersave.php");
  }
  {
    // Declared before the server so that it is destroyed after it, once the pages have finished
    // their writes.
    std::unique_ptr<server::Database> database = server::openDatabase(url);
    Running real(database.get(), options.threads);
    httplib::Client setup("127.0.0.1", real.port());
    std::vector<Account> accounts;
    for (int c = 0; c < options.clients; ++c) {
      // Each client signs in for an account of its own, so the clients save to separate users.
      Json reply = Json::parse(call(setup, "signin.php", Json::object()));
      accounts.push_back({reply["USERID"], reply["SECRET"]});
    }
    phase("usersave.php (durable)", real.port(), options, accounts, saveRequest, "usersave.php");
    // Runs after the save phase on the same accounts, so that there are saved records to load.
    phase("userload.php", real.port(), options, accounts, loadRequest, "userload.php");
  }
  // The block above has ended by now, so the server is stopped and the database object released
  // before its folder is deleted.
  std::filesystem::remove_all(folder);
  return 0;
}
