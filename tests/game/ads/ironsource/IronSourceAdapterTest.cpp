// The ironSource adapter against the LevelPlay stand-in: the memory minimum and the consent
// gate, the back-off of failed interstitial and banner loads, the on-screen flags, one-shot
// callbacks (a reward reported twice, a failed show followed by late notifications), a rewarded
// request with nothing ready, the app's pause, revenue to analytics and attribution, and the
// two ad buttons' event names.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/ads/ironsource/AdButtons.h"
#include "game/ads/ironsource/Banner.h"
#include "game/ads/ironsource/Interstitial.h"
#include "game/ads/ironsource/IronSourceManager.h"
#include "game/ads/ironsource/Rewarded.h"
#include "tests/game/ads/applovin/NetworkWorld.h"

namespace TorvaskAssets::IronSource::testing {
namespace {

// Plays both sides of the adapter: tests call the static Interstitial, Rewarded and Banner
// functions as the game would, and some call the notification functions as the network would.
// Install must come first with the network's settings in its second field, then MakeAdapter; the
// tests that need a live network then wait for StepUntilInitialized, and for Ready where an ad
// must be loaded. The outcome is read from the "ironsource" journal, the captured log, the
// manager's state and notes_, whose order shows the order in which the callbacks ran.
constexpr const char* kFills =
    R"("initialize": {"seconds": 0}, "appKey": "secret-levelplay-key-0123456789",
       "ads": {"defaults": {"loadSeconds": 0, "countdownSeconds": 1, "ecpmUsd": 3}})";
// Initialisation still succeeds with these settings, but each load fails at once, so the gaps
// between recorded loads are the back-off delays.
constexpr const char* kNoFill =
    R"("initialize": {"seconds": 0}, "ads": {"defaults": {"loadSeconds": 0, "fillRate": 0}})";

class IronSourceAdapterTest : public TorvaskAssets::testing::NetworkWorld {
 protected:
  // The fields are written while the object is dormant, before FinishBuilding starts the
  // component. The default minimum of 0 rules out no device, and a zero _loadRequestsDelay keeps
  // extra waiting out of the measured times.
  IronSourceManager& MakeAdapter(int minimumRamMb = 0) {
    engine::SceneObject& root = world_.CreateDormant("IronSource");
    manager_ = &root.AddComponent<IronSourceManager>();
    manager_->_minimumRamRequired = minimumRamMb;
    manager_->_loadRequestsDelay = 0;
    world_.FinishBuilding(root);
    return *manager_;
  }
  // Says that the network is up, not that an ad has loaded; a test that shows an ad waits for
  // Ready as well.
  bool StepUntilInitialized() {
    return StepUntil([this] { return manager_->initialized(); });
  }

  // Null until MakeAdapter runs; the component belongs to world_.
  IronSourceManager* manager_ = nullptr;
};

TEST_F(IronSourceAdapterTest, InitialisesAfterTheConsentGateWithTheConfiguredKeyMasked) {
  Install({"", kFills});
  IronSourceManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  EXPECT_TRUE(log_.Contains("Level Play Initialized Successfully"));
  const auto init = Journal("ironsource").Entries("init");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0]["appKey"].get<std::string>().find("0123456789"), std::string::npos)
      << init[0].dump();
  // Compared as an ordered array, so swapping the two formats in the adapter would fail here.
  EXPECT_EQ(init[0]["adUnits"], (sdk::Record{"REWARDED_VIDEO", "INTERSTITIAL"}));
  EXPECT_EQ(Journal("ironsource").Count("shouldTrackNetworkState"), 1u);
  EXPECT_EQ(Journal("ironsource").Count("launchTestSuite"), 0u) << "release build";
  EXPECT_TRUE(m.CanShowAd());
  // The test has requested no load, so reaching this state shows that the adapter loads both
  // formats by itself after initialisation.
  EXPECT_TRUE(StepUntil([] { return Interstitial::Ready() && Rewarded::Ready(); }));
}

TEST_F(IronSourceAdapterTest, BelowItsMemoryMinimumTheNetworkNeverStarts) {
  Install({"", kFills, /*memoryMb=*/1024});
  // The minimum is a field of the manager here, so the test sets it: 1024 MB is under 2048 MB and
  // the SDK is not called.
  IronSourceManager& m = MakeAdapter(/*minimumRamMb=*/2048);
  world_.StepSeconds(5);
  EXPECT_FALSE(m.initialized());
  EXPECT_FALSE(m.CanShowAd());
  EXPECT_EQ(Journal("ironsource").Count("init"), 0u);
  // The static query must answer false, not fail, when the network has not been initialised.
  EXPECT_FALSE(Interstitial::Ready());
}

// ---- back-off ----

TEST_F(IronSourceAdapterTest, FailedInterstitialLoadsBackOffUpTo64Seconds) {
  Install({"", kNoFill});
  MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  // The waits add up to 190 s, with loads at about 0, 2, 6, 14, 30, 62, 126 and 190 s. The extra
  // second takes in the eighth, and the next would be another 64 s away.
  world_.StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  const auto times = TimesOf("ironsource", "loadInterstitial");
  ASSERT_EQ(times.size(), 8u);
  // Doubles from 2 up to 64 and then stays there; the repeated 64 is what proves the cap. Eight
  // loads give these seven gaps.
  const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.05) << "reload " << i + 1;
  }
}

TEST_F(IronSourceAdapterTest, AReadyNotificationResetsTheBackOff) {
  Install({"", kNoFill});
  IronSourceManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  // By 7 s the loads at 0, 2 and 6 s have failed, so the counter stands at 3 and an 8 s wait is
  // pending.
  world_.StepSeconds(2 + 4 + 1);
  ASSERT_EQ(m.interstitial._reloadRequests, 3);
  Interstitial::Ready("stand-in");
  EXPECT_EQ(m.interstitial._reloadRequests, 0);
  EXPECT_FALSE(m.interstitial._reloadRoutine.running()) << "the pending reload is stopped";
  // The first failure after the reset, so the wait starts again at 2 s instead of going on to 16
  // s.
  Interstitial::LoadFailed("no fill");
  const std::size_t before = Journal("ironsource").Count("loadInterstitial");
  // Stops just short of the 2 s wait; the further 0.2 s crosses it. Together the two checks pin
  // the delay between 1.9 and 2.1 s.
  world_.StepSeconds(1.9);
  EXPECT_EQ(Journal("ironsource").Count("loadInterstitial"), before);
  world_.StepSeconds(0.2);
  EXPECT_EQ(Journal("ironsource").Count("loadInterstitial"), before + 1) << "2 s again";
}

// The two flags are opposites in both cases: a failure is followed by a reload while no banner has
// loaded yet, and by nothing once one has.
struct BannerFailureCase {
  const char* name;
  bool loadedBefore;
  bool schedulesReload;
};

class IronSourceBannerTest : public IronSourceAdapterTest,
                             public ::testing::WithParamInterface<BannerFailureCase> {};

TEST_P(IronSourceBannerTest, ABannerFailureRetriesOnlyUntilTheFirstBannerLoaded) {
  Install({"", kFills});
  IronSourceManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  if (GetParam().loadedBefore) {
    // Starts the banner load; two steps are enough for the zero-second load to report back and set
    // _loaded.
    Banner::Init();
    world_.Step();
    world_.Step();
    ASSERT_TRUE(m.banner._loaded);
    EXPECT_TRUE(log_.Contains("Banner Loaded : "));
  }
  // The settings fill each load, so the failure is delivered by hand. This also lets both cases
  // begin from the same notification.
  Banner::LoadFailed("509 : no fill");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Banner Load Failed : 509 : no fill"));
  EXPECT_EQ(m.banner._reloadRoutine.running(), GetParam().schedulesReload);
  const std::size_t before = Journal("ironsource").Count("loadBanner");
  // Covers the first wait of 2 s. The reload then fills, so the retrying case adds exactly one
  // load to the count.
  world_.StepSeconds(3);
  EXPECT_EQ(Journal("ironsource").Count("loadBanner"),
            before + (GetParam().schedulesReload ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Banner, IronSourceBannerTest,
                         ::testing::Values(BannerFailureCase{"BeforeAnyLoadRetries", false, true},
                                           BannerFailureCase{"AfterAFirstLoadSchedulesNothing",
                                                             true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- shows ----

struct FlagCase {
  const char* name;
  bool rewarded;
  // Picks the way the show ends: true expects the failure callback, false the close callback. Both
  // endings must release the hold on app-open ads.
  bool showFails;
};

class IronSourceFlagTest : public IronSourceAdapterTest,
                           public ::testing::WithParamInterface<FlagCase> {};

TEST_P(IronSourceFlagTest, AppOpenIsHeldBackFromTheShowRequestUntilTheAdEnds) {
  // Inserts the extra setting in front of "ecpmUsd" by replacing zero characters there. The
  // position comes from a second copy of the same text, so it fits the first. For a failing case
  // the defaults then read "countdownSeconds": 1, "showFailRate": 1, "ecpmUsd": 3.
  const std::string fills =
      std::string(kFills).replace(std::string(kFills).find("\"ecpmUsd\""), 0,
                                  GetParam().showFails ? "\"showFailRate\": 1, " : "");
  Install({"", fills});
  IronSourceManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  ASSERT_TRUE(StepUntil([] { return Interstitial::Ready() && Rewarded::Ready(); }));
  if (GetParam().rewarded) {
    Rewarded::Show(Note("reward"), Note("unavailable"), Note("open"), Note("close"), {},
                   Note("fail"));
  } else {
    Interstitial::Show(false, Note("unavailable"), Note("open"), Note("close"), {}, Note("show"),
                       Note("fail"));
  }
  // No step has been taken since the request, so the adapter itself must raise the flag; waiting
  // for the network's open notification would leave a gap.
  EXPECT_FALSE(m.CanShowAppOpenAd()) << "before the network reports the ad open";
  // Passes the one-second countdown, so the ad has either closed or failed by now.
  world_.StepSeconds(1.5);
  EXPECT_TRUE(m.CanShowAppOpenAd());
  EXPECT_EQ(Count(GetParam().showFails ? "fail" : "close"), 1);
  EXPECT_EQ(Count("unavailable"), 0);
}

// Runs both formats through both endings, since each format has its own path for clearing its
// flag.
INSTANTIATE_TEST_SUITE_P(Flags, IronSourceFlagTest,
                         ::testing::Values(FlagCase{"InterstitialCloses", false, false},
                                           FlagCase{"InterstitialFails", false, true},
                                           FlagCase{"RewardedCloses", true, false},
                                           FlagCase{"RewardedFails", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IronSourceAdapterTest, ARewardedRequestWithNothingReadyRaisesNotAvailableAndUnavailable) {
  Install({"", kNoFill});
  IronSourceManager& m = MakeAdapter();
  m._onAdNotAvailable.AddListener([this] { notes_.push_back("not available"); });
  ASSERT_TRUE(StepUntilInitialized());
  Rewarded::Show(Note("reward"), Note("unavailable"), Note("open"), Note("close"), Note("click"),
                 Note("fail"));
  // Checked without a step, so both signals are raised inside Show itself, the manager's event
  // first and the caller's action second. No other callback runs.
  EXPECT_EQ(notes_, (std::vector<std::string>{"not available", "unavailable"}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Rewarded Unavailable At This Moment"));
  EXPECT_TRUE(m.CanShowAppOpenAd()) << "nothing was shown";
}

TEST_F(IronSourceAdapterTest, ARewardReportedTwiceForOneShowGrantsOnce) {
  Install({"", std::string(kFills) + R"(, "rewardEvents": 2)"});
  MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  ASSERT_TRUE(StepUntil([] { return Rewarded::Ready(); }));
  Rewarded::Show(Note("reward"), Note("unavailable"), Note("open"), Note("close"), {},
                 Note("fail"));
  world_.StepSeconds(1.5);
  // Two log lines show that both notifications arrived, so the single grant is the adapter's
  // doing: the reward action is used up by the first.
  EXPECT_EQ(log_.Count("Rewarded Rewarded : "), 2u);
  EXPECT_EQ(Count("reward"), 1);
  EXPECT_EQ(notes_, (std::vector<std::string>{"open", "reward", "close"}));
}

TEST_F(IronSourceAdapterTest, AFailedShowClearsEveryOneShotCallbackOfThatShow) {
  Install({"", R"("initialize": {"seconds": 0},
                  "ads": {"defaults": {"loadSeconds": 0, "showFailRate": 1}})"});
  // Each load fills and each show fails, so the one route through this test is the failure
  // notification.
  IronSourceManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  ASSERT_TRUE(StepUntil([] { return Interstitial::Ready(); }));
  Interstitial::Show(true, Note("unavailable"), Note("open"), Note("close"), Note("click"),
                     Note("show"), Note("fail"));
  world_.StepSeconds(0.2);
  ASSERT_EQ(notes_, (std::vector<std::string>{"fail"}));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Interstitial Failed : "));
  // Late notifications of the same show run nothing of it.
  Interstitial::Opened("late");
  // Sent by hand after the failure. The open, click, show and close actions were dropped together
  // with the failed show, so a stale notification cannot run them or be taken for part of a later
  // one.
  Interstitial::Clicked("late");
  Interstitial::ShowSucceeded("late");
  Interstitial::Closed("late");
  EXPECT_EQ(notes_, (std::vector<std::string>{"fail"}));
  // The late open notification must not raise the on-screen flag for good, which would keep
  // app-open ads held back.
  EXPECT_FALSE(m.interstitialActive());
  // One load comes from start-up and at least one more follows the failure, because a failed show
  // must not leave the adapter without an ad.
  EXPECT_GE(Journal("ironsource").Count("loadInterstitial"), 2u) << "reload after the failure";
}

TEST_F(IronSourceAdapterTest, TheAppsPauseAndResumeReachTheNetwork) {
  Install({"", kFills});
  MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  // Goes through the world, not the component, so the test covers the delivery of the pause to the
  // manager too. A step after each change gives it time to arrive.
  world_.SetApplicationPaused(true);
  world_.Step();
  world_.SetApplicationPaused(false);
  world_.Step();
  const auto pauses = Journal("ironsource").Entries("onApplicationPause");
  // One record for each change; an additional notification at start-up would break the count.
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0]["paused"], true);
  EXPECT_EQ(pauses[1]["paused"], false);
}

TEST_F(IronSourceAdapterTest, ImpressionsReachAttributionFirstAndAnalyticsWithSixParameters) {
  Install({"", kFills});
  MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  ASSERT_TRUE(StepUntil([] { return Interstitial::Ready(); }));
  // With no callbacks passed, the show must still run to its end, as the impression recorded below
  // depends on it.
  Interstitial::Show(false, {}, {}, {}, {}, {}, {});
  world_.StepSeconds(1.5);
  std::vector<sdk::Record> events;
  // Other analytics events may be in the journal, so the impression event is picked out by name.
  for (const auto& e : Journal("analytics").Entries("logEvent")) {
    if (e["name"] == "ad_impression") events.push_back(e);
  }
  ASSERT_EQ(events.size(), 1u);
  std::vector<std::string> names;
  for (const auto& [k, v] : events[0]["params"].items())
    names.push_back(k);
  // The order differs from the AppLovin adapter, which puts "value" before "currency", so the two
  // expected lists cannot be shared.
  EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                             "ad_format", "currency", "value"}));
  EXPECT_EQ(events[0]["params"]["ad_platform"], "ironSource");
  EXPECT_EQ(events[0]["params"]["ad_format"], "interstitial");
  // An eCPM of 3 USD is for a thousand impressions, so a single one is worth 3 / 1000 = 0.003.
  EXPECT_DOUBLE_EQ(events[0]["params"]["value"].get<double>(), 0.003);
  ASSERT_EQ(Journal("attribution").Count("impression"), 1u);
  EXPECT_NE(Journal("attribution").Entries("impression")[0].dump().find("\"ironSource\""),
            std::string::npos);
}

// ---- buttons ----

class IronSourceButtonTest : public IronSourceAdapterTest {
 protected:
  // Returns the object still dormant, with its Button in place. The caller adds the ad button,
  // sets its event names and then calls FinishBuilding; a Click before that would reach a
  // component that has not started.
  engine::SceneObject& ButtonObject(const char* name) {
    engine::SceneObject& o = world_.CreateDormant(name);
    o.AddComponent<engine::Button>();
    return o;
  }
  // The events logged through the analytics sink, in order.
  std::vector<std::string> Logged() const {
    std::vector<std::string> names;
    for (const auto& line : log_.Lines()) {
      const std::string prefix = "Logging Firebase event ";
      // A match at position 0 means the line starts with the prefix. The name then runs up to " by
      // ", so "Logging Firebase event rv_click by ..." yields "rv_click". A name that itself
      // contained " by " would be cut short.
      if (line.text.rfind(prefix, 0) == 0) {
        names.push_back(line.text.substr(prefix.size(), line.text.find(" by ") - prefix.size()));
      }
    }
    return names;
  }
};

TEST_F(IronSourceButtonTest, InterstitialButtonWithNothingReadyRunsItsActionAtOnce) {
  Install({"", kNoFill});
  MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  engine::SceneObject& o = ButtonObject("InterButton");
  auto& b = o.AddComponent<InterstitialButton>();
  b._buttonClickEvent = "inter_click";
  b._adUnavailableEvent = "inter_unavailable";
  b._adCloseEvent = "inter_close";
  b._action.AddListener([this] { notes_.push_back("action"); });
  world_.FinishBuilding(o);
  // The click has its full effect before it returns, as no step follows: with no ad to wait for,
  // the player goes straight on to the button's action.
  ASSERT_TRUE(o.GetComponent<engine::Button>()->Click());
  EXPECT_EQ(notes_, (std::vector<std::string>{"action"}));
  // The close event is set but absent here, as no ad was opened that could close.
  EXPECT_EQ(Logged(), (std::vector<std::string>{"inter_click", "inter_unavailable"}));
}

TEST_F(IronSourceButtonTest, BlankEventNamesLogNothing) {
  Install({"", kNoFill});
  MakeAdapter();
  ASSERT_TRUE(StepUntilInitialized());
  engine::SceneObject& o = ButtonObject("InterButton");
  auto& b = o.AddComponent<InterstitialButton>();
  // Two spaces, not an empty name: a name made up of blanks has to count as unset. The unavailable
  // event keeps its default and must stay out of the log too.
  b._buttonClickEvent = "  ";
  b._action.AddListener([this] { notes_.push_back("action"); });
  world_.FinishBuilding(o);
  o.GetComponent<engine::Button>()->Click();
  EXPECT_EQ(notes_, (std::vector<std::string>{"action"}));
  EXPECT_TRUE(Logged().empty());
}

TEST_F(IronSourceButtonTest, RewardedButtonLogsOnlineOrOfflineBeforeTheShowAndGrantsOnReward) {
  Install({"", kFills});
  MakeAdapter();
  engine::SceneObject& o = ButtonObject("RewardButton");
  auto& b = o.AddComponent<RewardedButton>();
  b._buttonClickEvent = "rv_click";
  b._buttonClickOnlineEvent = "rv_online";
  b._buttonClickOfflineEvent = "rv_offline";
  b._adUnavailableEvent = "rv_unavailable";
  b._adRewardEvent = "rv_reward";
  b._adCloseEvent = "rv_close";
  b._reward.AddListener([this] { notes_.push_back("reward"); });
  world_.FinishBuilding(o);
  // The world has not been stepped since MakeAdapter, so the adapter is not initialised. The
  // device itself is reachable, which shows that the offline event also covers a network that is
  // not up yet.
  o.GetComponent<engine::Button>()->Click();  // before the network is up
  EXPECT_EQ(Logged(), (std::vector<std::string>{"rv_click", "rv_offline", "rv_unavailable"}));
  ASSERT_TRUE(StepUntilInitialized());
  ASSERT_TRUE(StepUntil([] { return Rewarded::Ready(); }));
  o.GetComponent<engine::Button>()->Click();
  world_.StepSeconds(1.5);
  // The list is cumulative: the first three names are from the early click, the last four from the
  // second one. The online event stands before the reward and the close because it is logged at
  // the click.
  EXPECT_EQ(Logged(), (std::vector<std::string>{"rv_click", "rv_offline", "rv_unavailable",
                                                "rv_click", "rv_online", "rv_reward", "rv_close"}));
  // Two clicks but one reward: the early click found no ad and must grant nothing.
  EXPECT_EQ(notes_, (std::vector<std::string>{"reward"}));
}

}  // namespace
}  // namespace TorvaskAssets::IronSource::testing
