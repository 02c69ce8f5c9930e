// The analytics sink: events queued before the SDK is ready go out in order ahead of later ones,
// also while another thread keeps logging during the flush; development builds send nothing;
// a later duplicate destroys itself; a failed dependency check leaves everything queued.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "game/services/FirebaseManager.h"
#include "sdk/firebase/Firebase.h"
#include "tests/game/services/ServicesWorld.h"

namespace {

using TorvaskAssets::Firebase::FirebaseManager;

// The sink starts a dependency check whose length the configuration sets, and the tests place
// their calls before, during or after it. Until the check succeeds, a release build keeps events
// in OfflineEvents(); on success they are flushed to the service, and later events go there
// directly. Sent() shows what reached the service, and the journals show which SDK calls were
// made. Frames are stepped by hand, so a test decides when the check can complete.
class FirebaseManagerTest : public services::testing::ServicesWorld {
 protected:
  // The default check of 0.5 s leaves about 30 frames in which a test can log events before the
  // sink is ready.
  FirebaseManager& MakeSink(
      const std::string& config = R"({"firebase": {"dependencyCheckSeconds": 0.5}})",
      bool developmentBuild = false) {
    Install(config, developmentBuild);
    return Make<FirebaseManager>("Analytics");
  }
  // Steps until the sink is ready; false when it is not after `seconds` of frames.
  bool StepUntilInitialized(FirebaseManager& sink, double seconds = 2) {
    // The bound is counted in frames at 60 a second, so the default of 2 seconds allows 120 steps
    // however fast the machine is. A sink that is already ready steps none.
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !sink.Initialized(); ++frame)
      world_.Step();
    return sink.Initialized();
  }
};

TEST_F(FirebaseManagerTest, EventsLoggedBeforeTheSdkIsReadyGoOutInOrderAheadOfLaterOnes) {
  FirebaseManager& sink = MakeSink();
  ASSERT_EQ(FirebaseManager::Main, &sink);
  sink.LogEvent("first");
  // Ten frames are about 0.17 s, well inside the check of 0.5 s, so the second event is queued
  // too.
  world_.StepFrames(10);
  sink.LogEvent("second");
  EXPECT_TRUE(Sent().empty()) << "nothing is sent before the SDK is ready";
  EXPECT_EQ(sink.OfflineEvents(), (std::vector<std::string>{"first", "second"}));
  ASSERT_TRUE(StepUntilInitialized(sink));
  sink.LogEvent("third");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(sink.OfflineEvents().empty());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Firebase Initialized"));
  auto& firebase = sdk::firebase::Firebase::Of(world_);
  EXPECT_TRUE(firebase.analytics().collectionEnabled());
  EXPECT_TRUE(firebase.crashlytics().collectionEnabled());
  EXPECT_TRUE(firebase.crashlytics().reportsUncaughtExceptionsAsFatal());
}

// Another thread logs without pause while the main thread completes the check and flushes:
// every event reaches the service exactly once, in the order it was logged.
TEST_F(FirebaseManagerTest, AFlushDuringConcurrentLoggingLosesNothingAndKeepsTheOrder) {
  FirebaseManager& sink = MakeSink(R"({"firebase": {"dependencyCheckSeconds": 0.05}})");
  constexpr int kEvents = 9000;  // all of them kept in the journal's memory
  // The test compares every event by its place, so the journal must still hold them all. Raise
  // kEvents only while it stays below this limit.
  static_assert(kEvents < sdk::Journal::kKeptInMemory);
  std::mutex mutex;
  std::condition_variable started;
  int logged = 0;
  std::thread producer([&] {
    for (int i = 0; i < kEvents; ++i) {
      sink.LogEvent("event_" + std::to_string(i));
      // By now events 0 to 1000 are logged, so the main thread starts with a filled queue, while
      // the remaining 7999 can still race the flush.
      if (i == 1000) {
        // `logged` is set under the mutex and tested by the waiter's predicate, so the wait
        // succeeds even if the notification comes before it begins.
        std::lock_guard lock(mutex);
        logged = i;
        started.notify_one();
      }
    }
  });
  {
    std::unique_lock lock(mutex);  // the bound is a failure limit only
    ASSERT_TRUE(started.wait_for(lock, std::chrono::seconds(30), [&] { return logged > 0; }));
  }
  // The result is kept and asserted only after the join. A failing ASSERT returns from the test,
  // and destroying a thread that is still joinable would end the whole program.
  const bool ready = StepUntilInitialized(sink);  // the flush races the producer
  producer.join();
  ASSERT_TRUE(ready);
  const auto sent = Sent();
  // The count is asserted first, so the loop below cannot index past the end of `sent`.
  ASSERT_EQ(sent.size(), static_cast<std::size_t>(kEvents)) << "lost or doubled events";
  for (int i = 0; i < kEvents; ++i) {
    ASSERT_EQ(sent[static_cast<std::size_t>(i)], "event_" + std::to_string(i)) << "at " << i;
  }
}

TEST_F(FirebaseManagerTest, ADevelopmentBuildSendsAndQueuesNothingButStillWritesItsLines) {
  FirebaseManager& sink = MakeSink(R"({"firebase": {"dependencyCheckSeconds": 0}})", true);
  engine::SceneObject& button = world_.CreateObject("ShopButton");
  sink.LogEvent("before_ready", &button);
  // At this point a release build would hold the event in its queue, so an empty queue shows that
  // the development build drops it.
  EXPECT_TRUE(sink.OfflineEvents().empty());
  ASSERT_TRUE(StepUntilInitialized(sink));
  sink.LogEvent("after_ready", &button);
  sink.SetScreen("Shop", &button);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(log_.Contains("Logging Firebase event before_ready by ShopButton"));
  EXPECT_TRUE(log_.Contains("Logging Firebase event after_ready by ShopButton"));
  EXPECT_TRUE(log_.Contains("Setting Firebase screen Shop by ShopButton"));
}

TEST_F(FirebaseManagerTest, ALaterDuplicateDestroysItselfAndTheFirstStaysMain) {
  FirebaseManager& first = MakeSink();
  world_.DontDestroyOnLoad(first.gameObject());
  engine::SceneObject& later = world_.CreateObject("Analytics (2)");
  later.AddComponent<FirebaseManager>();
  // Main is checked before the step as well, since the duplicate must not take it over even for
  // the frame in which it still exists.
  EXPECT_EQ(FirebaseManager::Main, &first);
  world_.Step();
  EXPECT_EQ(world_.Find("Analytics (2)"), nullptr) << "the duplicate is gone";
  EXPECT_EQ(FirebaseManager::Main, &first);
  // A single check in the journal means that the duplicate did not start one of its own.
  EXPECT_EQ(Journal("firebase").Count("checkAndFixDependencies"), 1u);
  world_.UnloadSceneObjects();
  EXPECT_EQ(FirebaseManager::Main, &first) << "the sink survives scene loads";
}

TEST_F(FirebaseManagerTest, AFailedCheckKeepsQueueingForTheWholeRunAndLeavesCrashReportsOff) {
  FirebaseManager& sink = MakeSink(
      R"({"firebase": {"dependencyStatus": "UnavailableUpdating", "dependencyCheckSeconds": 0}})");
  sink.LogEvent("a");
  // The check takes 0 seconds, so 3 s leave ample time for a second attempt. The single warning
  // counted below shows that none was reported.
  world_.StepSeconds(3);
  sink.LogEvent("b");
  EXPECT_FALSE(sink.Initialized());
  EXPECT_EQ(sink.OfflineEvents(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Could not resolve all Firebase dependencies: UnavailableUpdating"));
  EXPECT_EQ(log_.Count("Could not resolve all Firebase dependencies"), 1u) << "no retry";
  auto& firebase = sdk::firebase::Firebase::Of(world_);
  EXPECT_FALSE(firebase.crashlytics().collectionEnabled());
  // The analytics journal is empty altogether, so collection was not switched on there either.
  EXPECT_EQ(Journal("analytics").Entries().size(), 0u) << "nothing was sent or switched";
}

TEST_F(FirebaseManagerTest, AScreenBeforeReadyIsDroppedAndAfterItIsTheScreenViewEvent) {
  FirebaseManager& sink = MakeSink(R"({"firebase": {"dependencyCheckSeconds": 0}})");
  // No frame has been stepped yet, so the sink is not ready even with a check of 0 seconds.
  sink.SetScreen("Shop", nullptr);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Could not set Screen name, Firebase not yet initialized.Shop"));
  ASSERT_TRUE(StepUntilInitialized(sink));
  EXPECT_TRUE(Sent().empty()) << "screens are never queued";
  sink.SetScreen("Shop", nullptr);
  // Without an object the line ends after "by ", and the null pointer is accepted.
  EXPECT_TRUE(log_.Contains("Setting Firebase screen Shop by "));
  const auto events = Journal("analytics").Entries("logEvent");
  // Asserted before events[0] is read. The one entry comes from the second call, as the screen set
  // too early was not kept.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "screen_view");
  EXPECT_EQ(events[0]["params"]["screen_name"], "Shop");
}

TEST_F(FirebaseManagerTest, MessagingIsLoggedWithoutTheTokensValue) {
  FirebaseManager& sink = MakeSink(R"({"firebase": {"dependencyCheckSeconds": 0,
      "messaging": {"token": "tok-secret-value-42", "tokenAfterSeconds": 0}}})");
  ASSERT_TRUE(StepUntilInitialized(sink));
  // The token is due after 0 seconds, and these frames give it time to arrive before the message
  // is pushed.
  world_.StepFrames(3);
  sdk::firebase::Firebase::Of(world_).messaging().PushMessage({"sender-77", "m1", {}});
  world_.Step();
  EXPECT_TRUE(log_.Contains("Received Registration Token"));
  // The arrival of the token is logged but its value must stay out of the log, so keep it out of
  // any new log line as well.
  EXPECT_FALSE(log_.Contains("tok-secret-value-42"));
  EXPECT_TRUE(log_.Contains("Received a new message from: sender-77"));
}

TEST_F(FirebaseManagerTest, ASinkDestroyedBeforeTheCheckCompletesHearsNothingOfIt) {
  FirebaseManager& sink = MakeSink();
  // The check of 0.5 s is still running when its sink goes away.
  world_.Destroy(&sink.gameObject());
  world_.Step();
  EXPECT_EQ(FirebaseManager::Main, nullptr);
  // One second carries the world past the moment when the check would complete. A callback still
  // bound to the destroyed sink would show itself here by writing its line.
  world_.StepSeconds(1);
  EXPECT_FALSE(log_.Contains("Firebase Initialized"));
}

}  // namespace
