/*
 * Picks a network for each ad request and calls its port, wrapping the caller's callbacks so that
 * the steps of a fallback view are logged. A public call tests what is loaded, then a private
 * Show_ method puts the request into one port's argument order. Failures come back through
 * callbacks that hold a weak reference, since an ad can end after this object is gone. App-open
 * ads are loaded from Start, once Awake has settled their networks, and one reported missing leads
 * to a delayed try on the fallback. The analytics sink and the connection detector are reached
 * through shared pointers that may be null.
 */
#include "game/ads/mediation/manager/AdsManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/services/ConnectionDetector.h"
#include "game/services/FirebaseManager.h"

namespace Drevanto {

using TorvaskAssets::Firebase::FirebaseManager;
using TorvaskAssets::Networking::ConnectionDetector;

// Null until the first Awake and again after the shared object's OnDestroy, so code that reads it
// has to test it.
AdsManager* AdsManager::Instance = nullptr;

namespace {

// A callable that does nothing, unlike {}, which is an empty Action that Wrap would skip as
// absent.
const Action kDoNothing = [] {};

// A missing analytics service counts as not ready, so WaitForAdLoading treats both cases alike.
bool AnalyticsReady() {
  return FirebaseManager::Main && FirebaseManager::Main->Initialized();
}

}  // namespace

// ---------------------------------------------------------------- start-up

void AdsManager::Awake() {
  // The first object to wake keeps the role; a later one leaves the pointer as it is.
  if (!Instance) Instance = this;
  // Must run before the restriction below, which reads the corrected choice. With Fallback_Ad set
  // to IRONSOURCE, this step makes it ADMOB, and the next one then restricts the AdMob port.
  ValidateAppOpenNetworks();
  RestrictBackgroundAppOpenForFallback();
  world().DontDestroyOnLoad(gameObject());
}

// Only the shared object clears the pointer, so destroying a second manager does not cut callers
// off from the first.
void AdsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// One routine per choice, so a network that is slow to initialise does not hold up the load on the
// other.
void AdsManager::Start() {
  StartRoutine(LoadAppOpen(Appopen_Type.Main_Ad, -1, true), "LoadAppOpen main");
  StartRoutine(LoadAppOpen(Appopen_Type.Fallback_Ad, -1, true), "LoadAppOpen fallback");
}

// Scenes are our edit time: a network without app-open ads is replaced as the scene is read.
void AdsManager::ValidateAppOpenNetworks() {
  // Goes through pointers so that the scene fields themselves change; later readers such as
  // Show_AppOpen then see the replaced value.
  for (AD_TYPE* network : {&Appopen_Type.Main_Ad, &Appopen_Type.Fallback_Ad}) {
    if (*network != AD_TYPE::IRONSOURCE) continue;
    engine::Log::Warning("AdsManager: IRONSOURCE has no app-open ads; ADMOB is used instead");
    *network = AD_TYPE::ADMOB;
  }
}

// Applied once, from Awake, so the fallback's port has to be installed by then; one installed
// later is not told of the restriction.
void AdsManager::RestrictBackgroundAppOpenForFallback() {
  AdAdapters& adapters = Adapters();
  if (Appopen_Type.Fallback_Ad == AD_TYPE::APPLOVIN) {
    if (AppLovinPort* applovin = adapters.applovin()) applovin->SetRestrictBackgroundAppOpen(true);
  } else if (Appopen_Type.Fallback_Ad == AD_TYPE::ADMOB) {
    if (AdMobPort* admob = adapters.admob()) admob->SetRestrictBackgroundAppOpen(true);
  }
}

// Waits for the network to initialise, then asks it for one app-open load. The wait has no time
// limit: without a port that initialises, the routine goes on waiting.
engine::Routine AdsManager::LoadAppOpen(AD_TYPE adType, int adIndex, bool reload) {
  switch (adType) {
    case AD_TYPE::ADMOB: {
      // The port is looked up again at each test, so one installed after Start is still found.
      co_await engine::WaitUntil([this] {
        AdMobPort* admob = Adapters().admob();
        return admob && admob->Initialized();
      });
      // Used without a null test because the wait above ends only when the port exists and is
      // initialised.
      Adapters().admob()->LoadAppOpenAd(adIndex, reload, {}, {}, {}, kDoNothing, kDoNothing, {},
                                        [] { engine::Log::Info("Admob View Failed"); });
      break;
    }
    case AD_TYPE::APPLOVIN: {
      co_await engine::WaitUntil([this] {
        AppLovinPort* applovin = Adapters().applovin();
        return applovin && applovin->Initialized();
      });
      // The two flags differ from AdMob's single one: the literal true asks for a reload after a
      // failed load, while `reload` governs the reload after a completed ad.
      Adapters().applovin()->LoadAppOpenAd(adIndex, true, reload, {}, {}, kDoNothing, kDoNothing,
                                           {}, [] { engine::Log::Info("Appopen View Failed"); });
      break;
    }
    // Start does not get here, since Awake has already replaced IRONSOURCE in both app-open
    // choices.
    case AD_TYPE::IRONSOURCE:
      co_await engine::NextFrame();
      break;
  }
}

// ---------------------------------------------------------------- readiness

bool AdsManager::CheckCanShowAd(AD_TYPE adType) const {
  const AdAdapters& adapters = Adapters();
  switch (adType) {
    case AD_TYPE::ADMOB:
      return adapters.admob() && adapters.admob()->CanShowAd();
    case AD_TYPE::APPLOVIN:
      // This port has no separate test for showing ads, so being initialised is the whole
      // condition.
      return adapters.applovin() && adapters.applovin()->Initialized();
    case AD_TYPE::IRONSOURCE:
      return adapters.ironsource() && adapters.ironsource()->CanShowAd();
  }
  // Reached only by a value outside the three named networks, which counts as unable to show ads.
  return false;
}

bool AdsManager::IsInterstitialAvailable(AD_TYPE adType) const {
  const AdAdapters& adapters = Adapters();
  switch (adType) {
    case AD_TYPE::ADMOB:
      return adapters.admob() && adapters.admob()->IsInterstitialAvailable(-1);
    case AD_TYPE::APPLOVIN:
      return adapters.applovin() && adapters.applovin()->IsInterstitialAvailable(-1);
    case AD_TYPE::IRONSOURCE:
      return adapters.ironsource() && adapters.ironsource()->InterstitialReady();
  }
  return false;
}

bool AdsManager::IsRewardedAvailable(AD_TYPE adType) const {
  const AdAdapters& adapters = Adapters();
  switch (adType) {
    case AD_TYPE::ADMOB:
      return adapters.admob() && adapters.admob()->IsRewardedAvailable(-1);
    case AD_TYPE::APPLOVIN:
      return adapters.applovin() && adapters.applovin()->IsRewardedAvailable(-1);
    case AD_TYPE::IRONSOURCE:
      return adapters.ironsource() && adapters.ironsource()->RewardedReady();
  }
  return false;
}

bool AdsManager::IsAppOpenAvailable(AD_TYPE adType) const {
  const AdAdapters& adapters = Adapters();
  switch (adType) {
    case AD_TYPE::ADMOB:
      return adapters.admob() && adapters.admob()->IsAppOpenAvailable(-1);
    case AD_TYPE::APPLOVIN:
      return adapters.applovin() && adapters.applovin()->IsAppOpenAvailable(-1);
    case AD_TYPE::IRONSOURCE:
      // Keeps the app-open choice from ever picking this network, whose port has no call to load
      // or show one.
      return false;
  }
  return false;
}

// Answers for the main interstitial network alone; the fallback and the other formats are not
// asked.
bool AdsManager::CanShow_Ads() const {
  return CheckCanShowAd(Interstitial_Type.Main_Ad);
}

bool AdsManager::Check_Any_Interstitial_Available() const {
  return IsInterstitialAvailable(Interstitial_Type.Main_Ad) ||
         IsInterstitialAvailable(Interstitial_Type.Fallback_Ad);
}

bool AdsManager::Check_Rewarded_Available() const {
  return IsRewardedAvailable(RVD_Type.Main_Ad) || IsRewardedAvailable(RVD_Type.Fallback_Ad);
}

// ---------------------------------------------------------------- interstitials

void AdsManager::ShowInterstitial(int adIndex, bool reload, const Action& onAdOpen,
                                  const Action& onAdClose, const Action& onViewFail) {
  // Logged before any availability test, so requests that end up showing nothing are counted too.
  LogEvent("interstitial_call", true);
  // Online and loaded are separate questions: these two feed the events, while the branches below
  // choose by what is loaded.
  const bool mainOnline = CheckCanShowAd(Interstitial_Type.Main_Ad);
  const bool fallbackOnline = CheckCanShowAd(Interstitial_Type.Fallback_Ad);
  LogEvent(mainOnline || fallbackOnline ? "online_interstitial_call" : "offline_interstitial_call",
           true);
  if (IsInterstitialAvailable(Interstitial_Type.Main_Ad)) {
    const engine::Ref<AdsManager> self(this);
    // Runs if the main network fails to show its ad. The callbacks are captured by value because
    // the parameters are references that may be gone by then. The caller hears of the failure
    // first, and self is tested after that because the callback may have destroyed this object.
    Action failThenFallback = [self, adIndex, reload, onAdOpen, onAdClose, onViewFail] {
      if (onViewFail) onViewFail();
      if (!self) return;
      // No availability test: the fallback network is asked whatever it holds.
      self->Show_Interstitial(self->Interstitial_Type.Fallback_Ad, adIndex, reload, onAdOpen,
                              onAdClose, onViewFail, "viewfail_fallback");
    };
    // The empty key keeps the steps of a main view out of the log; only fallback views have events
    // of their own.
    Show_Interstitial(Interstitial_Type.Main_Ad, adIndex, reload, onAdOpen, onAdClose,
                      failThenFallback, "");
  } else if (IsInterstitialAvailable(Interstitial_Type.Fallback_Ad)) {
    // The caller's own onViewFail is passed here, so a failure on the fallback is not followed by
    // another try.
    Show_Interstitial(Interstitial_Type.Fallback_Ad, adIndex, reload, onAdOpen, onAdClose,
                      onViewFail, "fallback_interstitial");
  } else if (fallbackOnline) {
    LogEvent("fallback_interstitial_not_available", true);
  }
}

// For example, the key "fallback_interstitial" with "_showed" logs "fallback_interstitial_showed"
// once the callback has returned. If the manager is gone by then, the callback still runs and only
// the event is dropped.
Action AdsManager::Wrap(const Action& callback, const std::string& FirebaseKey,
                        const char* suffix) {
  std::string name = FirebaseKey.empty() ? std::string() : FirebaseKey + suffix;
  return [self = engine::Ref<AdsManager>(this), callback, name = std::move(name)] {
    if (callback) callback();
    if (!name.empty() && self) self->LogEvent(name, true);
  };
}

// Sends the request to one network. When that network has no port, nothing is shown and none of
// the three callbacks is called.
void AdsManager::Show_Interstitial(AD_TYPE adType, int adIndex, bool reload, const Action& onAdOpen,
                                   const Action& onAdClose, const Action& onViewFail,
                                   const std::string& FirebaseKey) {
  if (!FirebaseKey.empty()) LogEvent(FirebaseKey, true);
  Action open = Wrap(onAdOpen, FirebaseKey, "_showed");
  Action close = Wrap(onAdClose, FirebaseKey, "_close");
  Action fail = Wrap(onViewFail, FirebaseKey, "_failed");
  AdAdapters& adapters = Adapters();
  switch (adType) {
    case AD_TYPE::ADMOB:
      if (AdMobPort* admob = adapters.admob()) {
        // The empty slot is view success; the open callback already tells the caller that the ad
        // is up.
        admob->DisplayInterstitialAd(adIndex, reload, open, close, {}, fail);
      }
      break;
    case AD_TYPE::APPLOVIN:
      if (AppLovinPort* applovin = adapters.applovin()) {
        // This port takes no open callback for interstitials, so `open` goes into its view-success
        // slot. Close comes first here, unlike in the AdMob call.
        applovin->DisplayInterstitialAd(adIndex, reload, close, open, fail, {});
      }
      break;
    case AD_TYPE::IRONSOURCE:
      if (IronSourcePort* ironsource = adapters.ironsource()) {
        ironsource->InterstitialShow(reload, {}, open, close, {}, {}, fail);
      }
      break;
  }
}

// ---------------------------------------------------------------- rewarded

void AdsManager::ShowRewarded(int adIndex, bool reload, const Action& onViewSuccess,
                              const Action& onAdClose, const Action& onViewFail,
                              const Action& onRewardGranted) {
  // Logs its own pair of click events from the connection detector, apart from the online state of
  // the networks read below.
  RVD_OnlineOffline_Events();
  LogEvent("rewarded_click", true);
  const bool mainOnline = CheckCanShowAd(RVD_Type.Main_Ad);
  const bool fallbackOnline = CheckCanShowAd(RVD_Type.Fallback_Ad);
  // Read once and reused, so the events and the choice of network below rest on the same answer.
  const bool mainLoaded = IsRewardedAvailable(RVD_Type.Main_Ad);
  const bool fallbackLoaded = IsRewardedAvailable(RVD_Type.Fallback_Ad);
  if (mainOnline || fallbackOnline) {
    const bool anyLoaded = mainLoaded || fallbackLoaded;
    LogEvent(anyLoaded ? "rewarded_available" : "rewarded_not_available", true);
    LogEvent("online_rewarded_click", true);
    if (anyLoaded) {
      // Any loaded ad ends the run of misses. Two misses log RVD_AdNotAvailable1 and
      // RVD_AdNotAvailable2; after a hit, the next miss logs RVD_AdNotAvailable1 again.
      AdNotAvailable = 0;
    } else {
      ++AdNotAvailable;
      LogEvent("RVD_AdNotAvailable" + std::to_string(AdNotAvailable), true);
    }
  } else {
    // An offline click leaves AdNotAvailable as it was, so it neither extends nor ends the run.
    LogEvent("offline_rewarded_click", true);
  }

  if (mainLoaded) {
    const engine::Ref<AdsManager> self(this);
    // Same scheme as for interstitials, with the reward callback carried along so that a fallback
    // view can still grant the reward.
    Action failThenFallback = [self, adIndex, reload, onViewSuccess, onAdClose, onViewFail,
                               onRewardGranted] {
      if (onViewFail) onViewFail();
      if (!self) return;
      self->Show_Rewarded(self->RVD_Type.Fallback_Ad, adIndex, reload, onViewSuccess, onAdClose,
                          onViewFail, onRewardGranted, "viewfail_fallback_rewarded");
    };
    Show_Rewarded(RVD_Type.Main_Ad, adIndex, reload, onViewSuccess, onAdClose, failThenFallback,
                  onRewardGranted, "");
  } else if (fallbackLoaded) {
    Show_Rewarded(RVD_Type.Fallback_Ad, adIndex, reload, onViewSuccess, onAdClose, onViewFail,
                  onRewardGranted, "fallback_rewarded");
  } else if (fallbackOnline) {
    LogEvent("fallback_rewarded_not_available", true);
  }
}

// onRewardGranted is handed to the port unwrapped, so a granted reward adds no event here, unlike
// success, close and failure.
void AdsManager::Show_Rewarded(AD_TYPE adType, int adIndex, bool reload,
                               const Action& onViewSuccess, const Action& onAdClose,
                               const Action& onViewFail, const Action& onRewardGranted,
                               const std::string& FirebaseKey) {
  if (!FirebaseKey.empty()) LogEvent(FirebaseKey, false);
  Action success = Wrap(onViewSuccess, FirebaseKey, "_showed");
  Action close = Wrap(onAdClose, FirebaseKey, "_close");
  Action fail = Wrap(onViewFail, FirebaseKey, "_failed");
  AdAdapters& adapters = Adapters();
  switch (adType) {
    case AD_TYPE::ADMOB:
      if (AdMobPort* admob = adapters.admob()) {
        admob->DisplayRewardedAd(adIndex, reload, {}, close, success, fail, onRewardGranted);
      }
      break;
    case AD_TYPE::APPLOVIN:
      // This network always shows its default unit and always reloads.
      if (AppLovinPort* applovin = adapters.applovin()) {
        applovin->DisplayRewardedAd(-1, -1, true, close, success, fail, onRewardGranted);
      }
      break;
    case AD_TYPE::IRONSOURCE:
      if (IronSourcePort* ironsource = adapters.ironsource()) {
        // This port has no view-success slot, so `success` is passed as its open callback; the
        // reward callback comes first.
        ironsource->RewardedShow(onRewardGranted, {}, success, close, {}, fail);
      }
      break;
  }
}

void AdsManager::RVD_OnlineOffline_Events() {
  // A missing detector counts as offline.
  if (!ConnectionDetector::Main || !ConnectionDetector::Main->Available()) {
    LogEvent("Game_RVD_Offline_Click", true);
    return;
  }
  LogEvent("Game_RVD_Online_Click", true);
  // The first online click opens a window, and later ones inside it add only the plain online
  // event. With EventTimerVal at 3, clicks at 0, 1 and 4 seconds log three online clicks and two
  // unique ones.
  if (!IsEventTimerDeactive) {
    LogEvent("Game_RVD_Online_Unq_Click", true);
    StartEventTimer();
  }
}

void AdsManager::StartEventTimer() {
  // Flag and timer are set before the routine starts, because its loop reads the timer and its end
  // clears the flag.
  IsEventTimerDeactive = true;
  EventTimer = 0;
  StartRoutine(EventTimerRoutine(), "EventTimer");
}

// Counts frame time from the frame after the click; the window ends on the first frame that
// brings it to EventTimerVal.
engine::Routine AdsManager::EventTimerRoutine() {
  while (EventTimer < EventTimerVal) {
    co_await engine::NextFrame();
    EventTimer += time().deltaTime();
  }
  IsEventTimerDeactive = false;
}

// ---------------------------------------------------------------- app-open ads

bool AdsManager::CanShowAppOpen() const {
  // A network without a port has nothing on screen.
  const AdAdapters& adapters = Adapters();
  // Every network is asked, not just the app-open ones: an ad of any of them on screen blocks an
  // app-open ad.
  if (adapters.admob() && !adapters.admob()->CanShowAppOpenAd()) return false;
  if (adapters.applovin() && !adapters.applovin()->CanShowAppOpenAd()) return false;
  if (adapters.ironsource() && !adapters.ironsource()->CanShowAppOpenAd()) return false;
  return true;
}

// Returns without a word or a retry while another ad is up; otherwise the main network goes first
// if it has an ad loaded.
void AdsManager::Show_AppOpen(const Action& /*onAppOpenAdNotAvailabl*/) {
  if (!CanShowAppOpen()) return;
  if (IsAppOpenAvailable(Appopen_Type.Main_Ad)) {
    engine::Log::Info("AppOpen Available");
    Show_AppOpen(Appopen_Type.Main_Ad);
  } else if (IsAppOpenAvailable(Appopen_Type.Fallback_Ad)) {
    Show_AppOpen(Appopen_Type.Fallback_Ad);
  } else {
    engine::Log::Warning("App Open Not Available");
  }
}

void AdsManager::Show_AppOpen(AD_TYPE adType) {
  const engine::Ref<AdsManager> self(this);
  // Given to the port for the case that it has no ad after all; the next attempt then goes to the
  // fallback, whichever network was asked here.
  Action retry = [self] {
    if (self) self->AppOpenAdNotAvailable();
  };
  AdAdapters& adapters = Adapters();
  switch (adType) {
    case AD_TYPE::APPLOVIN:
      engine::Log::Info("Appopen Called from Applovin");
      if (AppLovinPort* applovin = adapters.applovin()) applovin->ShowAppOpen(-1, retry);
      break;
    case AD_TYPE::ADMOB:
      engine::Log::Info("Appopen Called from Admob");
      if (AdMobPort* admob = adapters.admob()) admob->ShowAppopenAd(-1, {}, retry, {}, {}, {});
      break;
    case AD_TYPE::IRONSOURCE:
      break;
  }
}

void AdsManager::AppOpenAdNotAvailable() {
  // Reports that arrive while a retry is pending are dropped, so they do not pile up.
  if (AppOpenAdNotAvailable_Routine.running()) return;
  AppOpenAdNotAvailable_Routine = StartRoutine(AppOpenRetry(), "AppOpenAdNotAvailable");
}

engine::Routine AdsManager::AppOpenRetry() {
  co_await engine::WaitForSeconds(0.1);
  // The screen is tested again because another ad may have opened during the 0.1 s pause.
  if (CanShowAppOpen()) Show_AppOpen(Appopen_Type.Fallback_Ad);
  // Cleared after the show call, so a report made from inside that call still meets the running
  // retry and does not start a second one.
  AppOpenAdNotAvailable_Routine = {};
}

// ---------------------------------------------------------------- banners, loading

void AdsManager::ToggleBanner(AD_TYPE adType, int adIndex, bool show) {
  AdAdapters& adapters = Adapters();
  switch (adType) {
    case AD_TYPE::APPLOVIN:
      if (AdMobPort* admob = adapters.admob()) admob->ToggleBannerAd(adIndex, show);
      break;
    case AD_TYPE::ADMOB:
      if (AppLovinPort* applovin = adapters.applovin()) applovin->ToggleBannerAd(adIndex, show);
      break;
    case AD_TYPE::IRONSOURCE:
      break;
  }
}

// Holds only a weak reference and the world across frames: the loading scene's routine may
// outlive this object.
engine::Routine AdsManager::WaitForAdLoading() {
  const engine::Ref<AdsManager> self(this);
  engine::World* const world = &this->world();
  // Sampled once, before the wait, so a connection that comes up meanwhile does not remove the
  // extra second at the end.
  const bool reachable = ConnectionDetector::Main && ConnectionDetector::Main->InternetReachable();
  double waited = 0;
  while (!AnalyticsReady() && waited < kAdLoadingWaitLimitSeconds) {
    co_await engine::NextFrame();
    // Tested after each resume, before anything else. When the manager is gone, the wait ends at
    // once, without the warning or the extra second.
    if (!self) co_return;
    // Unscaled time keeps the limit in real seconds even when the game's time scale is 0. At 0.5 s
    // a frame, the loop gives up after 20 frames.
    waited += world->time().unscaledDeltaTime();
  }
  if (!AnalyticsReady()) {
    engine::Log::Warning("AdsManager: analytics is not ready after " +
                         std::to_string(static_cast<int>(kAdLoadingWaitLimitSeconds)) +
                         " s; loading goes on without waiting for it");
  }
  if (!reachable) co_await engine::WaitForSeconds(1.0);
}

// ---------------------------------------------------------------- helpers

void AdsManager::LogEvent(std::string_view eventName, bool withSender) const {
  // Without the analytics service, events are dropped, not queued.
  FirebaseManager* sink = FirebaseManager::Main;
  if (!sink) return;
  if (withSender) {
    sink->LogEvent(eventName, &gameObject());
  } else {
    sink->LogEvent(eventName);
  }
}

AdAdapters& AdsManager::Adapters() const {
  return AdAdapters::Of(world());
}

// The scene refers to these by the quoted names, so renaming a string here breaks the scenes that
// use it.
ORCHARD_REFLECT(AdsManager) {
  r.Field("Appopen_Type", &AdsManager::Appopen_Type);
  r.Field("Interstitial_Type", &AdsManager::Interstitial_Type);
  r.Field("RVD_Type", &AdsManager::RVD_Type);
  r.Field("EventTimerVal", &AdsManager::EventTimerVal);
  r.Method("RVD_OnlineOffline_Events", &AdsManager::RVD_OnlineOffline_Events);
}

}  // namespace Drevanto
