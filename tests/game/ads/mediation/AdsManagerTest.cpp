// The ads manager: which network each request reaches, the fallback after an empty main network
// and after a failed view, the events of every path in order, the rewarded-click counters and
// their unique window, app-open coordination with its single retry, banner toggling and the
// start-up steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ads/mediation/MediationWorld.h"

namespace {

using adfakes::MediationWorld;
using adfakes::Request;
using Drevanto::AD_Type;
using Drevanto::AD_TYPE;
using Drevanto::AdsManager;
using Strings = std::vector<std::string>;

constexpr AD_TYPE kAdMob = AD_TYPE::ADMOB;
constexpr AD_TYPE kAppLovin = AD_TYPE::APPLOVIN;
constexpr AD_TYPE kIronSource = AD_TYPE::IRONSOURCE;

// ---- choosing the network ---------------------------------------------------------------------

struct RouteCase {
  const char* name;
  // The main network comes first and the fallback second, as in the manager's own pairs.
  AD_Type networks;
  // When both networks are the same, the fallback's values are written last and overwrite the
  // main's, so such a row has to give equal values for both.
  bool mainLoaded, fallbackLoaded;
  bool mainOnline, fallbackOnline;
  const char* shownOn;  // network asked to show, or "" for none
  // Compared as a whole list, so an extra, missing or reordered event fails the case.
  Strings events;       // everything logged by the request
  friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
};

class InterstitialRoute : public MediationWorld, public ::testing::WithParamInterface<RouteCase> {};

// Sets up both networks from the row, makes one request and checks three things: the exact event
// list, which fake was asked, and that no callback has run yet.
TEST_P(InterstitialRoute, AsksMainThenFallbackAndLogsThePath) {
  const RouteCase& k = GetParam();
  MakeManager(k.networks);
  Of(k.networks.Main_Ad).interstitial = k.mainLoaded;
  // Online sets both flags, because the networks are not judged by the same one: the counter test
  // below takes AdMob offline through canShow alone and AppLovin through initialized alone.
  Of(k.networks.Main_Ad).canShow = Of(k.networks.Main_Ad).initialized = k.mainOnline;
  Of(k.networks.Fallback_Ad).interstitial = k.fallbackLoaded;
  Of(k.networks.Fallback_Ad).canShow = Of(k.networks.Fallback_Ad).initialized = k.fallbackOnline;
  int callbacks = 0;
  auto count = [&callbacks] { ++callbacks; };
  manager->ShowInterstitial(-1, true, count, count, count);
  EXPECT_EQ(Events(), k.events);
  const std::string shownOn = k.shownOn;
  // Goes through all three networks, so a request that strays to one outside the pair is caught as
  // well.
  for (AD_TYPE type : {kAdMob, kAppLovin, kIronSource}) {
    EXPECT_EQ(Of(type).requests.size(), Of(type).name == shownOn ? 1u : 0u) << Of(type).name;
  }
  EXPECT_EQ(callbacks, 0) << "nothing is reported back before the network answers";
}

// One network online is enough for online_interstitial_call; the offline event needs both down.
// With both empty, the last event depends on the fallback alone: AppLovin offline and AdMob online
// as fallback adds fallback_interstitial_not_available, while AdMob online as main with AppLovin
// offline adds nothing more.
INSTANTIATE_TEST_SUITE_P(
    Mediation, InterstitialRoute,
    ::testing::Values(RouteCase{"MainLoadedShowsThereWithoutFallbackEvents",
                                {kAdMob, kAppLovin},
                                true,
                                true,
                                true,
                                true,
                                "admob",
                                {"interstitial_call", "online_interstitial_call"}},
                      RouteCase{"MainEmptyFallbackLoaded",
                                {kAdMob, kIronSource},
                                false,
                                true,
                                true,
                                true,
                                "ironsource",
                                {"interstitial_call", "online_interstitial_call",
                                 "fallback_interstitial"}},
                      RouteCase{"BothEmptyFallbackOnline",
                                {kAppLovin, kAdMob},
                                false,
                                false,
                                false,
                                true,
                                "",
                                {"interstitial_call", "online_interstitial_call",
                                 "fallback_interstitial_not_available"}},
                      RouteCase{"BothEmptyOnlyMainOnline",
                                {kAdMob, kAppLovin},
                                false,
                                false,
                                true,
                                false,
                                "",
                                {"interstitial_call", "online_interstitial_call"}},
                      RouteCase{"BothEmptyAndOffline",
                                {kAdMob, kAppLovin},
                                false,
                                false,
                                false,
                                false,
                                "",
                                {"interstitial_call", "offline_interstitial_call"}},
                      RouteCase{"SameNetworkTwiceAsksItOnce",
                                {kAppLovin, kAppLovin},
                                true,
                                true,
                                true,
                                true,
                                "applovin",
                                {"interstitial_call", "online_interstitial_call"}}),
    [](const auto& info) { return std::string(info.param.name); });

class RewardedRoute : public MediationWorld, public ::testing::WithParamInterface<RouteCase> {};

// The rewarded twin of the interstitial route, with a longer log: the click counter's event comes
// first and the availability event precedes the online one. With both networks empty but one
// online, the numbered RVD_AdNotAvailable event is logged before the fallback's own; with both
// offline, neither appears.
TEST_P(RewardedRoute, AsksMainThenFallbackAndLogsThePath) {
  const RouteCase& k = GetParam();
  // The rewarded pair is the second argument; the interstitial pair keeps its default, since this
  // request does not use it.
  MakeManager({}, k.networks);
  Of(k.networks.Main_Ad).rewarded = k.mainLoaded;
  Of(k.networks.Main_Ad).canShow = Of(k.networks.Main_Ad).initialized = k.mainOnline;
  Of(k.networks.Fallback_Ad).rewarded = k.fallbackLoaded;
  Of(k.networks.Fallback_Ad).canShow = Of(k.networks.Fallback_Ad).initialized = k.fallbackOnline;
  manager->ShowRewarded(-1, true, {}, {}, {}, {});
  EXPECT_EQ(Events(), k.events);
  const std::string shownOn = k.shownOn;
  for (AD_TYPE type : {kAdMob, kAppLovin, kIronSource}) {
    EXPECT_EQ(Of(type).requests.size(), Of(type).name == shownOn ? 1u : 0u) << Of(type).name;
  }
}

// No connection detector here: every click counts as offline for the click counters.
INSTANTIATE_TEST_SUITE_P(
    Mediation, RewardedRoute,
    ::testing::Values(RouteCase{"MainLoaded",
                                {kAdMob, kAppLovin},
                                true,
                                false,
                                true,
                                true,
                                "admob",
                                {"Game_RVD_Offline_Click", "rewarded_click", "rewarded_available",
                                 "online_rewarded_click"}},
                      RouteCase{"MainEmptyFallbackLoaded",
                                {kIronSource, kAppLovin},
                                false,
                                true,
                                true,
                                true,
                                "applovin",
                                {"Game_RVD_Offline_Click", "rewarded_click", "rewarded_available",
                                 "online_rewarded_click", "fallback_rewarded"}},
                      RouteCase{"BothEmptyFallbackOnline",
                                {kAdMob, kIronSource},
                                false,
                                false,
                                false,
                                true,
                                "",
                                {"Game_RVD_Offline_Click", "rewarded_click",
                                 "rewarded_not_available", "online_rewarded_click",
                                 "RVD_AdNotAvailable1", "fallback_rewarded_not_available"}},
                      RouteCase{
                          "BothEmptyAndOffline",
                          {kAdMob, kIronSource},
                          false,
                          false,
                          false,
                          false,
                          "",
                          {"Game_RVD_Offline_Click", "rewarded_click", "offline_rewarded_click"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- view failures and the fallback's events --------------------------------------------------

TEST_F(MediationWorld, AFailedMainInterstitialRunsTheCallerFirstThenAsksTheFallbackEvenEmpty) {
  // Follows one interstitial through a failed view: the main network is asked, it fails, the
  // caller hears of it, and then the fallback is asked with the same arguments and callbacks.
  MakeManager({kAdMob, kAppLovin});
  nets.admob->interstitial = true;
  nets.applovin->interstitial = false;  // asked all the same
  Strings calls;
  // Records how long the log was when the caller's failure callback ran. Equal to the length
  // before the failure, it proves that nothing was logged ahead of the callback.
  std::size_t eventsAtFail = 0;
  manager->ShowInterstitial(
      3, false, [&] { calls.push_back("open"); }, [&] { calls.push_back("close"); },
      [&] {
        calls.push_back("fail");
        eventsAtFail = Events().size();
      });
  // Taken after the request but before the failure, so that EventsSince leaves out the events of
  // the call itself.
  const std::size_t mark = Events().size();
  // An assertion rather than an expectation, because the next line indexes the list and must not
  // run when it is empty.
  ASSERT_EQ(nets.admob->requests.size(), 1u);
  nets.admob->requests[0].Fail();
  EXPECT_EQ(eventsAtFail, mark) << "the caller's failure runs before the fallback is logged";
  EXPECT_EQ(EventsSince(mark), Strings{"viewfail_fallback"});
  ASSERT_EQ(nets.applovin->Calls(), Strings{"DisplayInterstitialAd"});
  const Request& fallback = nets.applovin->requests[0];
  // The caller's unit 3 and reload false have to survive the change of network; a fallback built
  // from defaults would carry other values.
  EXPECT_EQ(fallback.adIndex, 3);
  EXPECT_FALSE(fallback.reload);
  fallback.success();  // AppLovin's "displayed" is the open
  fallback.close();
  EXPECT_EQ(calls, (Strings{"fail", "open", "close"}));
  // The mark has not moved, so the list still begins with the event already checked above.
  EXPECT_EQ(EventsSince(mark),
            (Strings{"viewfail_fallback", "viewfail_fallback_showed", "viewfail_fallback_close"}));
}

// The caller's failure callback runs once for each network that fails, so a caller must cope with
// two calls for one request. The request counts then show that the fallback's failure neither
// returns to the main network nor asks AppLovin through a new main request.
TEST_F(MediationWorld, AFallbackThatFailsTooReportsTwiceAndTriesNoThirdNetwork) {
  MakeManager({kIronSource, kAdMob});
  nets.ironsource->interstitial = true;
  int failures = 0;
  manager->ShowInterstitial(-1, true, {}, {}, [&] { ++failures; });
  nets.ironsource->requests.at(0).Fail();
  nets.admob->requests.at(0).Fail();
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(nets.ironsource->requests.size(), 1u);
  EXPECT_EQ(nets.admob->requests.size(), 1u);
  EXPECT_EQ(CountOf("viewfail_fallback_failed"), 1);
}

// Here the main network is empty from the start, so the fallback is chosen before any view. That
// path logs fallback_interstitial and its outcomes, while a fallback after a failed view logs the
// viewfail_fallback names.
TEST_F(MediationWorld, AFallbackInterstitialLogsShowedAfterTheCallersOpen) {
  MakeManager({kAppLovin, kAdMob});
  nets.admob->interstitial = true;
  std::size_t eventsAtOpen = 0;
  manager->ShowInterstitial(-1, true, [&] { eventsAtOpen = Events().size(); }, {}, {});
  const std::size_t mark = Events().size();
  EXPECT_EQ(Events().back(), "fallback_interstitial") << "logged before the show";
  nets.admob->requests.at(0).open();
  // The log had not grown when the caller's open ran, so the showed event comes after it.
  EXPECT_EQ(eventsAtOpen, mark);
  EXPECT_EQ(EventsSince(mark), Strings{"fallback_interstitial_showed"});
  // Invoked on the same request after its open, just to reach the failure event; the test is about
  // the event each callback is tied to, not a realistic sequence.
  nets.admob->requests.at(0).fail();
  EXPECT_EQ(EventsSince(mark),
            (Strings{"fallback_interstitial_showed", "fallback_interstitial_failed"}));
}

// The rewarded form of the failed view. IronSource never gets its rewarded flag set here and is
// asked nonetheless, and all four caller callbacks have to reach it.
TEST_F(MediationWorld, AFailedMainRewardedFallsBackWithTheCallersFourCallbacks) {
  MakeManager({}, {kAdMob, kIronSource});
  nets.admob->rewarded = true;
  Strings calls;
  manager->ShowRewarded(
      1, true, [&] { calls.push_back("success"); }, [&] { calls.push_back("close"); },
      [&] { calls.push_back("fail"); }, [&] { calls.push_back("reward"); });
  const std::size_t mark = Events().size();
  nets.admob->requests.at(0).Fail();
  ASSERT_EQ(nets.ironsource->Calls(), Strings{"RewardedShow"});
  nets.ironsource->requests[0].Complete();
  // After the main network's fail, Complete runs success, reward and close in that order. The
  // reward has no event of its own, which is why four calls stand beside three log entries.
  EXPECT_EQ(calls, (Strings{"fail", "success", "reward", "close"}));
  EXPECT_EQ(EventsSince(mark),
            (Strings{"viewfail_fallback_rewarded", "viewfail_fallback_rewarded_showed",
                     "viewfail_fallback_rewarded_close"}));
  // The key itself goes out without a sender; its outcomes with one.
  EXPECT_FALSE(log_.Contains("Logging Firebase event viewfail_fallback_rewarded by"));
  EXPECT_TRUE(log_.Contains("Logging Firebase event viewfail_fallback_rewarded_showed by Ads"));
}

// Outcome events belong to fallback shows alone. Both kinds of request go to AdMob as main, the
// mark is set after both calls, and completing them must leave the log unchanged even though a
// fallback network is configured.
TEST_F(MediationWorld, AMainNetworkShowLogsNoFallbackEvents) {
  MakeManager({kAdMob, kAppLovin}, {kAdMob, kAppLovin});
  nets.admob->interstitial = nets.admob->rewarded = true;
  manager->ShowInterstitial(-1, true, {}, {}, {});
  manager->ShowRewarded(-1, true, {}, {}, {}, {});
  const std::size_t mark = Events().size();
  for (const Request& r : nets.admob->requests)
    r.Complete();
  EXPECT_TRUE(EventsSince(mark).empty());
}

// ---- what each network is given ---------------------------------------------------------------

struct DispatchCase {
  const char* name;
  AD_TYPE network;
  // Chooses which of the manager's two show methods the case goes through.
  bool rewarded;
  const char* call;
  // What the fake should have received, not what the test passes in; the test passes 4 and false
  // each time, so a different value here marks a network that gets something else.
  int adIndex, fallbackAdIndex;
  bool reload;
  friend void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }
};

class Dispatch : public MediationWorld, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, PassesUnitAndReloadAsTheNetworkTakesThem) {
  const DispatchCase& k = GetParam();
  // Main and fallback are the same network, so the one request can have gone nowhere else and no
  // other network can answer for it.
  MakeManager({k.network, k.network}, {k.network, k.network});
  Of(k.network).interstitial = Of(k.network).rewarded = true;
  Strings calls;
  // Builds a callback that appends its own label. The list is captured by reference, so it has to
  // outlive the request that holds the callback; the label is a pointer to a string literal and
  // stays valid.
  auto note = [&calls](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  if (k.rewarded) {
    manager->ShowRewarded(4, false, note("success"), note("close"), note("fail"), note("reward"));
  } else {
    manager->ShowInterstitial(4, false, note("open"), note("close"), note("fail"));
  }
  ASSERT_EQ(Of(k.network).requests.size(), 1u);
  const Request& r = Of(k.network).requests[0];
  EXPECT_EQ(r.call, k.call);
  // The unit is not compared for IronSource, so the -1 in its rows is a filler and not an
  // expectation.
  if (k.network != kIronSource) EXPECT_EQ(r.adIndex, k.adIndex);
  EXPECT_EQ(r.fallbackAdIndex, k.fallbackAdIndex);
  EXPECT_EQ(r.reload, k.reload);
  r.Complete();
  // A completed view must never reach the fail callback, and an interstitial has no reward. The
  // exact order also shows that the callbacks were not swapped on their way to the network's
  // differently shaped call.
  const Strings expected =
      k.rewarded ? Strings{"success", "reward", "close"} : Strings{"open", "close"};
  EXPECT_EQ(calls, expected);
}

// AppLovin's rewarded row is the odd one: the test passes unit 4 and reload false, and the network
// receives -1 and true. Its interstitial row keeps 4 and false.
INSTANTIATE_TEST_SUITE_P(
    Mediation, Dispatch,
    ::testing::Values(
        DispatchCase{"AdMobInterstitial", kAdMob, false, "DisplayInterstitialAd", 4, -1, false},
        DispatchCase{"AppLovinInterstitial", kAppLovin, false, "DisplayInterstitialAd", 4, -1,
                     false},
        DispatchCase{"IronSourceInterstitial", kIronSource, false, "InterstitialShow", -1, -1,
                     false},
        DispatchCase{"AdMobRewarded", kAdMob, true, "DisplayRewardedAd", 4, -1, false},
        DispatchCase{"AppLovinRewardedAlwaysDefaultUnitAndReload", kAppLovin, true,
                     "DisplayRewardedAd", -1, -1, true},
        DispatchCase{"IronSourceRewarded", kIronSource, true, "RewardedShow", -1, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationWorld, ANetworkOutsideTheThreeShowsNothingAndReportsNothing) {
  const auto unknown = static_cast<AD_TYPE>(7);
  MakeManager({unknown, unknown}, {unknown, unknown});
  // With interstitials ready everywhere, the refusal below comes from the unknown network value
  // and not from empty networks.
  for (AD_TYPE type : {kAdMob, kAppLovin, kIronSource})
    Of(type).interstitial = true;
  EXPECT_FALSE(manager->CanShow_Ads());
  EXPECT_FALSE(manager->Check_Any_Interstitial_Available());
  EXPECT_FALSE(manager->Check_Rewarded_Available());
  manager->ShowInterstitial(-1, true, {}, {}, {});
  manager->ShowRewarded(-1, true, {}, {}, {}, {});
  // An unknown value must not be routed to one of the three as a default, so none may have
  // received a request of either kind.
  for (AD_TYPE type : {kAdMob, kAppLovin, kIronSource})
    EXPECT_TRUE(Of(type).requests.empty());
}

TEST_F(MediationWorld, AvailabilityAsksMainThenFallback) {
  // AdMob plays two parts here, main for interstitials and fallback for rewarded ads, so a change
  // to its flags can affect both answers.
  MakeManager({kAdMob, kIronSource}, {kAppLovin, kAdMob});
  nets.admob->canShow = false;
  EXPECT_FALSE(manager->CanShow_Ads()) << "only the main interstitial network counts";
  EXPECT_FALSE(manager->Check_Any_Interstitial_Available());
  nets.ironsource->interstitial = true;
  EXPECT_TRUE(manager->Check_Any_Interstitial_Available());
  EXPECT_FALSE(manager->Check_Rewarded_Available());
  // AdMob's canShow is still false at this point, so the rewarded check goes by the loaded ad and
  // not by whether the network can show.
  nets.admob->rewarded = true;
  EXPECT_TRUE(manager->Check_Rewarded_Available());
}

// ---- rewarded-click counters ------------------------------------------------------------------

TEST_F(MediationWorld, TheNotAvailableCounterCountsOnlineEmptyRequestsAndResets) {
  // The counter's path through the clicks is 1, 2, still 2 while offline, 3, then 0 once an ad is
  // found, and 1 again.
  MakeManager({}, {kAdMob, kAppLovin});
  auto click = [&] { manager->ShowRewarded(-1, true, {}, {}, {}, {}); };
  click();
  click();
  nets.admob->canShow = false;
  // Both networks have to be down for the click to count as offline; one of them left up would
  // raise the counter to 3 here.
  nets.applovin->initialized = false;
  click();  // offline: the count stays
  nets.admob->canShow = true;
  // AppLovin is still not initialised, so AdMob alone makes this request an online one. It logs
  // number 3 and not 4, which shows that the offline click was skipped.
  click();
  EXPECT_EQ(CountOf("RVD_AdNotAvailable1"), 1);
  EXPECT_EQ(CountOf("RVD_AdNotAvailable2"), 1);
  EXPECT_EQ(CountOf("RVD_AdNotAvailable3"), 1);
  EXPECT_EQ(manager->AdNotAvailable, 3);
  nets.applovin->initialized = true;
  // The ad is in the fallback while the main network stays empty, so an ad found in either place
  // resets the counter.
  nets.applovin->rewarded = true;
  click();
  EXPECT_EQ(manager->AdNotAvailable, 0);
  nets.applovin->rewarded = false;
  click();
  EXPECT_EQ(CountOf("RVD_AdNotAvailable1"), 2) << "counting starts over after an ad was found";
}

TEST_F(MediationWorld, UniqueOnlineClicksAreCountedOncePerWindowOfFrameTime) {
  // Without this the clicks would be logged as offline ones and the unique counter would never be
  // reached.
  Online();
  MakeManager();
  // Calls the counter step directly, so no ad request or network state has a part in the result.
  auto click = [&] { manager->RVD_OnlineOffline_Events(); };
  click();
  world_.StepSeconds(1.0);
  click();
  EXPECT_EQ(CountOf("Game_RVD_Online_Click"), 2);
  EXPECT_EQ(CountOf("Game_RVD_Online_Unq_Click"), 1);
  world_.StepSeconds(1.9);  // 2.9 s after the first click
  click();
  EXPECT_EQ(CountOf("Game_RVD_Online_Unq_Click"), 1);
  // The window runs from the first click and later clicks do not extend it. Had the click at 2.9 s
  // restarted it, this one would come only 0.2 s later and would not count as unique.
  world_.StepSeconds(0.2);  // 3.1 s
  click();
  EXPECT_EQ(CountOf("Game_RVD_Online_Unq_Click"), 2);
  EXPECT_EQ(CountOf("Game_RVD_Online_Click"), 4);
  EXPECT_EQ(CountOf("Game_RVD_Offline_Click"), 0);
}

TEST_F(MediationWorld, TheUniqueWindowStandsStillWhileNoFrameAdvances) {
  Online();
  MakeManager();
  manager->RVD_OnlineOffline_Events();
  // A time scale of zero stops frame time while frames still run. If the window followed real
  // time, the second click would fall outside it and be counted as unique again.
  world_.time().SetTimeScale(0);
  world_.StepFrames(300);  // five seconds of real time, none of frame time
  world_.time().SetTimeScale(1);
  manager->RVD_OnlineOffline_Events();
  EXPECT_EQ(CountOf("Game_RVD_Online_Unq_Click"), 1);
}

// ---- app-open ads -----------------------------------------------------------------------------

TEST_F(MediationWorld, AppOpenPrefersMainThenFallbackAndWarnsWhenNeitherHasOne) {
  MakeManager({}, {}, {kAppLovin, kAdMob});
  world_.Step();  // the app-open loads
  // Set after the step that loads, so both networks have an ad and the first call shows that the
  // main one wins.
  nets.applovin->appOpen = nets.admob->appOpen = true;
  manager->Show_AppOpen(engine::Action());
  EXPECT_TRUE(log_.Contains("AppOpen Available"));
  EXPECT_TRUE(log_.Contains("Appopen Called from Applovin"));
  nets.applovin->appOpen = false;
  manager->Show_AppOpen(engine::Action());
  EXPECT_TRUE(log_.Contains("Appopen Called from Admob"));
  nets.admob->appOpen = false;
  manager->Show_AppOpen(engine::Action());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "App Open Not Available"));
  // Three requests were made but each network has a single show after its load, so the third
  // request reached neither.
  EXPECT_EQ(nets.applovin->Calls(), (Strings{"LoadAppOpenAd", "ShowAppOpen"}));
  EXPECT_EQ(nets.admob->Calls(), (Strings{"LoadAppOpenAd", "ShowAppopenAd"}));
}

struct OnScreenCase {
  const char* name;
  // The network whose full-screen ad is up; it need not be one of the app-open pair.
  AD_TYPE busy;
  friend void PrintTo(const OnScreenCase& c, std::ostream* os) { *os << c.name; }
};

class AppOpenWhileOnScreen : public MediationWorld,
                             public ::testing::WithParamInterface<OnScreenCase> {};

TEST_P(AppOpenWhileOnScreen, DoesNothing) {
  MakeManager({}, {}, {kAdMob, kAppLovin});
  world_.Step();  // the app-open loads
  nets.admob->appOpen = nets.applovin->appOpen = true;
  // One busy network is enough to block the request. IronSource is neither main nor fallback here,
  // yet its ad on screen must hold back the other two, both of which have an app-open ad ready.
  Of(GetParam().busy).canShowAppOpen = false;
  EXPECT_FALSE(manager->CanShowAppOpen());
  manager->Show_AppOpen(engine::Action());
  EXPECT_EQ(nets.admob->Calls(), Strings{"LoadAppOpenAd"});
  EXPECT_EQ(nets.applovin->Calls(), Strings{"LoadAppOpenAd"});
}

INSTANTIATE_TEST_SUITE_P(Mediation, AppOpenWhileOnScreen,
                         ::testing::Values(OnScreenCase{"AdMobAdOnScreen", kAdMob},
                                           OnScreenCase{"AppLovinAdOnScreen", kAppLovin},
                                           OnScreenCase{"IronSourceAdOnScreen", kIronSource}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the delayed retry: the first report starts it, a second at 0.05 s must not add another,
// and by 0.15 s exactly one show has reached the fallback.
TEST_F(MediationWorld, TwoNotAvailableReportsWithinATenthOfASecondMakeOneFallbackAttempt) {
  MakeManager({}, {}, {kAdMob, kAppLovin});
  nets.admob->appOpen = true;
  manager->Show_AppOpen(engine::Action());
  // A copy rather than a reference, because the stepping below lets AdMob's load join the same
  // list, which could move its elements.
  const Request main = nets.admob->requests.back();
  ASSERT_EQ(main.call, "ShowAppopenAd");
  main.notAvailable();
  world_.StepSeconds(0.05);
  main.notAvailable();
  EXPECT_EQ(nets.applovin->Calls(), Strings{"LoadAppOpenAd"}) << "the retry waits 0.1 s first";
  world_.StepSeconds(0.1);
  EXPECT_EQ(nets.applovin->Calls(), (Strings{"LoadAppOpenAd", "ShowAppOpen"}))
      << "one attempt, without asking whether the fallback has an ad";
  // The finished routine has to read as not running, since a routine still marked as running would
  // keep the next report from starting a retry.
  EXPECT_FALSE(manager->AppOpenAdNotAvailable_Routine.running());
  main.notAvailable();
  world_.StepSeconds(0.2);
  // The three calls are the load and two shows, one for each retry that ran.
  EXPECT_EQ(nets.applovin->Calls().size(), 3u) << "a report after the retry ended retries again";
}

TEST_F(MediationWorld, TheRetryIsDroppedWhenAFullScreenAdCameUpMeanwhile) {
  MakeManager({}, {}, {kAdMob, kAppLovin});
  nets.admob->appOpen = true;
  manager->Show_AppOpen(engine::Action());
  nets.admob->requests.back().notAvailable();
  // Changed while the retry is waiting, so the test passes only if the on-screen check is made
  // again after the delay and not just when the request began.
  nets.ironsource->canShowAppOpen = false;  // a rewarded ad opened
  world_.StepSeconds(0.2);
  EXPECT_EQ(nets.applovin->Calls(), Strings{"LoadAppOpenAd"});
}

// ---- banners and start-up ---------------------------------------------------------------------

struct BannerCase {
  const char* name;
  AD_TYPE caller;
  // The expected number of calls on each network, not the number of banners.
  std::size_t admobToggles, applovinToggles;
  friend void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }
};

class ToggleBanner : public MediationWorld, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(ToggleBanner, ChangesOnlyTheOtherNetworksBanners) {
  const BannerCase& k = GetParam();
  MakeManager();
  // Asks for hiding, so the loops below can check that the flag arrived unchanged. A network with
  // no calls passes its loop without a check, which is why the sizes are compared first.
  manager->ToggleBanner(k.caller, -1, false);
  EXPECT_EQ(nets.admob->banners.size(), k.admobToggles);
  EXPECT_EQ(nets.applovin->banners.size(), k.applovinToggles);
  for (const auto& [index, show] : nets.admob->banners)
    EXPECT_FALSE(show);
  for (const auto& [index, show] : nets.applovin->banners)
    EXPECT_FALSE(show);
}

// The calling network is left out because the toggle is meant for the others: AdMob's call reaches
// AppLovin and the reverse. IronSource as caller changes neither.
INSTANTIATE_TEST_SUITE_P(Mediation, ToggleBanner,
                         ::testing::Values(BannerCase{"FromAdMob", kAdMob, 0, 1},
                                           BannerCase{"FromAppLovin", kAppLovin, 1, 0},
                                           BannerCase{"FromIronSource", kIronSource, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationWorld, StartUpRestrictsTheFallbackAppOpenNetworkOnly) {
  MakeManager({}, {}, {kAdMob, kAppLovin});
  // Checked without stepping a frame, so the restriction and the shared instance have to be in
  // place as soon as the manager has been made.
  EXPECT_TRUE(nets.applovin->restrictBackgroundAppOpen);
  EXPECT_FALSE(nets.admob->restrictBackgroundAppOpen);
  EXPECT_EQ(AdsManager::Instance, manager);
}

// Both places are corrected, not just the main one, so main and fallback can end up as the same
// network.
TEST_F(MediationWorld, IronSourceForAppOpenIsReplacedByAdMob) {
  MakeManager({}, {}, {kIronSource, kIronSource});
  EXPECT_EQ(manager->Appopen_Type.Main_Ad, kAdMob);
  EXPECT_EQ(manager->Appopen_Type.Fallback_Ad, kAdMob);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "IRONSOURCE has no app-open ads"));
}

TEST_F(MediationWorld, AppOpenLoadsWaitForEachNetworksInitialisation) {
  // Cleared before the manager exists, so that its start-up finds neither network ready and has to
  // wait.
  nets.admob->initialized = false;
  nets.applovin->initialized = false;
  MakeManager({}, {}, {kAdMob, kAppLovin});
  world_.StepFrames(5);
  EXPECT_TRUE(nets.admob->requests.empty());
  EXPECT_TRUE(nets.applovin->requests.empty());
  nets.applovin->initialized = true;
  world_.StepFrames(2);
  // AppLovin is the fallback and loads while AdMob is still waiting, so the waits are independent
  // and a slow main network does not hold up the other.
  ASSERT_EQ(nets.applovin->Calls(), Strings{"LoadAppOpenAd"});
  EXPECT_EQ(nets.applovin->requests[0].adIndex, -1);
  EXPECT_TRUE(nets.applovin->requests[0].reload);
  EXPECT_TRUE(nets.admob->requests.empty());
  nets.admob->initialized = true;
  world_.StepFrames(2);
  EXPECT_EQ(nets.admob->Calls(), Strings{"LoadAppOpenAd"});
  // The load carries a failure callback of its own, whose only effect checked here is the log
  // line.
  nets.admob->requests[0].fail();
  EXPECT_TRUE(log_.Contains("Admob View Failed"));
}

TEST_F(MediationWorld, ASecondManagerLeavesTheSharedInstanceAlone) {
  AdsManager& first = MakeManager();
  AdsManager& second = MakeManager();
  // The first manager keeps the shared pointer. The second stays alive as an ordinary object, so
  // code going through Instance does not reach it.
  EXPECT_EQ(AdsManager::Instance, &first);
  EXPECT_FALSE(second.destroyed());
}

}  // namespace
