// The AppLovin adapter against the MAX stand-in: the memory minimum, the queue replayed after a
// reconnection, rotation and its retry line, unit-level retries, the once-only reward, what the
// front does with nothing loaded, the revenue event and attribution, and the app-open hold on
// resume.
#include <gtest/gtest.h>

#include "game/ads/applovin/AppLovinInitialization.h"
#include "game/ads/applovin/AppOpenAd.h"
#include "game/ads/applovin/ApplovinManager.h"
#include "game/ads/applovin/FullScreenAds.h"
#include "sdk/core/Secret.h"
#include "tests/game/ads/applovin/NetworkWorld.h"

namespace TorvaskAssets::AppLovin::testing {
namespace {

// Drives the adapter on a stepped clock and checks what it asked of the SDK, what it logged and
// which caller actions ran. A test calls Install first, because the journals and the AdMob consent
// gate are created there, then MakeAdapter, and usually StepUntilReady before it loads or shows
// anything. Requests go to the manager or straight to an ad component, and the answers arrive
// while the world is stepped. Results are read from the journals, from log_ and from notes_, which
// the Note actions fill in call order.
std::vector<MaxAdUnit> Units(std::initializer_list<const char*> ids) {
  std::vector<MaxAdUnit> units;
  for (const char* id : ids) {
    MaxAdUnit u;
    u.AdUnitID = id;
    units.push_back(u);
  }
  return units;
}

// Fills everything at once and closes ads after a one-second countdown unless told otherwise.
constexpr const char* kFills =
    R"("initialize": {"seconds": 0},
       "ads": {"defaults": {"loadSeconds": 0, "countdownSeconds": 1, "ecpmUsd": 4}})";
// A fill rate of 0 fails each load, and a load time of 0 makes the failure come at once, so the
// gaps measured between loads are the retry delays alone.
constexpr const char* kNoFill =
    R"("initialize": {"seconds": 0}, "ads": {"defaults": {"loadSeconds": 0, "fillRate": 0}})";

// The four pointers stay null until MakeAdapter runs, and they point at components that belong to
// world_, so a test must not delete them.
class ApplovinAdapterTest : public TorvaskAssets::testing::NetworkWorld {
 protected:
  // Builds the adapter on a dormant object so that the delay and the unit lists are in place
  // before FinishBuilding brings the components to life. Fields set after that call could miss the
  // start-up code that reads them.
  ApplovinManager& MakeAdapter(int units = 3, float delayBetweenLoadRequests = 1) {
    engine::SceneObject& root = world_.CreateDormant("AppLovin");
    manager_ = &root.AddComponent<ApplovinManager>();
    manager_->_delayBetweenLoadRequests = delayBetweenLoadRequests;
    root.AddComponent<AppLovinInitialization>();
    const std::vector<MaxAdUnit> all =
        Units({"intA-0123456789", "intB-0123456789", "intC-0123456789"});
    interstitial_ = &root.AddComponent<InterstitialAd>();
    // The list above has three entries, so units must lie between 0 and 3; a larger value would
    // move the end iterator past the vector.
    interstitial_->_adUnits.assign(all.begin(), all.begin() + units);
    rewarded_ = &root.AddComponent<RewardedAd>();
    rewarded_->_adUnits = Units({"rewA-0123456789", "rewB-0123456789"});
    appOpen_ = &root.AddComponent<AppOpenAd>();
    appOpen_->_adUnits = Units({"opnA-0123456789"});
    world_.FinishBuilding(root);
    return *manager_;
  }
  // Gives up after StepUntil's default of ten simulated seconds and returns false, which is why
  // callers wrap it in ASSERT_TRUE.
  bool StepUntilReady() {
    return StepUntil([this] { return manager_->CanLoadAd(); });
  }
  // The unit ids the SDK was asked to load, in order.
  std::vector<std::string> LoadedUnits() {
    std::vector<std::string> units;
    // The journal holds unit ids in masked form, so expectations have to compare against
    // sdk::Masked(id) and not the plain id.
    for (const auto& e : Journal("applovin").Entries("load"))
      units.push_back(e["unit"]);
    return units;
  }

  ApplovinManager* manager_ = nullptr;
  InterstitialAd* interstitial_ = nullptr;
  RewardedAd* rewarded_ = nullptr;
  AppOpenAd* appOpen_ = nullptr;
};

// ---- start-up ----

struct MemoryCase {
  // Becomes the suffix of the generated test name, where GoogleTest accepts letters, digits and
  // underscores but no spaces or dashes.
  const char* name;
  int memoryMb;
  bool initialises;
};

class ApplovinMemoryTest : public ApplovinAdapterTest,
                           public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(ApplovinMemoryTest, TheMinimumOf1100MbIsFixedInCode) {
  Install({kFills, "", GetParam().memoryMb});
  ApplovinManager& m = MakeAdapter();
  world_.StepSeconds(3);
  EXPECT_EQ(m._initialized, GetParam().initialises);
  EXPECT_EQ(Journal("applovin").Count("initializeSdk"), GetParam().initialises ? 1u : 0u);
  // One load and one display are requested, yet a device under the minimum ends with a queue of 1:
  // the load is kept for later, while the display is dropped without running its close, view or
  // fail action.
  m.LoadInterstitialAd(0, {}, {});
  m.DisplayInterstitialAd(0, true, Note("close"), Note("view"), Note("fail"), {});
  world_.StepSeconds(3);
  if (!GetParam().initialises) {
    EXPECT_EQ(m.queuedRequests(), 1u) << "a load waits; a display is refused";
    EXPECT_TRUE(notes_.empty());
  }
}

// 1099 and 1100 sit on either side of the limit, so a change from "at least" to "more than" would
// fail the last case.
INSTANTIATE_TEST_SUITE_P(Memory, ApplovinMemoryTest,
                         ::testing::Values(MemoryCase{"Below1000Mb", 1000, false},
                                           MemoryCase{"Just1099Mb", 1099, false},
                                           MemoryCase{"Exactly1100Mb", 1100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplovinAdapterTest, InitialisesOnlyAfterTheAdMobConsentGateWithTheMaskedKey) {
  // The extra field starts with a comma because kFills ends in a complete member and the text is
  // pasted into one JSON object.
  Install({std::string(kFills) + R"(, "sdkKey": "secret-max-key-0123456789")"});
  ApplovinManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  EXPECT_TRUE(AdMob::AdManager::Main->gdprConcluded());
  EXPECT_TRUE(log_.Contains("MAX SDK Initialized"));
  const auto init = Journal("applovin").Entries("initializeSdk");
  ASSERT_EQ(init.size(), 1u);
  // Looks for the tail of the key in the recorded value; finding it would mean the key had been
  // written out unmasked.
  EXPECT_EQ(init[0]["sdkKey"].get<std::string>().find("0123456789"), std::string::npos)
      << "the key is a secret: " << init[0].dump();
  EXPECT_EQ(Journal("applovin").Count("showMediationDebugger"), 0u) << "release build";
  EXPECT_TRUE(m.CanShowAd());
}

TEST_F(ApplovinAdapterTest, ThreeLoadsQueuedOfflineAreReplayedAtTheConfiguredSpacing) {
  Install({kFills, "", 4096, /*reachable=*/false});
  ApplovinManager& m = MakeAdapter(3, /*delayBetweenLoadRequests=*/1.5f);
  world_.Step();
  for (int i = 0; i < 3; ++i)
    m.LoadInterstitialAd(i, Note("loaded " + std::to_string(i)), {});
  // Stays offline long enough to show that the requests wait in the queue and that neither a
  // success nor a failure is reported meanwhile.
  world_.StepSeconds(5);
  EXPECT_EQ(m.queuedRequests(), 3u);
  EXPECT_TRUE(notes_.empty());
  SetReachable(true);
  // The window must hold the detector's next check, whose delay the fixture sets to 5, plus two
  // gaps of 1.5 s between the three replayed loads.
  world_.StepSeconds(8);
  // Has to be an ASSERT: the next lines index noteTimes_ up to 2, which is valid once three notes
  // have been recorded.
  ASSERT_EQ(notes_, (std::vector<std::string>{"loaded 0", "loaded 1", "loaded 2"}));
  EXPECT_NEAR(noteTimes_[1] - noteTimes_[0], 1.5, 0.05);
  EXPECT_NEAR(noteTimes_[2] - noteTimes_[1], 1.5, 0.05);
}

// ---- loads ----

TEST_F(ApplovinAdapterTest, AutomaticLoadsRotateAndNeverCallTheCallersActions) {
  Install({kFills});
  ApplovinManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  // Index -1 selects the automatic rotation. Four rounds over three units are needed to come back
  // to unit 0.
  for (int i = 0; i < 4; ++i) {
    m.LoadInterstitialAd(-1, Note("success"), Note("fail"));
    // Two steps let the zero-second load report back before the display is requested.
    world_.Step();
    world_.Step();
    // Show the loaded one so that the unit loads anew next time round.
    m.DisplayInterstitialAd(-1, false, {}, {}, {}, {});
    // Outlasts the one-second countdown, so the ad has closed before the next round begins.
    world_.StepSeconds(1.2);
  }
  EXPECT_TRUE(notes_.empty()) << "the rotation does not use the caller's actions";
  const auto units = LoadedUnits();
  // A lower bound, since each close in automatic mode can start a further load of its own.
  ASSERT_GE(units.size(), 4u);
  // The first four automatic loads (later ones come from the closes) go 0, 1, 2, 0.
  EXPECT_TRUE(log_.Contains("Applovin - Loading Interstitial ad at index : 0"));
  EXPECT_TRUE(log_.Contains("Applovin - Loading Interstitial ad at index : 1"));
  EXPECT_TRUE(log_.Contains("Applovin - Loading Interstitial ad at index : 2"));
  EXPECT_TRUE(interstitial_->autoLoad());
}

TEST_F(ApplovinAdapterTest, RotationVisitsUnitsInOrderAndWrapsAround) {
  // A load time of 1000 s leaves the loads unanswered for the whole test, so no success, failure
  // or retry can move the rotation; the explicit calls alone do.
  Install({R"("initialize": {"seconds": 0}, "ads": {"defaults": {"loadSeconds": 1000}})"});
  MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  for (int i = 0; i < 4; ++i)
    interstitial_->LoadInterstitialAdAuto();
  // Loads that never answer: each automatic load asks for the next unit.
  EXPECT_EQ(LoadedUnits(), (std::vector<std::string>{
                               sdk::Masked("intA-0123456789"), sdk::Masked("intB-0123456789"),
                               sdk::Masked("intC-0123456789"), sdk::Masked("intA-0123456789")}));
  // Starting at 0, four calls use indices 0, 1, 2 and 0, which leaves 1 as the next.
  EXPECT_EQ(interstitial_->nextAutoIndex(), 1);
}

TEST_F(ApplovinAdapterTest, AFailedAutomaticLoadRetriesTwoSecondsLaterOnTheNextUnit) {
  Install({kNoFill});
  MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  interstitial_->LoadInterstitialAdAuto();
  // Long enough for the failure to arrive and well short of the 2 s retry, so the log shows the
  // first failure alone.
  world_.StepSeconds(0.1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning,
                            "Applovin - Interstitial ad failed to load at index : 0 with error "
                            "code: NoFill"));
  EXPECT_TRUE(log_.Contains("Applovin - Load failed: NoFill\nRetrying in 2s..."));
  // Brings the clock to about 2.15 s, just past the retry due 2 s after the first failure.
  world_.StepSeconds(2.05);
  const auto times = TimesOf("applovin", "load");
  ASSERT_GE(times.size(), 2u);
  EXPECT_NEAR(times[1] - times[0], 2.0, 0.05);
  // The retry moves on to index 1 instead of repeating the unit that failed, so one empty unit
  // does not hold up the rotation.
  EXPECT_EQ(LoadedUnits()[1], sdk::Masked("intB-0123456789"));
  // The second failure, at about 2 s, announces the 4 s wait; this step reaches past the end of
  // that wait at about 6 s.
  world_.StepSeconds(4.1);
  EXPECT_TRUE(log_.Contains("Retrying in 4s...")) << "the spacing doubles";
}

TEST_F(ApplovinAdapterTest, AUnitLoadedByIndexRetriesItselfWithGrowingSpacingAndCallsItsFailure) {
  Install({kNoFill});
  ApplovinManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(2, Note("success"), Note("fail"));
  // Loads fall at about 0, 2, 6 and 14 s. Ending at 14.5 s catches the fourth load and its failure
  // but no fifth.
  world_.StepSeconds(2 + 4 + 8 + 0.5);
  const auto times = TimesOf("applovin", "load");
  ASSERT_EQ(times.size(), 4u);
  EXPECT_NEAR(times[1] - times[0], 2, 0.05);
  EXPECT_NEAR(times[2] - times[1], 4, 0.05);
  EXPECT_NEAR(times[3] - times[2], 8, 0.05);
  for (const auto& unit : LoadedUnits())
    EXPECT_EQ(unit, sdk::Masked("intC-0123456789"));
  // The stored failure action survives its first call and runs again on each retry, so a caller
  // must be ready to hear of several failures from one request.
  EXPECT_EQ(Count("fail"), 4) << "each of the four failures calls the stored action once";
  EXPECT_EQ(Count("success"), 0);
  EXPECT_FALSE(interstitial_->autoLoad());
  EXPECT_FALSE(log_.Contains("Retrying in")) << "no component-level retry outside automatic mode";
}

TEST_F(ApplovinAdapterTest, AnIndexOutsideTheListIsRefusedWithAWarning) {
  Install({kFills});
  ApplovinManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  // Valid indices here are 0 to 2. The refusal happens before the SDK is reached, so the journal
  // shows no load.
  m.LoadInterstitialAd(7, Note("success"), Note("fail"));
  world_.StepSeconds(1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "no ad unit at index 7 (3 units)"));
  EXPECT_EQ(Journal("applovin").Count("load"), 0u);
}

// ---- shows ----

TEST_F(ApplovinAdapterTest, RewardedDisplayWithNothingLoadedRaisesNotAvailableOnly) {
  Install({kFills});
  ApplovinManager& m = MakeAdapter();
  // This listener writes to notes_ but not to noteTimes_, so the two lists no longer line up; the
  // test compares notes_ alone.
  m._onAdNotAvailable.AddListener([this] { notes_.push_back("not available"); });
  ASSERT_TRUE(StepUntilReady());
  m.DisplayRewardedAd(-1, -1, true, Note("close"), Note("view"), Note("fail"), Note("reward"));
  world_.StepSeconds(2);
  // Nothing has been loaded, so the event is the sole signal: none of the four actions passed to
  // the display runs, not even the failure action.
  EXPECT_EQ(notes_, (std::vector<std::string>{"not available"}));
  EXPECT_FALSE(m.RewardedAdActive);
}

TEST_F(ApplovinAdapterTest, ARewardReportedTwiceForOneShowGrantsOnce) {
  Install({std::string(kFills) + R"(, "rewardEvents": 2)"});
  ApplovinManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  m.LoadRewardedAd(0, {}, {});
  world_.Step();
  world_.Step();
  ASSERT_TRUE(m.IsRewardedAvailable(0));
  m.DisplayRewardedAd(0, -1, false, Note("close"), Note("view"), Note("fail"), Note("reward"));
  // Read before the world is stepped: the flag rises with the request itself, which closes the gap
  // in which an app-open ad could be shown on top.
  EXPECT_TRUE(m.RewardedAdActive);
  EXPECT_FALSE(m.CanShowAppOpenAd());
  world_.StepSeconds(1.5);
  // Both reports reach the handler and are logged, so the single grant below comes from the
  // adapter dropping the second one, not from the report failing to arrive.
  EXPECT_EQ(log_.Count("Applovin - Rewarded ad received reward at index : 0"), 2u);
  EXPECT_EQ(Count("reward"), 1);
  EXPECT_EQ(Count("close"), 1);
  EXPECT_EQ(Count("view"), 1);
  EXPECT_FALSE(m.RewardedAdActive);
}

TEST_F(ApplovinAdapterTest, AnInterstitialRewardActionRunsRightAfterTheCloseAction) {
  Install({kFills});
  ApplovinManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(1, {}, {});
  world_.Step();
  world_.Step();
  // The last action is accepted for an interstitial too, although no reward is reported for one;
  // the close is what triggers it.
  m.DisplayInterstitialAd(1, false, Note("close"), Note("view"), Note("fail"), Note("reward"));
  world_.StepSeconds(1.5);
  EXPECT_EQ(notes_, (std::vector<std::string>{"view", "close", "reward"}));
}

TEST_F(ApplovinAdapterTest,
       AnInterstitialShownUnreadyWarnsAndStaysOnScreenUntilTheSdkSaysItFailed) {
  Install({kFills});
  ApplovinManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  // No load came first. The request still goes to the SDK, and the active flag depends on the
  // SDK's failure answer to come down again.
  m.DisplayInterstitialAd(0, false, Note("close"), Note("view"), Note("fail"), {});
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "Applovin - Interstitial ad not ready!"));
  EXPECT_TRUE(m.InterstitialAdActive) << "set at the request";
  EXPECT_EQ(Journal("applovin").Count("show"), 1u) << "the SDK is asked all the same";
  world_.Step();
  world_.Step();
  EXPECT_FALSE(m.InterstitialAdActive) << "cleared by the display failure";
  EXPECT_EQ(notes_, (std::vector<std::string>{"fail"}));
  EXPECT_TRUE(log_.Contains("with error code: FullscreenAdNotReady"));
}

// ---- revenue ----

TEST_F(ApplovinAdapterTest, RevenueGoesStraightToAnalyticsWithSixParametersAndToAttribution) {
  Install({kFills});
  ApplovinManager& m = MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  m.LoadInterstitialAd(0, {}, {});
  world_.Step();
  world_.Step();
  m.DisplayInterstitialAd(0, false, {}, {}, {}, {});
  world_.StepSeconds(1.5);
  std::vector<sdk::Record> events;
  for (const auto& e : Journal("analytics").Entries("logEvent")) {
    if (e["name"] == "ad_impression") events.push_back(e);
  }
  ASSERT_EQ(events.size(), 1u);
  const auto& params = events[0]["params"];
  std::vector<std::string> names;
  // Names are compared in recorded order, not sorted: "value" stands before "currency" here.
  // Reordering the parameters in the adapter breaks this check.
  for (const auto& [k, v] : params.items())
    names.push_back(k);
  EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                             "ad_format", "value", "currency"}));
  EXPECT_EQ(params["ad_platform"], "AppLovin");
  EXPECT_EQ(params["ad_format"], "INTER");
  EXPECT_EQ(params["currency"], "USD");
  // The eCPM is a price per thousand impressions, so 4 USD gives 4 / 1000 = 0.004 for one.
  EXPECT_DOUBLE_EQ(params["value"].get<double>(), 0.004);
  const auto impressions = Journal("attribution").Entries("impression");
  ASSERT_EQ(impressions.size(), 1u);
  // Searches the whole record, so the check does not depend on which field carries the name.
  EXPECT_EQ(impressions[0].dump().find("\"Max\"") != std::string::npos, true)
      << impressions[0].dump();
}

// ---- app-open ----

TEST_F(ApplovinAdapterTest, AResumeWithinHalfASecondOfAnAppOpenAdAsksForNoOther) {
  Install({kFills});
  MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  appOpen_->LoadAppOpenAdAuto();
  world_.Step();
  world_.Step();
  appOpen_->ShowAppOpenAd(Note("not available"));
  EXPECT_TRUE(appOpen_->alreadyShowedAd());
  // The ad closes at about 1 s. The first resume comes at about 1.3 s, inside the half-second
  // hold, and the second at about 1.8 s, beyond it.
  world_.StepSeconds(1.2);  // the ad closes after its countdown
  ASSERT_EQ(Journal("applovin").Count("show"), 1u);
  // The automatic mode has loaded the next one; a resume now is the ad's own.
  world_.StepSeconds(0.1);
  // Called directly on the component, so it stands for a resume without pausing the world.
  appOpen_->OnApplicationPause(false);
  EXPECT_FALSE(log_.Contains("AppOpen Auto Showing on Start"));
  world_.StepSeconds(0.5);
  EXPECT_FALSE(appOpen_->alreadyShowedAd());
  appOpen_->OnApplicationPause(false);
  EXPECT_TRUE(log_.Contains("AppOpen Auto Showing on Start"));
  // The second show proves that the resume reached the SDK and did not merely write the log line.
  EXPECT_EQ(Journal("applovin").Count("show"), 2u);
  EXPECT_TRUE(notes_.empty());
}

TEST_F(ApplovinAdapterTest, AppOpenShowBeforeAnyLoadDoesNothingAtAll) {
  Install({kFills});
  MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  // Unlike the rewarded display with nothing loaded, this request does not run the caller's "not
  // available" action, so a caller cannot wait on it.
  appOpen_->ShowAppOpenAd(Note("not available"));
  world_.StepSeconds(1);
  EXPECT_TRUE(log_.Contains("Applovin AppOpen InitizliedFalse"));
  EXPECT_TRUE(notes_.empty());
  EXPECT_EQ(Journal("applovin").Count("show"), 0u);
}

TEST_F(ApplovinAdapterTest, AppOpenRevenueIsLoggedWithoutAnAttributionReport) {
  Install({kFills});
  MakeAdapter();
  ASSERT_TRUE(StepUntilReady());
  appOpen_->LoadAppOpenAdAuto();
  world_.Step();
  world_.Step();
  appOpen_->ShowAppOpenAd({});
  world_.StepSeconds(1.5);
  EXPECT_TRUE(log_.Contains("AppOpen ad paid at index : 0"));
  // The same journal holds one impression after an interstitial show; app-open revenue stops at
  // the log and analytics side.
  EXPECT_EQ(Journal("attribution").Count("impression"), 0u);
}

}  // namespace
}  // namespace TorvaskAssets::AppLovin::testing
