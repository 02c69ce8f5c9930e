// App-open units: unit 0 is preferred whenever it holds an ad, an ad never shown is replaced
// after four hours, and a queued load replays with its callbacks in their roles.
#include "game/ads/admob/AppOpenedAd.h"

#include <gtest/gtest.h>

#include "game/ads/mediation/manager/AdsManager.h"
#include "sdk/ads/AdScreen.h"
#include "tests/game/ads/admob/AdMobWorld.h"

namespace TorvaskAssets::AdMob::testing {
namespace {

// Loads and shows app-open ads through the manager and follows them by notes, the ad screen, the
// log and the load journal. Units are built by AppOpenUnit, and most tests use the quick, quiet
// config below. After Install and MakeAdapter they step until the adapter can serve ads before
// loading; the queue test loads while offline instead, to see the request kept and replayed. The
// last group adds an ads manager to the scene and varies its network order.
AppOpenAdUnit AppOpenUnit(std::string id) {
  AppOpenAdUnit u;
  u.AdUnitID = std::move(id);
  return u;
}

// Ads load in 0.2 s, count down for 1 s and then stay up until closed, so the test decides when an
// ad leaves.
const char* kQuiet =
    R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
       "ads": {"defaults": {"loadSeconds": 0.2, "countdownSeconds": 1, "autoClose": false}})";

class AppOpenedAdTest : public AdMobWorld {};

TEST_F(AppOpenedAdTest, AShowAskedForAnotherUnitShowsUnitZeroWhenItHoldsAnAd) {
  Install(kQuiet);
  Units u;
  u.appOpen = {AppOpenUnit("zero-unit-0123456789"), AppOpenUnit("one--unit-0123456789"),
               AppOpenUnit("two--unit-0123456789")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadAppOpenAd(0, false, {}, {}, {}, {}, {}, {}, {});
  // Unit 1 is left empty, while unit 2 really holds an ad, so showing unit 0 is a preference and
  // not a fallback.
  m.LoadAppOpenAd(2, false, {}, {}, {}, {}, {}, {}, {});
  world_.StepSeconds(1);
  ASSERT_TRUE(m.IsAppOpenAvailable(2));
  m.ShowAppopenAd(2, Note("shown"), Note("not available"), {}, {}, {});
  const auto* onScreen = sdk::ads::AdScreen::Of(world_).current();
  ASSERT_NE(onScreen, nullptr);
  EXPECT_EQ(onScreen->ad.unitId, "zero-unit-0123456789");
  EXPECT_EQ(notes_, (std::vector<std::string>{"shown"}));
  // The log carries the first four characters of the ID and its length, here 20.
  EXPECT_TRUE(log_.Contains("Showing App Open ad at index : 0 with ID : zero...(20 characters)"));
}

TEST_F(AppOpenedAdTest, NothingLoadedCallsNotAvailableAtOnce) {
  Install(kQuiet);
  Units u;
  u.appOpen = {AppOpenUnit("zero-unit")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.ShowAppopenAd(-1, Note("shown"), Note("not available"), {}, {}, {});
  // No step lies between the show and this check: the callback runs inside ShowAppopenAd.
  EXPECT_EQ(notes_, (std::vector<std::string>{"not available"}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "App Open Ad Not Ready"));
}

TEST_F(AppOpenedAdTest, AnAdNeverShownIsReplacedAfterFourHours) {
  Install(kQuiet);
  Units u;
  u.appOpen = {AppOpenUnit("zero-unit")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadAppOpenAd(0, false, {}, {}, {}, {}, {}, {}, {});
  world_.StepSeconds(1, 0.1);
  ASSERT_EQ(Journal("admob").Count("load"), 1u);
  // Now 14399 s after the load was asked for, just short of 4 x 3600 = 14400; the next 3 s cross
  // the limit and leave time for the 0.2 s replacement load. Steps of 0.1 s keep the run to about
  // 144,000 frames.
  world_.StepSeconds(14398, 0.1);
  EXPECT_EQ(Journal("admob").Count("load"), 1u);
  world_.StepSeconds(3, 0.1);
  EXPECT_EQ(Journal("admob").Count("load"), 2u);
  EXPECT_TRUE(m.IsAppOpenAvailable(0));
}

TEST_F(AppOpenedAdTest, ALoadThatNeverAnswersFailsAfterOurTimeOutAndIsRetried) {
  // A load of 86400 s outlasts the test, so the failure can only come from the adapter's own 30 s
  // limit.
  Install(R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
             "ads": {"appOpen": {"loadSeconds": 86400}})");
  Units u;
  u.appOpen = {AppOpenUnit("zero-unit")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadAppOpenAd(0, false, {}, {}, Note("failed"), {}, {}, {}, {});
  world_.StepSeconds(30.5);
  EXPECT_EQ(notes_, (std::vector<std::string>{"failed"}));
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Warning, "Error Loading App Open Ad : no answer after 30 s"));
  // 32.6 s in total, past the 30 + 2 s at which the retry is due.
  world_.StepSeconds(2.1);
  EXPECT_EQ(Journal("admob").Count("load"), 2u) << "retried 2 s after the time-out";
}

TEST_F(AppOpenedAdTest, AQueuedLoadKeepsEachCallbackInItsRole) {
  Install(kQuiet, false, /*reachable=*/false);
  Units u;
  u.appOpen = {AppOpenUnit("zero-unit")};
  AdManager& m = MakeAdapter(u);
  // Seven different notes, so callbacks swapped on their way through the queue would show up in
  // notes_.
  m.LoadAppOpenAd(0, false, Note("requested"), Note("loaded"), Note("load failed"), Note("open"),
                  Note("close"), Note("view"), Note("view failed"));
  world_.StepSeconds(2);
  ASSERT_EQ(m.queuedRequests(), 1u);
  SetReachable(true);
  ASSERT_TRUE(StepUntilReady());
  world_.StepSeconds(2);
  EXPECT_EQ(notes_, (std::vector<std::string>{"requested", "loaded"}));
  // Empty callbacks here, so the open, view and close noted below come from those handed to the
  // load.
  m.ShowAppopenAd(0, {}, {}, {}, {}, {});
  // Longer than the 1 s countdown, so the view completes before the ad is closed.
  world_.StepSeconds(1.5);
  std::string why;
  ASSERT_TRUE(sdk::ads::AdScreen::Of(world_).Close(why)) << why;
  world_.StepFrames(3);
  EXPECT_EQ(notes_, (std::vector<std::string>{"requested", "loaded", "open", "view", "close"}));
}

TEST_F(AppOpenedAdTest, TheReturnToTheForegroundShowsAnAdUnlessRestricted) {
  Install(kQuiet);
  Units u;
  u.appOpen = {AppOpenUnit("zero-unit")};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.LoadAppOpenAd(0, false, {}, {}, {}, {}, {}, {}, {});
  world_.StepSeconds(1);
  m.SetRestrictBackgroundAppOpen(true);
  world_.SetApplicationPaused(true);
  world_.SetApplicationPaused(false);
  world_.StepFrames(3);
  EXPECT_FALSE(sdk::ads::AdScreen::Of(world_).busy());
  // The ad held back is still there: lifting the restriction is enough, with no new load asked for
  // by the test.
  m.SetRestrictBackgroundAppOpen(false);
  world_.SetApplicationPaused(true);
  world_.SetApplicationPaused(false);
  world_.StepFrames(3);
  EXPECT_TRUE(sdk::ads::AdScreen::Of(world_).busy());
}

// With an ads manager in the scene, a return to the foreground shows AdMob's app-open ad only
// when AdMob is the manager's main app-open network.
struct ForegroundCase {
  const char* name;
  Drevanto::AD_TYPE main;
  Drevanto::AD_TYPE fallback;
  bool shows;
};

class AppOpenedAdWithAdsManager : public AppOpenedAdTest,
                                  public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(AppOpenedAdWithAdsManager, TheForegroundShowsAdMobsAdOnlyWhenItIsTheMainNetwork) {
  const ForegroundCase& c = GetParam();
  Install(kQuiet);
  Units u;
  u.appOpen = {AppOpenUnit("zero-unit")};
  AdManager& m = MakeAdapter(u);
  engine::SceneObject& ads = world_.CreateDormant("ads");
  auto& manager = ads.AddComponent<Drevanto::AdsManager>();
  // Order counts: main network first, fallback second. It is set while the object is dormant,
  // before FinishBuilding.
  manager.Appopen_Type = {c.main, c.fallback};
  world_.FinishBuilding(ads);
  ASSERT_TRUE(StepUntilReady());
  m.LoadAppOpenAd(0, false, {}, {}, {}, {}, {}, {}, {});
  world_.StepSeconds(1);
  world_.SetApplicationPaused(true);
  world_.SetApplicationPaused(false);
  world_.StepFrames(3);
  EXPECT_EQ(sdk::ads::AdScreen::Of(world_).busy(), c.shows);
}

// The last row is the telling one: with AdMob as the fallback, its loaded ad still does not show.
INSTANTIATE_TEST_SUITE_P(
    Networks, AppOpenedAdWithAdsManager,
    ::testing::Values(ForegroundCase{"admobMain", Drevanto::AD_TYPE::ADMOB,
                                     Drevanto::AD_TYPE::APPLOVIN, true},
                      ForegroundCase{"applovinMain", Drevanto::AD_TYPE::APPLOVIN,
                                     Drevanto::AD_TYPE::APPLOVIN, false},
                      ForegroundCase{"admobFallback", Drevanto::AD_TYPE::APPLOVIN,
                                     Drevanto::AD_TYPE::ADMOB, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TorvaskAssets::AdMob::testing
