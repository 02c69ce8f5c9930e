// The adapter front: the memory gate, the wait for a connection and initialisation, the queue
// replayed at the pump's spacing and in order, and what display and instant requests do while
// the adapter cannot serve.
#include "game/ads/admob/AdManager.h"

#include <gtest/gtest.h>

#include "tests/game/ads/admob/AdMobWorld.h"

namespace TorvaskAssets::AdMob::testing {
namespace {

// Runs an AdManager in a stepped world and checks which requests it holds, refuses or carries out
// as memory, connection and initialisation change. Tests that need an adapter call Install first,
// make it with MakeAdapter, issue requests with Note callbacks, then step the world so that the
// pump and delayed events can run. Outcomes are read from the order and times of the notes, the
// queue length, the journals and the log. Load requests wait in the queue, while display and
// instant ones made offline do not.
Units ThreeInterstitials() {
  Units u;
  u.interstitial = {Unit("unit-a"), Unit("unit-b"), Unit("unit-c")};
  return u;
}

class AdManagerTest : public AdMobWorld {};

TEST_F(AdManagerTest, QueuedLoadsReplayAfterReconnectionAtThePumpSpacingInOrder) {
  Install("", false, /*reachable=*/false);
  AdManager& m = MakeAdapter(ThreeInterstitials(), 0, /*loadRequestsDelay=*/1.5f);
  world_.Step();
  for (int i = 0; i < 3; ++i) {
    m.LoadInterstitialAd(i, Note("requested " + std::to_string(i)), {}, {});
  }
  // Five seconds is longer than three spacings of 1.5, so a pump that ignored the missing
  // connection would have left notes by now.
  world_.StepSeconds(5);
  EXPECT_TRUE(notes_.empty()) << "nothing may load while offline";
  EXPECT_EQ(m.queuedRequests(), 3u);
  SetReachable(true);
  world_.StepSeconds(6);
  // Must be an assertion that stops the test, because the lines below index noteTimes_ up to 2 and
  // need all three notes.
  ASSERT_EQ(notes_, (std::vector<std::string>{"requested 0", "requested 1", "requested 2"}));
  EXPECT_NEAR(noteTimes_[1] - noteTimes_[0], 1.5, 0.02);
  EXPECT_NEAR(noteTimes_[2] - noteTimes_[1], 1.5, 0.02);
  EXPECT_EQ(m.queuedRequests(), 0u);
}

TEST_F(AdManagerTest, RequestsWhileServingBypassTheQueue) {
  Install();
  // With a spacing of 5 seconds, a second request sent through the queue could not arrive within
  // the single step below.
  AdManager& m = MakeAdapter(ThreeInterstitials(), 0, 5);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(0, Note("a"), {}, {});
  m.LoadInterstitialAd(1, Note("b"), {}, {});
  world_.Step();
  EXPECT_EQ(notes_, (std::vector<std::string>{"a", "b"})) << "no spacing for direct requests";
}

struct OfflineCase {
  const char* name;
  std::function<void(AdManager&)> call;
  std::vector<std::string> expected;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which lets the
// cases reuse the AdManagerTest fixture.
class AdManagerOfflineTest : public AdManagerTest,
                             public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(AdManagerOfflineTest, DisplayAndInstantRequestsRaiseOnlyWhatTheyShould) {
  Install("", false, /*reachable=*/false);
  Units u;
  u.interstitial = {Unit("unit-i")};
  u.rewarded = {Unit("unit-r")};
  u.rewardedInterstitial = {Unit("unit-ri")};
  AdManager& m = MakeAdapter(u);
  // The three formats leave the same note, so the expected lists show how many call events were
  // raised but not which format raised them.
  m.InterstitialAdEvents.OnAdCalled.AddListener(Note("called"));
  m.RewardedAdEvents.OnAdCalled.AddListener(Note("called"));
  m.RewardedInterstitialAdEvents.OnAdCalled.AddListener(Note("called"));
  m._onAdNotAvailable.AddListener(Note("not available"));
  // No case expects "loading"; listening for it makes any case fail if an instant request starts
  // loading while offline.
  m._onInstantAdLoading.AddListener(Note("loading"));
  GetParam().call(m);
  world_.StepSeconds(2);
  EXPECT_EQ(notes_, GetParam().expected);
  EXPECT_EQ(m.queuedRequests(), 0u) << "display and instant requests are refused, not queued";
}

// Whether "not available" follows depends on both format and call. Both rewarded calls and the
// rewarded interstitial display raise it; both interstitial calls and the instant rewarded
// interstitial raise only "called".
INSTANTIATE_TEST_SUITE_P(
    Calls, AdManagerOfflineTest,
    ::testing::Values(
        OfflineCase{"DisplayInterstitial",
                    [](AdManager& m) { m.DisplayInterstitialAd(-1, true, {}, {}, {}, {}); },
                    {"called"}},
        OfflineCase{"InstantInterstitial",
                    [](AdManager& m) { m.InstantInterstitialAd(0, {}, {}, {}, {}, {}, {}, {}); },
                    {"called"}},
        OfflineCase{"DisplayRewarded",
                    [](AdManager& m) { m.DisplayRewardedAd(-1, true, {}, {}, {}, {}, {}); },
                    {"called", "not available"}},
        OfflineCase{"InstantRewarded",
                    [](AdManager& m) { m.InstantRewardedAd(0, {}, {}, {}, {}, {}, {}, {}, {}); },
                    {"called", "not available"}},
        OfflineCase{
            "DisplayRewardedInterstitial",
            [](AdManager& m) { m.DisplayRewardedInterstitialAd(-1, true, {}, {}, {}, {}, {}); },
            {"called", "not available"}},
        OfflineCase{"InstantRewardedInterstitial",
                    [](AdManager& m) {
                      m.InstantRewardedInterstitialAd(0, {}, {}, {}, {}, {}, {}, {}, {});
                    },
                    {"called"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, MemoryBelowTheMinimumKeepsTheGateClosed) {
  Install("", false, true, /*memoryMb=*/1024);
  AdManager& m = MakeAdapter(ThreeInterstitials(), /*minimumRamMb=*/2048);
  m.LoadInterstitialAd(0, Note("requested"), {}, {});
  world_.StepSeconds(20);
  EXPECT_FALSE(m.initialized());
  EXPECT_FALSE(m.gdprConcluded()) << "the other networks' gate stays closed";
  EXPECT_FALSE(m.CanShowAd());
  // An empty consent journal shows that the memory check comes before the consent flow, not merely
  // before initialisation.
  EXPECT_EQ(Journal("consent").total(), 0u);
  EXPECT_EQ(Journal("admob").Count("initialize"), 0u);
  EXPECT_TRUE(notes_.empty());
  EXPECT_EQ(m.queuedRequests(), 1u) << "the request is kept, not lost";
}

TEST_F(AdManagerTest, MemoryAtTheMinimumStarts) {
  // Device memory equals the minimum exactly, which makes the limit inclusive: 2048 passes where
  // 1024 was held back.
  Install("", false, true, 2048);
  AdManager& m = MakeAdapter(ThreeInterstitials(), 2048);
  EXPECT_TRUE(StepUntilReady());
  EXPECT_TRUE(m.gdprConcluded());
}

TEST_F(AdManagerTest, AnSdkThatNeverInitialisesLeavesRequestsQueuedAndSaysSo) {
  Install(R"("consent": {"status": "NotRequired"}, "initialize": {"completes": false})");
  AdManager& m = MakeAdapter(ThreeInterstitials());
  m.LoadInterstitialAd(0, Note("requested"), {}, {});
  world_.StepSeconds(31);
  // Consent concludes on its own, so this gate opens even though initialisation never completes
  // and the request stays queued.
  EXPECT_TRUE(m.gdprConcluded());
  EXPECT_FALSE(m.initialized());
  EXPECT_EQ(m.queuedRequests(), 1u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "has not reported its initialisation"));
}

TEST_F(AdManagerTest, GenerateAdRequestAddsOnlyTheCollapsibleParameter) {
  Install();
  AdManager& m = MakeAdapter(ThreeInterstitials());
  const auto collapsible = m.GenerateAdRequest(true, Note("requested"));
  // An empty callback is accepted here, and a plain request carries no extras at all.
  const auto plain = m.GenerateAdRequest(false, {});
  EXPECT_EQ(collapsible.Extras, (std::map<std::string, std::string>{{"collapsible", "bottom"}}));
  EXPECT_TRUE(plain.Extras.empty());
  EXPECT_TRUE(notes_.empty()) << "the request event is delivered a frame later";
  world_.Step();
  EXPECT_EQ(notes_, (std::vector<std::string>{"requested"}));
}

TEST_F(AdManagerTest, RetrySpacingDoublesUpToSixtyFourSeconds) {
  // The argument counts retries already made: 0 gives 2 seconds, 4 gives 32 and 5 gives 64. From 6
  // on, doubling would give 128 or more, so the cap applies. Exact comparison works because powers
  // of two are exact in a float.
  const std::vector<float> expected = {2, 4, 8, 16, 32, 64, 64, 64};
  for (int n = 0; n < static_cast<int>(expected.size()); ++n) {
    EXPECT_EQ(RetryDelay(n), expected[static_cast<std::size_t>(n)]) << "after " << n << " retries";
  }
}

TEST_F(AdManagerTest, ALaterDuplicateDestroysItself) {
  Install();
  AdManager& first = MakeAdapter(ThreeInterstitials());
  engine::SceneObject& other = world_.CreateObject("AdMob (copy)");
  other.AddComponent<AdManager>();
  // The copy is gone after one step, and Main must still point at the first adapter.
  world_.Step();
  EXPECT_EQ(AdManager::Main, &first);
  EXPECT_EQ(world_.Find("AdMob (copy)"), nullptr);
}

}  // namespace
}  // namespace TorvaskAssets::AdMob::testing
