// Web GET requests against a loopback server: outcomes, errors and time-outs, all delivered on
// the main thread through its queue. Waits are bounded polls of the queue, since a real worker
// thread and socket are what is under test.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/web/WebClient.h"
#include "tests/engine/web/LoopbackServer.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Runs a WebClient against a real loopback socket and checks what the returned WebRequest handle
// reports. A Get starts the transfer, a worker posts its outcome to the MainThreadQueue, and the
// handle changes when the test's own thread drains that queue. Tests therefore poll with a
// deadline instead of blocking on the request. Two later tests build their own server, queue and
// client, because they need the client destroyed midway or the server on TLS.
class WebClientTest : public ::testing::Test {
 protected:
  // Drains the queue as the world would each frame, until `done` holds or `limit` passes.
  bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    // The steady clock keeps the deadline right even if the system time is changed during a run.
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      queue.Drain();
      // Checked after the drain, so an outcome delivered in this very pass already counts.
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  bool Finish(const WebRequest& request) {
    return DrainUntil([&] { return request.IsDone(); });
  }

  // Order matters: the client is built from the queue, and since members are destroyed in reverse,
  // it goes first, while the queue and the server still exist.
  testing::LoopbackServer server;
  MainThreadQueue queue;
  WebClient client{queue};
};

TEST_F(WebClientTest, SuccessDeliversStatusAndBody) {
  WebRequest request = client.Get(server.Url("/ok"));
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.Result(), WebResult::Success);
  EXPECT_EQ(request.ResponseCode(), 200);
  EXPECT_EQ(request.Text(), "hello");
  EXPECT_EQ(request.Error(), "");
}

TEST_F(WebClientTest, OutcomeAppearsOnlyWhenTheMainThreadDrainsTheQueue) {
  WebRequest request = client.Get(server.Url("/ok"));
  auto end = std::chrono::steady_clock::now() + 5s;
  // Watches Empty() instead of calling DrainUntil, because a drain would deliver the very outcome
  // this test wants to catch still waiting.
  while (queue.Empty() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_FALSE(queue.Empty()) << "the worker posted the outcome";
  EXPECT_FALSE(request.IsDone()) << "nothing changes behind the main thread's back";
  queue.Drain();
  EXPECT_TRUE(request.IsDone());
}

// The path is both the page requested and the source of the readable case name.
struct StatusCase {
  const char* path;
  long code;
  const char* error;
};

class WebStatusTest : public WebClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(WebStatusTest, ErrorStatusIsAProtocolErrorWithTheStatusLine) {
  WebRequest request = client.Get(server.Url(GetParam().path));
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.Result(), WebResult::ProtocolError);
  EXPECT_EQ(request.ResponseCode(), GetParam().code);
  EXPECT_EQ(request.Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, WebStatusTest,
    ::testing::Values(StatusCase{"/missing", 404, "HTTP/1.1 404 Not Found"},
                      StatusCase{"/broken", 503, "HTTP/1.1 503 Service Unavailable"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.path); });

TEST_F(WebClientTest, RedirectIsFollowed) {
  WebRequest request = client.Get(server.Url("/redirect"));
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.Result(), WebResult::Success);
  EXPECT_EQ(request.Text(), "hello");
}

TEST_F(WebClientTest, ClosedPortIsAConnectionError) {
  int port = testing::ClosedPort();
  WebRequest request = client.Get("http://127.0.0.1:" + std::to_string(port) + "/");
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request.Result(), WebResult::ConnectionError);
  EXPECT_EQ(request.ResponseCode(), 0);
  // The first letter is left out so that both "Connect" and "connect" match.
  EXPECT_NE(request.Error().find("onnect"), std::string::npos) << request.Error();
}

TEST_F(WebClientTest, SlowServerTimesOutWithoutWaitingForTheAnswer) {
  auto started = std::chrono::steady_clock::now();
  WebRequest request = client.Get(server.Url("/slow"), 200ms);
  ASSERT_TRUE(Finish(request));
  // The page is never released here, so only the 200 ms limit can end the request. The 4 s bound
  // leaves room for a busy machine, yet stays below the 5 s polling limit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
  EXPECT_EQ(request.Result(), WebResult::ConnectionError);
  EXPECT_NE(request.Error().find("timed out"), std::string::npos) << request.Error();
  // Shows that the request reached the handler, so the time ran out waiting for the answer and not
  // while connecting.
  EXPECT_EQ(server.slowRequestsSeen(), 1);
}

TEST_F(WebClientTest, DefaultTimeOutIsTenSeconds) {
  EXPECT_EQ(client.Settings().timeout, 10s);
}

TEST_F(WebClientTest, OnlyHttpAndHttpsAreFetchedEvenThroughARedirect) {
  for (const std::string& url : {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/"),
                                 server.Url("/to-file")}) {
    WebRequest request = client.Get(url);
    ASSERT_TRUE(Finish(request)) << url;
    EXPECT_NE(request.Result(), WebResult::Success) << url;
    // Lines of the passwd file start with the account name and a colon, so this text in the body
    // would mean the local file had been read.
    EXPECT_EQ(request.Text().find("root:"), std::string::npos) << url;
    EXPECT_FALSE(request.Error().empty()) << url;
  }
}

TEST_F(WebClientTest, OversizedResponseIsRefused) {
  MainThreadQueue q;
  // The size limit is given at construction, so this needs its own client. It also has its own
  // queue, which DrainUntil does not drain, hence the loop written out below.
  WebClient small(q, WebSettings{.maxResponseBytes = 1000});
  WebRequest request = small.Get(server.Url("/big"));
  auto end = std::chrono::steady_clock::now() + 5s;
  while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
    q.Drain();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(request.Result(), WebResult::ConnectionError);
  EXPECT_NE(request.Error().find("larger than 1000 bytes"), std::string::npos) << request.Error();
}

TEST_F(WebClientTest, AbortReadsAsDoneAndALateOutcomeChangesNothing) {
  WebRequest request = client.Get(server.Url("/slow"));
  // Without this wait the abort could come before the request had reached the server, and no
  // transfer would be in flight.
  ASSERT_TRUE(DrainUntil([&] { return server.slowRequestsSeen() == 1; }));
  request.Abort();
  EXPECT_TRUE(request.IsDone());
  EXPECT_EQ(request.Result(), WebResult::Aborted);
  server.Release();
  // The second request keeps the queue draining for a while after the release, which gives the
  // aborted transfer's late outcome a chance to arrive.
  WebRequest next = client.Get(server.Url("/ok"));
  ASSERT_TRUE(Finish(next));
  EXPECT_EQ(request.Result(), WebResult::Aborted);
}

TEST_F(WebClientTest, DroppingARequestInFlightIsSafe) {
  { WebRequest dropped = client.Get(server.Url("/slow")); }
  WebRequest next = client.Get(server.Url("/ok"));
  ASSERT_TRUE(Finish(next));
  EXPECT_EQ(next.Result(), WebResult::Success);
}

TEST_F(WebClientTest, ConcurrentRequestsDoNotWaitForEachOther) {
  WebRequest slow = client.Get(server.Url("/slow"));
  ASSERT_TRUE(DrainUntil([&] { return server.slowRequestsSeen() == 1; }));
  WebRequest fast = client.Get(server.Url("/ok"));
  // The slow page is still held at this point, so a client that ran its transfers one after
  // another would fail here.
  ASSERT_TRUE(Finish(fast));
  EXPECT_FALSE(slow.IsDone());
}

TEST(WebClientShutdownTest, DestroyingTheClientAbortsTransfersInFlightPromptly) {
  testing::LoopbackServer server;
  MainThreadQueue queue;
  // Declared outside the inner scope so that the handle outlives its client and can be read
  // afterwards.
  WebRequest request;
  auto started = std::chrono::steady_clock::now();
  {
    WebClient client(queue);
    request = client.Get(server.Url("/slow"));
    auto end = std::chrono::steady_clock::now() + 5s;
    while (server.slowRequestsSeen() == 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(1ms);
    }
  }
  // The client's destructor ran inside the measured span. With a default limit of 10 s, finishing
  // within 4 s means it did not sit out the time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
  queue.Drain();
  EXPECT_FALSE(request.IsDone()) << "an abandoned transfer delivers nothing";
}

TEST(WebClientTlsTest, UntrustedCertificateIsRefused) {
  testing::LoopbackServer server(true);
  MainThreadQueue queue;
  WebClient client(queue);
  WebRequest request = client.Get(server.Url("/ok"));
  auto end = std::chrono::steady_clock::now() + 5s;
  while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
    queue.Drain();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(request.Result(), WebResult::ConnectionError);
  EXPECT_NE(request.Error().find("certificate"), std::string::npos) << request.Error();
  EXPECT_EQ(request.Text(), "");
}

}  // namespace
}  // namespace engine
