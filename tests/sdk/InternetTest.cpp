// What the game's web requests reach: the simulated network (connected or not, after its
// latency), the host's network (a loopback server), and addresses refused before any request.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "engine/web/WebClient.h"
#include "sdk/network/Internet.h"
#include "sdk/network/WebAddress.h"
#include "tests/sdk/StandInWorld.h"
#include "tests/support/CaseName.h"

#ifdef ORCHARD_HAVE_HTTPLIB
#include <httplib.h>

#include <thread>
#endif

namespace {

using sdk::network::Internet;
using sdk::network::InternetView;

// Checks where a web request ends up: answered by the simulated network, passed to the host's
// network, or refused before either. Install() fixes the mode, Internet::Get() returns a request
// handle, and stepping the world brings the answer, except for a refused address, which is done on
// return. An absent engine::WebClient is the sign that no real transfer began. The address checks
// at the end are plain functions and need no world.
class InternetStandIn : public sdk::testing::StandInWorld {};

TEST_F(InternetStandIn, AutoMeansTheHostsNetworkInAWindowAndASimulatedOneHeadless) {
  Install("{}", /*headless=*/false);
  EXPECT_EQ(Internet::Of(world_).view(), InternetView::Host);
}

// A latency of 0.25 s is 15 frames at 60 a second: after 14 the request is still open, and the
// next step completes it. The journal notes under "via" which view gave the answer.
TEST_F(InternetStandIn, HeadlessProbesAreAnsweredAfterTheLatencyWithoutLeavingTheProgram) {
  Install(R"({"connectivity": {"simulatedLatencySeconds": 0.25}})", /*headless=*/true);
  auto& internet = Internet::Of(world_);
  ASSERT_EQ(internet.view(), InternetView::Yes);
  auto request = internet.Get("https://www.example.com/generate_204");
  world_.StepFrames(14);
  EXPECT_FALSE(request.IsDone());
  world_.Step();
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Result(), engine::WebResult::Success);
  EXPECT_EQ(request.ResponseCode(), 204);
  EXPECT_EQ(world_.Get<engine::WebClient>(), nullptr) << "no transfer was started";
  EXPECT_EQ(Journal("network").Entries("get")[0]["via"], "yes");
}

// The failure arrives through the same stepping as a success, even with no latency. The message
// carries only the host part of the address, not its path.
TEST_F(InternetStandIn, ANetworkWithoutInternetFailsEveryRequestNamingTheHost) {
  Install(R"({"connectivity": {"internet": "no", "simulatedLatencySeconds": 0}})");
  auto request = Internet::Of(world_).Get("https://probe.example.com/x");
  world_.Step();
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Result(), engine::WebResult::ConnectionError);
  EXPECT_EQ(request.Error(),
            "Could not resolve host: probe.example.com (the network has no internet access)");
}

// The inner block destroys the handle before any frame runs, while its answer is still due. There
// is no value to compare; the test passes when the later frames run without touching the destroyed
// request.
TEST_F(InternetStandIn, ADroppedRequestIsNeverAnswered) {
  Install(R"({"connectivity": {"internet": "yes", "simulatedLatencySeconds": 0}})");
  { auto request = Internet::Of(world_).Get("https://www.example.com/"); }
  world_.StepFrames(2);  // the timer finds the request gone
  SUCCEED();
}

// The host mode is chosen so that a request let through would be a real one. IsDone() holds
// without a single step, which shows that the address is checked inside Get().
TEST_F(InternetStandIn, AnAddressThatIsNotWebIsRefusedWithoutARequest) {
  Install(R"({"connectivity": {"internet": "host"}})");
  auto request = Internet::Of(world_).Get("file:///etc/passwd");
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Result(), engine::WebResult::ConnectionError);
  EXPECT_EQ(request.Error(), "Refused: 'file:///etc/passwd' is not an http or https address");
  EXPECT_EQ(world_.Get<engine::WebClient>(), nullptr);
}

// The record uses the spelling of the configuration file, "no", rather than the enumerator's name.
TEST_F(InternetStandIn, SwitchingTheViewIsRecorded) {
  Install();
  Internet::Of(world_).SetView(InternetView::No);
  EXPECT_EQ(Journal("network").Entries("view")[0]["internet"], "no");
}

#ifdef ORCHARD_HAVE_HTTPLIB
TEST_F(InternetStandIn, TheHostsNetworkReachesARealServer) {
  httplib::Server server;
  // Atomic because the handler increments it on a server thread while the test reads it on its
  // own.
  std::atomic<int> hits{0};
  server.Get("/ping", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.status = 204;
  });
  server.set_keep_alive_max_count(1);  // the web worker keeps connections: no wait at stop
  // Binding to a free port before the thread starts gives the address for the request and avoids
  // clashes with other programs on the machine.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  Install(R"({"connectivity": {"internet": "host"}})");
  auto request = Internet::Of(world_).Get("http://127.0.0.1:" + std::to_string(port) + "/ping");
  // The web worker answers through the main-thread queue; the bound is a failure limit only.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!request.IsDone() && std::chrono::steady_clock::now() < limit)
    world_.Step();
  EXPECT_EQ(request.Result(), engine::WebResult::Success) << request.Error();
  EXPECT_EQ(hits.load(), 1);
  // The request may have failed before the server began to listen. Stopping a server that is not
  // yet running has no effect, and the join below would then wait for ever.
  while (!server.is_running())
    std::this_thread::yield();
  server.stop();
  serving.join();
}
#endif

// One address and the verdict expected for it. The host is compared only when ok is true, so the
// refused rows leave it blank.
struct Address {
  const char* name;
  const char* url;
  bool ok;
  const char* host;
};

class WebAddressTest : public ::testing::TestWithParam<Address> {};

TEST_P(WebAddressTest, OnlyHttpAndHttpsWithAHostPass) {
  std::string why;
  EXPECT_EQ(sdk::network::IsWebAddress(GetParam().url, why), GetParam().ok) << why;
  if (GetParam().ok) EXPECT_EQ(sdk::network::HostOf(GetParam().url), GetParam().host);
}

// The accepted rows also fix what HostOf() returns: port and user info are cut off, the brackets
// of an IPv6 address stay, and the host keeps its letter case although the scheme is matched in
// either case. The newline row has a good host, so the whole address is examined and not just its
// start.
INSTANTIATE_TEST_SUITE_P(
    Urls, WebAddressTest,
    ::testing::Values(Address{"https", "https://www.google.com/generate_204", true,
                              "www.google.com"},
                      Address{"http with port", "http://127.0.0.1:8080/x", true, "127.0.0.1"},
                      Address{"upper case scheme", "HTTPS://Example.com", true, "Example.com"},
                      Address{"user info", "https://u:p@host.example/", true, "host.example"},
                      Address{"ipv6", "http://[::1]:80/", true, "[::1]"},
                      Address{"ftp", "ftp://example.com/", false, ""},
                      Address{"javascript", "javascript:alert(1)", false, ""},
                      Address{"no host", "https://", false, ""},
                      Address{"newline", "https://a.example/\nx", false, ""},
                      Address{"empty", "", false, ""}),
    engine::testing::NameField());

}  // namespace
