// The connectivity probe: nothing is requested without a network, a network without internet
// fails every probe, a loss between probes is seen on the next frame, a delay of 0 probes again
// at once, and a probe in flight never holds up a frame. Probes go to a loopback server (the
// host's network) or to the simulated network, whose answers come on exact frames.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "game/services/ConnectionDetector.h"
#include "sdk/network/Internet.h"
#include "tests/game/services/ServicesWorld.h"

#ifdef ORCHARD_HAVE_HTTPLIB
#include "tests/game/services/ProbeServer.h"
#endif

namespace {

using TorvaskAssets::Networking::ConnectionDetector;

// Each test puts one detector into a simulated world, steps frames by hand and compares what the
// detector reports with what was really requested. MakeDetector installs the configuration first,
// since the detector probes by it from its first frames on. Two things are switched apart:
// SetReachable changes what the platform reports, while the configuration decides how a probe is
// answered. Tests with simulated answers count on exact game time, and those that ask a real
// server go through StepUntil, because its answers arrive at no fixed frame.
class ConnectionDetectorTest : public services::testing::ServicesWorld {
 protected:
  ConnectionDetector& MakeDetector(const std::string& config, float delay, bool reachable = true) {
    Install(config, false, reachable);
    engine::SceneObject& o = world_.CreateObject("Connectivity");
    // The object stays inactive while the component is added, so the delay is in place before the
    // detector wakes and starts its loop.
    o.SetActive(false);
    auto& detector = o.AddComponent<ConnectionDetector>();
    detector._networkCheckDelay = delay;
    o.SetActive(true);
    return detector;
  }
  void SetReachable(bool reachable) {
    device_->OverrideReachability(reachable
                                      ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                      : engine::NetworkReachability::NotReachable);
  }
  // Steps frames until `done` holds; the wall-clock bound is a failure limit for answers that
  // come from the web worker, never a pause.
  bool StepUntil(const std::function<bool()>& done) {
    // A condition that already holds returns true without stepping a frame. After 20 seconds the
    // result is false, so the calling ASSERT fails instead of the test hanging.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      world_.Step();
    }
    return true;
  }
  static std::string Simulated(const char* internet, double latency) {
    // Builds the JSON by joining text, so `internet` must need no escaping. For "yes" and 0.1 the
    // latency is written as 0.100000, and the last two braces close the inner and the outer
    // object.
    return std::string(R"({"connectivity": {"internet": ")") + internet +
           R"(", "simulatedLatencySeconds": )" + std::to_string(latency) + "}}";
  }
};

TEST_F(ConnectionDetectorTest, WithoutANetworkNothingIsRequestedAndItIsNotAvailable) {
  ConnectionDetector& detector = MakeDetector(Simulated("yes", 0), 1, /*reachable=*/false);
  // Ten seconds at a delay of 1 would leave room for several probes, so a count of 0 is no matter
  // of timing.
  world_.StepSeconds(10);
  EXPECT_FALSE(detector.Available());
  EXPECT_FALSE(detector.InternetReachable());
  EXPECT_EQ(detector.probes(), 0);
  // The journal is checked beside the detector's own counter, so a request that the counter missed
  // would show as well.
  EXPECT_EQ(Journal("network").Count("get"), 0u);
  SetReachable(true);
  world_.StepFrames(3);
  EXPECT_EQ(detector.probes(), 1) << "the probe starts once the platform reports reachability";
  EXPECT_TRUE(detector.Available());
}

TEST_F(ConnectionDetectorTest, ALossOfReachabilityBetweenProbesIsSeenOnTheNextFrame) {
  ConnectionDetector& detector = MakeDetector(Simulated("yes", 0.1), 5);
  // Half a second is past the latency of 0.1 and far from the next probe at a delay of 5, so
  // exactly one answer is in.
  world_.StepSeconds(0.5);
  ASSERT_TRUE(detector.Available());
  SetReachable(false);
  world_.Step();
  EXPECT_FALSE(detector.Available());
  // Twice the delay goes by, so a second probe would have been due if the network were there.
  world_.StepSeconds(10);
  EXPECT_EQ(detector.probes(), 1) << "no probe while the platform reports no network";
}

TEST_F(ConnectionDetectorTest, ANetworkThatLosesTheInternetIsSeenAtTheNextProbe) {
  ConnectionDetector& detector = MakeDetector(Simulated("yes", 0), 2);
  world_.StepSeconds(0.5);
  ASSERT_TRUE(detector.Available());
  // Only the internet behind the network goes away. Reachability is left as it was, so the
  // detector can learn of the loss from a probe alone.
  sdk::network::Internet::Of(world_).SetView(sdk::network::InternetView::No);
  // This reaches 1.5 s, still inside the delay of 2, so the last good answer stands. The 1.5 s
  // stepped below lead to 3 s, past the second probe.
  world_.StepSeconds(1);
  EXPECT_TRUE(detector.Available()) << "the platform still reports the network";
  world_.StepSeconds(1.5);
  EXPECT_FALSE(detector.Available());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Web Request Failed : Could not resolve host: www.google.com"));
}

TEST_F(ConnectionDetectorTest, WithADelayOfZeroItProbesAgainAsSoonAsAProbeEnds) {
  ConnectionDetector& detector = MakeDetector(Simulated("yes", 0.1), 0);
  ASSERT_TRUE(StepUntil([&] { return detector.Available(); }));
  // probes() counts probes as they start: one has ended and the second is already counted, though
  // its answer is still out.
  EXPECT_EQ(detector.probes(), 2) << "the next probe went out in the frame the first ended";
  EXPECT_TRUE(detector.probing());
  const int before = detector.probes();
  world_.StepSeconds(1);
  // At 60 frames a second a latency of 0.1 s is 6 frames, which gives 10 probes in a second. If
  // each round takes one frame more, 60 / 7 still gives 8.
  EXPECT_GE(detector.probes() - before, 8);
}

TEST_F(ConnectionDetectorTest, ALaterDuplicateDestroysItselfAndOnlyOneLoopProbes) {
  ConnectionDetector& first = MakeDetector(Simulated("yes", 0), 5);
  // This object is active, so the second detector wakes as soon as it is added, while the first
  // already holds Main.
  world_.CreateObject("Connectivity (2)").AddComponent<ConnectionDetector>();
  world_.StepFrames(3);
  EXPECT_EQ(ConnectionDetector::Main, &first);
  EXPECT_EQ(world_.Find("Connectivity (2)"), nullptr);
  // The delay of 5 keeps the first detector from probing twice within 3 frames, so a second
  // request could only come from the duplicate.
  EXPECT_EQ(Journal("network").Count("get"), 1u);
  world_.UnloadSceneObjects();
  EXPECT_EQ(ConnectionDetector::Main, &first) << "the detector survives scene loads";
}

TEST_F(ConnectionDetectorTest, RoutinesWaitOnTheSharedDetectorsConditions) {
  ConnectionDetector& detector = MakeDetector(Simulated("yes", 0.1), 5);
  // WaitForConnection waits until Available; WaitForDisconnection waits while it is.
  EXPECT_EQ(ConnectionDetector::WaitForConnection().kind, engine::WaitKind::Until);
  EXPECT_EQ(ConnectionDetector::WaitForDisconnection().kind, engine::WaitKind::While);
  // No answer has come yet, so both predicates are false. The Until wait goes on, while the While
  // wait would end at once.
  EXPECT_FALSE(ConnectionDetector::WaitForConnection().predicate());
  EXPECT_FALSE(ConnectionDetector::WaitForDisconnection().predicate());
  world_.StepSeconds(0.5);
  ASSERT_TRUE(detector.Available());
  EXPECT_TRUE(ConnectionDetector::WaitForConnection().predicate());
  EXPECT_TRUE(ConnectionDetector::WaitForDisconnection().predicate());
  // The step after Destroy lets the removal take effect. The wait conditions are static and must
  // still give an answer when no detector is left.
  world_.Destroy(&detector.gameObject());
  world_.Step();
  EXPECT_FALSE(ConnectionDetector::WaitForConnection().predicate()) << "no detector: no connection";
}

#ifdef ORCHARD_HAVE_HTTPLIB
// Runs the same detector against a real HTTP server on this machine, so the answers come from
// another thread and their frame is not known beforehand. Tests therefore wait on a condition and
// read the server's request count as the outside witness.
class LoopbackProbe : public ConnectionDetectorTest {
 protected:
  std::string Host() {
    return R"({"connectivity": {"internet": "host", "timeoutSeconds": 20, "probeUrl": ")" +
           server_.url() + "\"}}";
  }
  // Each test gets its own server, with a count of 0 and status 204. Its destructor releases held
  // answers, so a test that fails between Hold and Release can still end.
  services::testing::ProbeServer server_;
};

TEST_F(LoopbackProbe, AReachablePageMakesItAvailable) {
  ConnectionDetector& detector = MakeDetector(Host(), 5);
  ASSERT_TRUE(StepUntil([&] { return detector.Available(); }));
  EXPECT_EQ(server_.requests(), 1);
}

TEST_F(LoopbackProbe, ANetworkWithoutInternetFailsEveryProbeWithOneWarningEach) {
  server_.SetStatus(503);
  ConnectionDetector& detector = MakeDetector(Host(), 0.2f);
  bool everAvailable = false;
  // Availability is sampled before every frame, not just at the end, so a short spell of it
  // between two failed probes would be caught.
  ASSERT_TRUE(StepUntil([&] {
    everAvailable |= detector.Available();
    return log_.Count("Web Request Failed : ") >= 3;
  }));
  EXPECT_FALSE(everAvailable);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Web Request Failed : HTTP/1.1 503 Service Unavailable"));
  // One warning per finished probe; the probe in flight has none yet.
  const int finished = detector.probes() - (detector.probing() ? 1 : 0);
  EXPECT_EQ(log_.Count("Web Request Failed : "), static_cast<std::size_t>(finished));
}

TEST_F(LoopbackProbe, AProbeInFlightHoldsUpNoFrame) {
  server_.Hold();
  ConnectionDetector& detector = MakeDetector(Host(), 5);
  // The server counts a request before it waits to answer, so a count of 1 means that the probe
  // has arrived and is being held.
  ASSERT_TRUE(StepUntil([&] { return server_.requests() == 1; }));
  const auto frame = world_.time().frameCount();
  world_.StepFrames(120);  // would hang here if a frame waited for the answer
  EXPECT_EQ(world_.time().frameCount(), frame + 120);
  EXPECT_TRUE(detector.probing());
  EXPECT_FALSE(detector.Available());
  server_.Release();
  ASSERT_TRUE(StepUntil([&] { return detector.Available(); }));
}

TEST_F(LoopbackProbe, ALossBetweenProbesIsSeenOnTheNextFrameAndAsksTheServerNothing) {
  ConnectionDetector& detector = MakeDetector(Host(), 5);
  ASSERT_TRUE(StepUntil([&] { return detector.Available(); }));
  SetReachable(false);
  world_.Step();
  EXPECT_FALSE(detector.Available());
  world_.StepSeconds(10);
  // The 10 s stepped cover two delays of 5, yet the server still has only the first request.
  EXPECT_EQ(server_.requests(), 1);
  SetReachable(true);
  ASSERT_TRUE(StepUntil([&] { return detector.Available(); }));
  // A count of 2 also shows that the old answer is not used again: had it been, StepUntil would
  // have returned at once with the count still at 1.
  EXPECT_EQ(server_.requests(), 2) << "probed again once the network is back";
}

TEST_F(LoopbackProbe, WithADelayOfZeroTheServerIsAskedAgainAndAgain) {
  ConnectionDetector& detector = MakeDetector(Host(), 0);
  ASSERT_TRUE(StepUntil([&] { return server_.requests() >= 5; }));
  // Another probe may be in flight here; the last good answer keeps the detector available
  // meanwhile.
  EXPECT_TRUE(detector.Available());
}

TEST_F(LoopbackProbe, WithoutANetworkTheServerHearsNothing) {
  // The detector itself is not needed here, as the server's count is the evidence. With a delay of
  // 0, any probing would show up quickly.
  MakeDetector(Host(), 0, /*reachable=*/false);
  world_.StepSeconds(5);
  EXPECT_EQ(server_.requests(), 0);
}
#endif

}  // namespace
