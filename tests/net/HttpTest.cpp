// The HTTP kit against a local server: form encoding, gets, error statuses, a closed port, the
// total timeout, and frames that go on while a reply is outstanding.
#include "platform/net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/engine/Engine.h"
#include "support/TestHttpServer.h"

namespace {

using platform::HttpRequest;
using testing_support::TestHttpServer;

// Exercises the HTTP kit end to end against a server run by the test itself. Each test registers
// its handlers, starts the server, creates requests and then steps engine frames until they report
// done, so sending, waiting and finishing all happen while the game loop turns. The request list,
// the timeouts and the engine are process-wide, so the fixture resets them around each test.
// Handlers run on the server's own threads, and the tests that hold a reply back use a future to
// reach them.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Engine::reset(); }
  void TearDown() override {
    // A test that stops early at an ASSERT can leave a request outstanding; it is ended here so
    // that it does not count in the next test's running().
    platform::Http::cancelAll();
    // Undoes the short timeouts of the silent-server test, which would otherwise make later
    // requests fail early.
    platform::Http::setTimeouts({});
    platform::Engine::reset();
  }

  // Runs frames until the request is done or `seconds` of real time have passed; the frames run.
  static int framesUntilDone(const HttpRequest& request, double seconds = 10.0) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    // Reaching the limit is not reported as a failure: the loop simply ends, so callers check
    // isDone() or the result themselves.
    while (!request.isDone() && std::chrono::steady_clock::now() < limit) {
      platform::Engine::step(platform::Time::kFixedDeltaTime);
      ++frames;
      // Gives the network side time to work. Game time advances by a full fixed step per pass
      // whatever the real time, which is why the limit is measured on the clock and not in frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
  }
};

// The test server reads forms up to 8 KB; saved games of 200 KB go through the real server's tests.
TEST_F(HttpTest, FormPostsArriveDecodedAndRepliesComeBackWhole) {
  TestHttpServer local;
  // Both fields come back joined by '#', so a value that spilled into its neighbour or was cut
  // short shows up in a single comparison.
  local.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(testing_support::formValue(req.body, "data") + "#" + testing_support::formValue(req.body, "other"),
                    "text/plain");
  });
  local.start();
  // The values cover what form encoding can break: an empty field, '+', '=', '&', a space and '%',
  // multi-byte text, and a long value of 2000 letters plus one three-byte syllable, 2003 bytes in
  // all.
  const std::string values[] = {"", "plain", "d41d8cd98f00b204e9800998ecf8427e|", "a+b=c&d e%", "한글 저장 ✓",
                                std::string(2000, 'x') + "한"};
  for (const std::string& value : values) {
    auto request = HttpRequest::postForm(local.url("/echo"), {{"data", value}, {"other", "2"}});
    framesUntilDone(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "") << value.size();
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), value + "#2") << value.size();
  }
}

TEST_F(HttpTest, GetsCarryTheirQuery) {
  TestHttpServer local;
  local.server().Get("/page", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("q=" + req.get_param_value("q"), "text/plain");
  });
  local.start();
  // Only the value is encoded, since "?q=" has to stay readable as the query's structure; the
  // space, the bar and the Korean letter cannot stand raw in an address.
  auto request = HttpRequest::get(local.url("/page?q=") + platform::urlEncode("a b|한"));
  framesUntilDone(*request);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), "q=a b|한");
}

TEST_F(HttpTest, ErrorStatusesAndDeadServersEndAsErrors) {
  TestHttpServer local;
  local.server().Post("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oops", "text/plain");
  });
  local.start();
  auto broken = HttpRequest::postForm(local.url("/broken"), {{"data", "x"}});
  // No handler is registered for this path, so the server library answers 404 by itself.
  auto missing = HttpRequest::postForm(local.url("/nowhere"), {{"data", "x"}});
  // Nothing listens on this port, so the request ends without any HTTP reply and its status stays
  // 0.
  auto closed = HttpRequest::postForm("http://127.0.0.1:" + std::to_string(testing_support::closedPort()) + "/", {});
  for (auto* request : {broken.get(), missing.get(), closed.get()}) framesUntilDone(*request);

  EXPECT_EQ(broken->error(), "HTTP status 500");
  // The body of an error reply stays readable next to the error text.
  EXPECT_EQ(broken->text(), "oops");
  EXPECT_EQ(missing->error(), "HTTP status 404");
  EXPECT_TRUE(closed->isDone());
  EXPECT_NE(closed->error(), "");
  EXPECT_EQ(closed->status(), 0);
  EXPECT_EQ(platform::Http::running(), 0);
}

TEST_F(HttpTest, FramesGoOnWhileAReplyIsOutstandingAndASilentServerTimesOut) {
  std::promise<void> release;
  // The server library stores handlers as copyable functions, and a plain future can only be
  // moved; a shared one can be captured by copy.
  std::shared_future<void> released = release.get_future().share();
  TestHttpServer local;
  local.server().Post("/held", [released](const httplib::Request&, httplib::Response& res) {
    // The wait is bounded because the promise is declared before the server and so outlives it:
    // after an early exit from the test nothing would release this handler.
    released.wait_for(std::chrono::seconds(10));
    res.set_content("late", "text/plain");
  });
  local.start();

  auto held = HttpRequest::postForm(local.url("/held"), {{"data", "x"}});
  // Thirty frames pass while the server holds its reply: no frame waits for it.
  for (int frame = 0; frame < 30; ++frame) {
    platform::Engine::step(platform::Time::kFixedDeltaTime);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(held->isDone());
  release.set_value();
  framesUntilDone(*held);
  EXPECT_EQ(held->error(), "");
  EXPECT_EQ(held->text(), "late");

  // With a short total timeout a server that never answers ends as an error, not a wait.
  std::promise<void> never;
  std::shared_future<void> hold = never.get_future().share();
  // Sets no reply and holds for up to 3 seconds, well past the short timeout set below, so the
  // request has to end by the timeout and not by an empty answer.
  local.server().Post("/silent", [hold](const httplib::Request&, httplib::Response&) {
    hold.wait_for(std::chrono::seconds(3));
  });
  platform::Http::setTimeouts({1000, 300});
  auto silent = HttpRequest::postForm(local.url("/silent"), {{"data", "x"}});
  framesUntilDone(*silent, 5.0);
  ASSERT_TRUE(silent->isDone());
  // Leaving out the first letter accepts both "Timeout" and "timeout".
  EXPECT_NE(silent->error().find("imeout"), std::string::npos) << silent->error();
  // Lets the handler return now, so the server need not wait out the rest of its 3 seconds when it
  // is destroyed.
  never.set_value();
}

TEST_F(HttpTest, ACancelledRequestIsDoneWithItsReason) {
  TestHttpServer local;
  local.server().Post("/slow", [](const httplib::Request&, httplib::Response& res) {
    // Long enough that the reply cannot have arrived when cancel() is called straight after
    // sending.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    res.set_content("late", "text/plain");
  });
  local.start();
  auto request = HttpRequest::postForm(local.url("/slow"), {});
  // No frame is stepped between this and the checks: cancelling finishes the request and takes it
  // off the running count at once.
  request->cancel();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), "cancelled");
  EXPECT_EQ(platform::Http::running(), 0);
}

}  // namespace
