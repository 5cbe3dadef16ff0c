// A stand-in game server for the client tests, on a free loopback port: it opens each request's
// envelope (or takes a bare get), notes what came, and answers with whatever reply the test sets for the page (sealed,
// or raw bytes for a damaged answer).
#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/base/Envelope.h"
#include "support/TestHttpServer.h"

namespace online_test {

class GameServerFake {
 public:
  using Json = nlohmann::ordered_json;

  GameServerFake() {
    local_.server().Post(R"(/orvane2/v1/(\w+\.php))", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string page = req.matches[1];
      const std::string field = testing_support::formValue(req.body, "data");
      std::lock_guard<std::mutex> lock(mutex_);
      fields_.push_back(field);
      std::optional<std::string> json = platform::openEnvelope(field);
      requests_.push_back({page, json ? Json::parse(*json, nullptr, false) : Json()});
      auto raw = raw_.find(page);
      const Json& asked = requests_.back().json;
      if (keepRecords_ && replies_.count(page) == 0 && asked.is_object() && asked.contains("USERID") &&
          (page == "usersave.php" || page == "userload.php")) {
        // A small record store, as the real server keeps one record per player.
        const std::string id = asked["USERID"];
        if (page == "usersave.php") records_[id] = asked.value("SAVEDATA", "");
        Json answer{{"RESULT", page == "usersave.php" || records_.count(id) != 0 ? 0 : 4}};
        if (page == "userload.php" && records_.count(id) != 0) answer["SAVEDATA"] = records_[id];
        res.set_content(platform::sealEnvelope(answer.dump()), "text/plain");
      } else if (raw != raw_.end()) {
        res.set_content(raw->second, "text/plain");
      } else {
        std::string reply = replies_.count(page) != 0 ? replies_[page] : R"({"RESULT":0})";
        // "$TOKEN" stands for the request's own token, as a real server echoes it.
        const Json& sent = requests_.back().json;
        if (std::size_t at = reply.find("$TOKEN"); at != std::string::npos && sent.is_object() && sent.contains("TOKEN")) {
          reply.replace(at, 6, sent["TOKEN"].get<std::string>());
        }
        res.set_content(platform::sealEnvelope(reply), "text/plain");
      }
    });
    // The bare get form: noted by its address, answered with the page's raw bytes as they are.
    local_.server().Get(R"(/orvane2/v1/(\w+\.php))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      gets_.push_back(req.target);
      auto raw = raw_.find(req.matches[1]);
      res.set_content(raw != raw_.end() ? raw->second : "", "text/plain");
    });
    local_.start();
  }

  std::string baseUrl() const { return local_.url("/orvane2/v1/"); }

  // The JSON text the page answers (sealed in the envelope); "$TOKEN" is the request's token.
  void reply(const std::string& page, const std::string& json) {
    std::lock_guard<std::mutex> lock(mutex_);
    raw_.erase(page);
    replies_[page] = json;
  }
  // From now on "usersave.php" keeps each player's record and "userload.php" returns it, unless a
  // reply is set for the page.
  void keepRecords() {
    std::lock_guard<std::mutex> lock(mutex_);
    keepRecords_ = true;
  }
  std::string record(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_.count(id) != 0 ? records_[id] : "";
  }
  // Bytes the page answers as they are (no envelope).
  void replyRaw(const std::string& page, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    raw_[page] = body;
  }

  struct Request {
    std::string page;
    Json json;  // null when the envelope did not open
  };
  std::vector<Request> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // The address (path and query) of each bare get.
  std::vector<std::string> gets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return gets_;
  }
  // The form field "data" of each request exactly as it came.
  std::vector<std::string> fields() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fields_;
  }

 private:
  testing_support::TestHttpServer local_;
  std::mutex mutex_;
  std::map<std::string, std::string> replies_;
  std::map<std::string, std::string> raw_;
  std::vector<Request> requests_;
  std::vector<std::string> fields_;
  std::vector<std::string> gets_;
  bool keepRecords_ = false;
  std::map<std::string, std::string> records_;
};

}  // namespace online_test
