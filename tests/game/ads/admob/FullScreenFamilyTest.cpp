// The interstitial, rewarded and rewarded-interstitial units: rotation with exclusions, retries
// at 2, 4, 8, 16, 32 and 64 seconds, reloads after completion, development-build test units,
// our own load time-out, and a shown ad's callbacks, reward and revenue.
#include "game/ads/admob/FullScreenFamily.h"

#include <gtest/gtest.h>

#include "sdk/ads/AdScreen.h"
#include "tests/game/ads/admob/AdMobWorld.h"

namespace TorvaskAssets::AdMob::testing {
namespace {

// Exercises the full-screen formats through the manager, mostly with interstitials: which unit a
// load picks, when a failed one is tried again, and what a shown ad calls back and reports. Index
// -1 asks for the rotation, any other index used here names a unit. The usual path is Install,
// MakeAdapter, StepUntilReady, a load, a display, then a close, with steps between because loads
// and countdowns take simulated time. This config loads in 0.2 s, counts down for 2 s and leaves
// the ad up, so CloseTheAd decides when it ends.
const char* kNoAutoClose =
    R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
       "ads": {"defaults": {"loadSeconds": 0.2, "countdownSeconds": 2, "autoClose": false}})";

class FullScreenFamilyTest : public AdMobWorld {
 protected:
  // The loads the SDK was asked for, as times.
  std::vector<double> LoadTimes() {
    std::vector<double> t;
    for (const auto& e : Journal("admob").Entries("load"))
      t.push_back(e["time"].get<double>());
    return t;
  }
  // Returns void because the ASSERT_ macros need it; a failure leaves only this helper, and the
  // calling test goes on.
  void CloseTheAd() {
    std::string why;
    ASSERT_TRUE(sdk::ads::AdScreen::Of(world_).Close(why)) << why;
  }
};

TEST_F(FullScreenFamilyTest, RotationSkipsExcludedUnits) {
  Install();
  Units u;
  u.interstitial = {Unit("unit-a"), Unit("unit-b", true), Unit("unit-c")};
  MakeAdapter(u);
  std::vector<int> picked, last;
  // AdIDIndex advances the rotation on each call, so it is called directly, without loads or
  // steps. Unit 1 is excluded, giving 0, 2 and then 0 again.
  for (int k = 0; k < 5; ++k) {
    picked.push_back(interstitial_->AdIDIndex());
    last.push_back(interstitial_->_lastAdIndex);
  }
  EXPECT_EQ(picked, (std::vector<int>{0, 2, 0, 2, 0}));
  EXPECT_EQ(last, picked) << "_lastAdIndex is never the excluded unit";
}

TEST_F(FullScreenFamilyTest, RotationWithEveryUnitExcludedLoadsNothing) {
  Install();
  Units u;
  u.interstitial = {Unit("unit-a", true)};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  // The rotation has no unit to pick here, so the request ends in an error line and no load.
  m.LoadInterstitialAd(-1, {}, {}, {});
  world_.StepSeconds(1);
  EXPECT_EQ(Journal("admob").Count("load"), 0u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "excluded from autoplay"));
}

TEST_F(FullScreenFamilyTest, ARotationLoadOfAUnitHoldingAnAdStartsNoLoad) {
  Install(kNoAutoClose);
  Units u;
  u.interstitial = {Unit("unit-a-0123456789")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(-1, {}, {}, {});
  world_.StepSeconds(1);
  ASSERT_TRUE(m.IsInterstitialAvailable(-1));
  // With one unit the rotation comes back to index 0, which still holds its ad, so the request is
  // answered with a log line and the load count stays at 1.
  m.LoadInterstitialAd(-1, {}, {}, {});
  world_.StepSeconds(1);
  EXPECT_EQ(Journal("admob").Count("load"), 1u);
  EXPECT_TRUE(log_.Contains(
      "Interstitial Ad already loaded at Index : 0 with ID : unit...(17 characters)"));
  EXPECT_FALSE(log_.Contains("unit-a-0123456789"))
      << "the account's ad unit is never logged in full";
}

TEST_F(FullScreenFamilyTest, AFailedLoadByIndexIsRetriedOnTheSameUnitAtGrowingSpacing) {
  Install(R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
             "ads": {"defaults": {"fillRate": 0, "loadSeconds": 0}})");
  Units u;
  // The second unit is there so that a retry wandering to another unit would be seen.
  u.interstitial = {Unit("unit-a"), Unit("unit-b")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(1, {}, {}, Note("failed"));
  // 191 s in all: seven retries at 2, 6, 14, 30, 62, 126 and 190 s, plus 1 s to spare. With the
  // first load that makes eight, and the last two gaps show the spacing stops growing at 64 s.
  world_.StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  const std::vector<double> t = LoadTimes();
  ASSERT_EQ(t.size(), 8u);
  const std::vector<double> spacing = {2, 4, 8, 16, 32, 64, 64};
  for (std::size_t k = 0; k < spacing.size(); ++k) {
    EXPECT_NEAR(t[k + 1] - t[k], spacing[k], 0.05) << "retry " << k + 1;
  }
  EXPECT_EQ(Count("failed"), 8) << "every failure reaches the caller's callback";
  for (const auto& e : Journal("admob").Entries("load")) {
    EXPECT_EQ(e["unit"], Journal("admob").Entries("load")[0]["unit"]) << "always the same unit";
  }
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Error Loading Interstitial Ad : No fill."));
}

TEST_F(FullScreenFamilyTest, AFailedRotationLoadIsRetriedOnTheNextUnitTwoSecondsLater) {
  Install(R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
             "ads": {"defaults": {"fillRate": 0, "loadSeconds": 0}})");
  Units u;
  // The IDs differ in their first four characters, the only part compared below.
  u.interstitial = {Unit("aaaa-unit-0123456789"), Unit("bbbb-unit-0123456789")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(-1, {}, {}, {});
  world_.StepSeconds(2.5);
  const auto loads = Journal("admob").Entries("load");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0]["unit"].get<std::string>().substr(0, 4), "aaaa");
  EXPECT_EQ(loads[1]["unit"].get<std::string>().substr(0, 4), "bbbb");
  EXPECT_NEAR(loads[1]["time"].get<double>() - loads[0]["time"].get<double>(), 2.0, 0.05);
}

TEST_F(FullScreenFamilyTest, ARetryThatFindsNoConnectionWaitsInTheQueue) {
  Install(R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
             "ads": {"defaults": {"fillRate": 0, "loadSeconds": 0}})");
  Units u;
  u.interstitial = {Unit("unit-a")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(0, {}, {}, {});
  // Long enough for the first load to fail while still online, with its retry due at 2 s. The
  // connection goes before that, so the retry finds none and is queued.
  world_.StepSeconds(0.5);
  SetReachable(false);
  world_.StepSeconds(3);
  EXPECT_EQ(m.queuedRequests(), 1u);
  EXPECT_EQ(interstitial_->_adUnits[0]._adRequestsSent, 0) << "the count starts over";
}

TEST_F(FullScreenFamilyTest, DevelopmentBuildsLoadThePublishedSampleUnits) {
  Install(kNoAutoClose, /*developmentBuild=*/true);
  Units u;
  u.interstitial = {Unit("unit-own-interstitial")};
  u.rewarded = {Unit("unit-own-rewarded")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(0, {}, {}, {});
  // One load by index and one by rotation, so both ways in are seen to swap the unit.
  m.LoadRewardedAd(-1, {}, {}, {});
  world_.StepSeconds(1);
  for (const auto& e : Journal("admob").Entries("load")) {
    EXPECT_EQ(e["unit"].get<std::string>().substr(0, 4), "ca-a") << e.dump();
  }
  // Also keeps the loop above from passing on an empty journal.
  EXPECT_EQ(Journal("admob").Count("load"), 2u);
}

TEST_F(FullScreenFamilyTest, ALoadThatNeverAnswersFailsAfterOurTimeOutAndIsRetried) {
  Install(R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
             "ads": {"defaults": {"loadSeconds": 86400}})");
  Units u;
  u.interstitial = {Unit("unit-a")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(0, {}, {}, Note("failed"));
  // 29 s is inside the limit and 30.5 s past it, which pins the time-out between the two.
  world_.StepSeconds(29);
  EXPECT_EQ(Count("failed"), 0);
  world_.StepSeconds(1.5);
  EXPECT_EQ(Count("failed"), 1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Error Loading Interstitial Ad : no answer after 30 s"));
  world_.StepSeconds(2.1);
  EXPECT_EQ(Journal("admob").Count("load"), 2u) << "retried 2 s after the time-out";
}

TEST_F(FullScreenFamilyTest, InterstitialShowDeliversEveryCallbackAndItsRevenue) {
  Install(kNoAutoClose);
  Units u;
  u.interstitial = {Unit("unit-a")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(-1, {}, Note("loaded"), {});
  world_.StepSeconds(1);
  ASSERT_EQ(notes_, (std::vector<std::string>{"loaded"}));
  // Listeners on the manager's event run in addition to the show's own callbacks; the order
  // checked below puts the show's close first.
  m.InterstitialAdEvents.OnAdClose.AddListener(Note("event close"));
  m.DisplayInterstitialAd(-1, false, Note("open"), Note("close"), Note("view"), Note("fail"));
  // The flag is up as soon as the display call returns, before any step.
  EXPECT_TRUE(m.InterstitialAdActive);
  // Past the 2 s countdown, so the view is noted while the ad is still on screen; close waits for
  // CloseTheAd.
  world_.StepSeconds(2.5);
  EXPECT_EQ(notes_, (std::vector<std::string>{"loaded", "open", "view"}));
  CloseTheAd();
  world_.StepFrames(3);
  EXPECT_FALSE(m.InterstitialAdActive);
  EXPECT_EQ(notes_, (std::vector<std::string>{"loaded", "open", "view", "close", "event close"}));
  const auto impressions = Journal("attribution").Entries("impression");
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0]["mediation_platform"], "admob");
  // eCPM is revenue per thousand impressions: 0.0025 for this one x 1000 = 2.5.
  EXPECT_DOUBLE_EQ(impressions[0]["ad_ecpm"].get<double>(), 2.5);
  EXPECT_DOUBLE_EQ(impressions[0]["customProperties"]["custom_ad_impression"].get<double>(),
                   0.0025);
}

TEST_F(FullScreenFamilyTest, RewardIsGrantedOncePerCompletedViewAndNeverForASkip) {
  Install(kNoAutoClose);
  Units u;
  u.rewarded = {Unit("unit-r")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.RewardedAdEvents.OnRewardGranted.AddListener(Note("event reward"));
  m.LoadRewardedAd(-1, {}, {}, {});
  world_.StepSeconds(1);
  m.DisplayRewardedAd(-1, false, {}, Note("close"), {}, {}, Note("reward"));
  // Half of the 2 s countdown: closing now is a skip, which calls close but grants nothing.
  world_.StepSeconds(1);
  CloseTheAd();  // skipped half-way
  world_.StepFrames(3);
  EXPECT_EQ(Count("reward"), 0);
  EXPECT_EQ(Count("close"), 1);
  // Nothing was loaded since the skip, so this display has no ad to show and the close count stays
  // at 1.
  m.DisplayRewardedAd(-1, false, {}, Note("close"), {}, {}, Note("reward"));
  world_.StepFrames(3);
  EXPECT_EQ(Count("close"), 1) << "a shown ad is used up: nothing may show twice";
  m.LoadRewardedAd(-1, {}, {}, {});
  world_.StepSeconds(1);
  m.DisplayRewardedAd(-1, false, {}, Note("close"), {}, {}, Note("reward"));
  world_.StepSeconds(2.5);
  CloseTheAd();
  world_.StepFrames(3);
  // One reward over three display calls: a skip, an empty one and a completed view.
  EXPECT_EQ(Count("reward"), 1);
  EXPECT_EQ(Count("event reward"), 1);
  EXPECT_TRUE(log_.Contains("Reward coins Granted : 10"));
}

TEST_F(FullScreenFamilyTest, ShowWithRotationAndReloadLoadsTheNextAdAfterClosing) {
  Install(kNoAutoClose);
  Units u;
  u.interstitial = {Unit("unit-a"), Unit("unit-b")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(-1, Note("requested"), {}, {});
  world_.StepSeconds(1);
  m.DisplayInterstitialAd(-1, true, {}, {}, {}, {});
  world_.StepSeconds(2.5);
  CloseTheAd();
  world_.StepSeconds(1);
  EXPECT_EQ(Count("requested"), 2) << "the reload uses the callbacks of the rotation load";
  EXPECT_TRUE(m.IsInterstitialAvailable(-1));
  // The first load took unit 0, so the reload after closing moved the rotation on to unit 1.
  EXPECT_EQ(interstitial_->_lastAdIndex, 1);
}

struct CompletionCase {
  const char* name;
  int index;    // of the show
  bool reload;  // of the show
  bool failIt;  // the ad fails on screen instead of being closed
  // Includes the load made before the show, so 1 means no reload.
  std::size_t loadsAfter;
};

class ReloadAfterCompletionTest : public FullScreenFamilyTest,
                                  public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(ReloadAfterCompletionTest, TheNextAdIsLoadedOnlyWhenTheShowAskedForIt) {
  const CompletionCase& c = GetParam();
  Install(kNoAutoClose);
  Units u;
  // With a single unit, the rotation and index 0 end at the same ad, so one load serves both kinds
  // of show.
  u.interstitial = {Unit("unit-a")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(0, {}, {}, {});
  world_.StepSeconds(1);
  m.DisplayInterstitialAd(c.index, c.reload, {}, {}, {}, {});
  world_.StepSeconds(2.5);
  if (c.failIt) {
    sdk::ads::AdScreen::Of(world_).Fail("automation");
  } else {
    CloseTheAd();
  }
  world_.StepSeconds(1);
  EXPECT_EQ(Journal("admob").Count("load"), c.loadsAfter);
  EXPECT_FALSE(m.InterstitialAdActive);
}

// Failing on screen counts as completion: it reloads just as closing does, if the show asked for
// it. A rotation show that is closed and reloads has its own test above, so it has no row here.
INSTANTIATE_TEST_SUITE_P(
    Shows, ReloadAfterCompletionTest,
    ::testing::Values(CompletionCase{"ByIndexClosed", 0, true, false, 2},
                      CompletionCase{"ByIndexFailed", 0, true, true, 2},
                      CompletionCase{"ByIndexWithoutReload", 0, false, false, 1},
                      CompletionCase{"RotationFailed", -1, true, true, 2},
                      CompletionCase{"RotationWithoutReload", -1, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreenFamilyTest, AShowWhileAnotherAdIsOnScreenFailsAndClearsItsFlag) {
  Install(kNoAutoClose);
  Units u;
  u.interstitial = {Unit("unit-a")};
  u.rewarded = {Unit("unit-r")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(0, {}, {}, {});
  m.LoadRewardedAd(0, {}, {}, {});
  world_.StepSeconds(1);
  m.DisplayInterstitialAd(0, false, {}, {}, {}, {});
  world_.Step();
  // The rewarded unit holds an ad of its own, so what stops it is the occupied screen and not a
  // missing load.
  m.DisplayRewardedAd(0, false, {}, {}, {}, Note("view fail"), Note("reward"));
  world_.StepFrames(3);
  EXPECT_EQ(Count("view fail"), 1);
  // The refused ad must clear its own flag and leave alone that of the interstitial, which is
  // still on screen.
  EXPECT_FALSE(m.RewardedAdActive);
  EXPECT_TRUE(m.InterstitialAdActive);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Rewarded ad Failed to Show. another ad is on screen"));
}

TEST_F(FullScreenFamilyTest, InterstitialDisplayWithNothingLoadedWarnsAndCallsNothing) {
  Install(kNoAutoClose);
  Units u;
  u.interstitial = {Unit("unit-a")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  // Not even the fail callback runs, so a caller must not wait for one after a show with nothing
  // loaded; the warning is the sign to look for.
  m.DisplayInterstitialAd(-1, false, Note("open"), Note("close"), Note("view"), Note("fail"));
  world_.StepFrames(3);
  EXPECT_TRUE(notes_.empty());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Interstitial Ad Not Ready"));
}

TEST_F(FullScreenFamilyTest, InstantRewardedLoadsThenShowsAndEndsTheWaitOnFailure) {
  Install(R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
             "ads": {"rewarded": {"fillRate": 0, "loadSeconds": 0.2}})");
  Units u;
  u.rewarded = {Unit("unit-r")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m._onInstantAdLoading.AddListener(Note("loading"));
  m._onInstantAdFinished.AddListener(Note("finished"));
  m._onAdNotAvailable.AddListener(Note("not available"));
  m.InstantRewardedAd(0, {}, {}, Note("load fail"), {}, {}, {}, {}, {});
  world_.StepSeconds(1);
  // The order matters: the wait is announced, the caller's own failure callback runs, and only
  // then is the wait ended and the ad reported as not available.
  EXPECT_EQ(notes_,
            (std::vector<std::string>{"loading", "load fail", "finished", "not available"}));
  EXPECT_EQ(Journal("admob").Count("load"), 1u) << "an instant load is not retried";
}

TEST_F(FullScreenFamilyTest, AnInstantAdNeedsAnIndex) {
  Install();
  Units u;
  u.interstitial = {Unit("unit-a")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m._onInstantAdFinished.AddListener(Note("finished"));
  // Refused although the list has a usable unit: an instant ad does not fall back on the rotation.
  // The finished event still fires.
  m.InstantInterstitialAd(-1, {}, {}, {}, {}, {}, {}, {});
  world_.StepFrames(3);
  EXPECT_EQ(notes_, (std::vector<std::string>{"finished"})) << "the game never waits for it";
  EXPECT_EQ(Journal("admob").Count("load"), 0u);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "an instant ad needs an ad index"));
}

TEST_F(FullScreenFamilyTest, AnEmptyUnitListIsReportedAndRefusesLoads) {
  Install();
  // Built by hand because MakeAdapter adds a format component only when its unit list is not
  // empty.
  engine::SceneObject& root = world_.CreateDormant("AdMob");
  root.AddComponent<AdManager>();
  root.AddComponent<AdMobInitialization>();
  root.AddComponent<InterstitiallAd>();
  world_.FinishBuilding(root);
  // StepUntilReady reads manager_, which MakeAdapter would have set. The adapter gets ready even
  // with no units.
  manager_ = root.GetComponent<AdManager>();
  ASSERT_TRUE(StepUntilReady());
  manager_->LoadInterstitialAd(-1, {}, {}, {});
  world_.StepSeconds(1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "the scene gives no ad units"));
  EXPECT_EQ(Journal("admob").Count("load"), 0u);
}

}  // namespace
}  // namespace TorvaskAssets::AdMob::testing
