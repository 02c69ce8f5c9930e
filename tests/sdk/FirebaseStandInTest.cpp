// The analytics / crash / messaging stand-in: the dependency check on its worker thread, the
// default app, what analytics refuses, and messaging's notifications on the main thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/firebase/Firebase.h"
#include "tests/sdk/StandInWorld.h"
#include "tests/support/CaseName.h"

namespace {

using sdk::firebase::DependencyStatus;
using sdk::firebase::Firebase;

// Drives the simulated Firebase services on a world stepped by hand and checks both what callers
// see and what the journals record. The fixture tests install a configuration first, fetch the
// services with Firebase::Of(world_) and then step frames, so a delay becomes a count of frames at
// 60 a second. A dependency check passes from the frame clock to a worker thread, and its
// main-thread continuations wait for a later drain. Order matters for analytics: the tests let a
// check finish and call DefaultInstance() before they look at anything but the missing-app
// refusal.
class FirebaseStandIn : public sdk::testing::StandInWorld {};

// Follows one check through its three stages: pending for 29 frames, completed on the worker in
// frame 30 (0.5 s at 60 frames a second), and heard on the main thread in frame 31. The configured
// failure status shows that the check still completes normally when the services are unavailable;
// the status is its result, not an error.
TEST_F(FirebaseStandIn, TheCheckCompletesOnTheWorkerThreadAfterItsDelayWithItsStatus) {
  Install(R"({"firebase": {"dependencyStatus": "UnavailableUpdating",
                           "dependencyCheckSeconds": 0.5}})");
  auto future = Firebase::Of(world_).CheckAndFixDependenciesAsync();
  std::thread::id completedOn;
  // Registered while the check is pending, so it runs on the thread that completes the future. On
  // a completed future it would run at once on the calling thread, and the comparison of thread
  // ids below would prove nothing.
  future.ContinueWith([&](const DependencyStatus&) { completedOn = std::this_thread::get_id(); });
  std::optional<DependencyStatus> onMain;
  future.ContinueWithOnMainThread(world_.mainThread(),
                                  [&](const DependencyStatus& s) { onMain = s; });
  world_.StepFrames(29);
  EXPECT_FALSE(future.IsCompleted()) << "completes half a second of frames later";
  world_.Step();  // the frame that hands it to the worker waits for it
  ASSERT_TRUE(future.IsCompleted());
  EXPECT_EQ(*future.Result(), DependencyStatus::UnavailableUpdating);
  // Reading completedOn here needs no lock, because the frame that handed the work over also
  // waited for the worker to finish it.
  EXPECT_NE(completedOn, std::this_thread::get_id());
  EXPECT_FALSE(onMain) << "the main thread hears of it at the next drain";
  world_.Step();
  EXPECT_EQ(onMain, DependencyStatus::UnavailableUpdating);
  EXPECT_EQ(Journal("firebase").Entries("dependenciesChecked")[0]["status"], "UnavailableUpdating");
}

// The second call comes before any frame has run, so the first check is still pending. Both
// futures complete, yet the journal holds a single checkAndFixDependencies record, which shows
// that the second call joined the running check instead of starting another.
TEST_F(FirebaseStandIn, ACheckStillRunningIsTheOneReturnedAgain) {
  Install();
  auto& firebase = Firebase::Of(world_);
  auto first = firebase.CheckAndFixDependenciesAsync();
  auto second = firebase.CheckAndFixDependenciesAsync();
  world_.StepSeconds(1);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(Journal("firebase").Count("checkAndFixDependencies"), 1u);
}

// Asks for the app on both sides of a check. Before it, the answer is null plus a log line naming
// the cause; afterwards, repeated calls return the same instance, so callers may compare or keep
// the pointer.
TEST_F(FirebaseStandIn, TheDefaultAppExistsOnlyAfterACheckFoundTheServicesAvailable) {
  Install(R"({"firebase": {"dependencyCheckSeconds": 0}})");
  auto& firebase = Firebase::Of(world_);
  engine::LogCapture log;
  EXPECT_EQ(firebase.DefaultInstance(), nullptr);
  EXPECT_TRUE(log.Contains("no dependency check has completed"));
  firebase.CheckAndFixDependenciesAsync();
  // Even a delay of 0 needs frames to pass, since the check completes through the frame clock and
  // the worker, not inside the call that starts it.
  world_.StepFrames(2);
  auto app = firebase.DefaultInstance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->name(), "[DEFAULT]");
  EXPECT_EQ(firebase.DefaultInstance(), app);
}

// A completed check is not enough for an app: its status must be Available. The log names the
// status found, which tells this case apart from the one where no check has completed.
TEST_F(FirebaseStandIn, AFailedCheckLeavesNoApp) {
  Install(R"({"firebase": {"dependencyStatus": "UnavailableMissing",
                           "dependencyCheckSeconds": 0}})");
  auto& firebase = Firebase::Of(world_);
  firebase.CheckAndFixDependenciesAsync();
  world_.StepFrames(2);
  engine::LogCapture log;
  EXPECT_EQ(firebase.DefaultInstance(), nullptr);
  EXPECT_TRUE(log.Contains("the services are UnavailableMissing"));
}

// One event name that analytics must refuse. The reason is only a fragment, searched for in both
// the journal record and the warning, so it must occur in both texts; name labels the test case.
struct Refused {
  const char* name;
  const char* event;
  const char* reason;
};

class AnalyticsRefusal : public sdk::testing::StandInWorld,
                         public ::testing::WithParamInterface<Refused> {};

// A refused event still leaves exactly one logEvent record, with sent false and the reason, so a
// test or a maintainer can see the call that was dropped. The same reason is logged at Warning
// level.
TEST_P(AnalyticsRefusal, IsRecordedNotSentWithAWarning) {
  Install(R"({"firebase": {"dependencyCheckSeconds": 0}})");
  auto& firebase = Firebase::Of(world_);
  firebase.CheckAndFixDependenciesAsync();
  world_.StepFrames(2);
  // Fetches the app so that the event name is the only ground left for refusal. Without this the
  // recorded reason could be the missing app instead.
  firebase.DefaultInstance();
  engine::LogCapture log;
  firebase.analytics().LogEvent(GetParam().event);
  const auto entries = Journal("analytics").Entries("logEvent");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_FALSE(entries[0]["sent"].get<bool>());
  EXPECT_NE(entries[0]["reason"].get<std::string>().find(GetParam().reason), std::string::npos)
      << entries[0].dump();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, GetParam().reason));
}

// The rows cover separate naming rules: empty, a forbidden character, a first character that is no
// letter, a reserved prefix and the length. The last name has 41 characters, a 40-character run
// plus the x, so it is just one over the limit.
INSTANTIATE_TEST_SUITE_P(
    Names, AnalyticsRefusal,
    ::testing::Values(Refused{"empty", "", "the name is empty"},
                      Refused{"space", "Admob View Failed", "other than letters"},
                      Refused{"brace", "RVD_AdNotAvailable{0}", "other than letters"},
                      Refused{"digit first", "1st_cash", "does not start with a letter"},
                      Refused{"reserved", "firebase_thing", "'firebase_' is reserved"},
                      Refused{"too long", "a234567890123456789012345678901234567890x",
                              "longer than 40"}),
    engine::testing::NameField());

// Logs one event in each of three states: no app yet, app present with collection off, and both
// conditions met. During the first call collection is off as well, yet the reason names the app,
// so the missing app takes precedence.
TEST_F(FirebaseStandIn, AnalyticsSendsNothingBeforeTheAppOrWhileCollectionIsOff) {
  Install(R"({"firebase": {"dependencyCheckSeconds": 0, "analyticsCollectionEnabled": false}})");
  auto& firebase = Firebase::Of(world_);
  firebase.analytics().LogEvent("too_early");
  firebase.CheckAndFixDependenciesAsync();
  world_.StepFrames(2);
  firebase.DefaultInstance();
  firebase.analytics().LogEvent("collection_off");
  firebase.analytics().SetAnalyticsCollectionEnabled(true);
  firebase.analytics().LogEvent(
      "screen_view",
      {{"screen_name", std::string("Shop")}, {"value", 2.5}, {"count", std::int64_t{3}}});
  const auto e = Journal("analytics").Entries("logEvent");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0]["reason"], "the default app does not exist yet");
  EXPECT_EQ(e[1]["reason"], "analytics collection is off");
  EXPECT_TRUE(e[2]["sent"].get<bool>());
  // The dump fixes the order and the types of the parameters: they stay in the order given, 2.5
  // remains a fraction, and the 64-bit 3 is written as a whole number rather than 3.0.
  EXPECT_EQ(e[2]["params"].dump(), R"({"screen_name":"Shop","value":2.5,"count":3})");
}

// The delay counts from the first subscription. With 1 second configured, nothing has been heard
// after 60 frames, and the token has arrived by frame 62. Listeners get the full text, while the
// journal keeps its first four letters and the length of 23.
TEST_F(FirebaseStandIn, TheTokenReachesListenersOnTheMainThreadItsDelayAfterTheFirstSubscribes) {
  Install(
      R"({"firebase": {"messaging": {"token": "secret-token-value-1234", "tokenAfterSeconds": 1}}})");
  auto& messaging = Firebase::Of(world_).messaging();
  std::vector<std::string> tokens;
  std::thread::id heardOn;
  // The returned subscription has to be held in a variable for as long as the listener should hear
  // anything; resetting it ends delivery.
  auto subscription = messaging.OnTokenReceived([&](const std::string& t) {
    tokens.push_back(t);
    heardOn = std::this_thread::get_id();
  });
  world_.StepFrames(60);
  EXPECT_TRUE(tokens.empty());
  world_.StepFrames(2);
  ASSERT_EQ(tokens, std::vector<std::string>{"secret-token-value-1234"});
  EXPECT_EQ(heardOn, std::this_thread::get_id());
  const auto recorded = Journal("messaging").Entries("tokenReceived");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0]["token"], "secr...(23 characters)") << "a token is a secret";
}

// Delivery happens in a frame, not inside PushMessage. The second message is already pushed when
// the subscription is reset, but no frame has run in between, so it must not reach the listener
// and the count stays at 1.
TEST_F(FirebaseStandIn, ADroppedSubscriptionHearsNothingMore) {
  Install(R"({"firebase": {"messaging": {"token": ""}}})");
  auto& messaging = Firebase::Of(world_).messaging();
  int heard = 0;
  auto subscription = messaging.OnMessageReceived([&](const sdk::firebase::Message&) { ++heard; });
  messaging.PushMessage({"sender-1", "m1", {}});
  world_.Step();
  EXPECT_EQ(heard, 1);
  messaging.PushMessage({"sender-1", "m2", {}});
  subscription.Reset();
  world_.Step();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(messaging.messageListeners(), 0u);
}

// Both switches start off and are independent calls. Two records in the journal mean that each
// setter wrote one and the getters wrote none.
TEST_F(FirebaseStandIn, CrashReportsStayOffUntilSwitchedOn) {
  Install();
  auto& crash = Firebase::Of(world_).crashlytics();
  EXPECT_FALSE(crash.collectionEnabled());
  EXPECT_FALSE(crash.reportsUncaughtExceptionsAsFatal());
  crash.SetCrashlyticsCollectionEnabled(true);
  crash.SetReportUncaughtExceptionsAsFatal(true);
  EXPECT_TRUE(crash.collectionEnabled());
  EXPECT_TRUE(crash.reportsUncaughtExceptionsAsFatal());
  EXPECT_EQ(Journal("crashlytics").Entries().size(), 2u);
}

// A world that goes while its check is on the worker: nothing runs against what is gone.
TEST(FirebaseStandInLifetime, AWorldDestroyedWithACheckOnTheWorkerEndsCleanly) {
  // Held by pointer rather than by the fixture, so that the world can be destroyed in the middle
  // of the test while the future and the flag live on.
  auto world = std::make_unique<engine::World>();
  world->Emplace<sdk::Services>(*world, sdk::ServicesSetup{});
  auto future = Firebase::Of(*world).CheckAndFixDependenciesAsync();
  bool heard = false;
  future.ContinueWithOnMainThread(world->mainThread(),
                                  [&](const DependencyStatus&) { heard = true; });
  world->StepSeconds(0.5);  // handed over; its main-thread part is still queued
  world.reset();
  // The queued continuation was dropped with the world instead of being run during destruction.
  // The future shares no lifetime with the world, so its completed state can still be read.
  EXPECT_FALSE(heard);
  EXPECT_TRUE(future.IsCompleted());
}

}  // namespace
