/*
 * Puts one long-lived adapter between the game and the components of each ad format. Awake claims
 * the Main pointer and collects those components; Start runs a coroutine that waits for a
 * connection and the consent check, has AdMob initialised, then works through _adLoadRequests.
 * Until CanShowAd is true, load calls, DisplayBannerAd and DestroyBannerAd are queued as closures
 * that call the same method again, whereas the other display calls end without queueing. Callers'
 * callbacks travel on to the format component, with the adapter's own scene events chained behind
 * some of them.
 */
#include "game/ads/admob/AdManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/ads/admob/AdMobInitialization.h"
#include "game/ads/admob/AppOpenedAd.h"
#include "game/ads/admob/BannerAd.h"
#include "game/ads/admob/FullScreenFamily.h"
#include "game/services/ConnectionDetector.h"
#include "sdk/admob/MobileAds.h"

namespace TorvaskAssets::AdMob {

using TorvaskAssets::Networking::ConnectionDetector;

AdManager* AdManager::Main = nullptr;

void AdManager::Awake() {
  // The first adapter wins: one arriving with a later scene removes its whole game object and
  // leaves Main and the existing queue alone.
  if (Main && Main != this) {
    world().Destroy(&gameObject());
    return;
  }
  Main = this;
  _bannerAd = GetComponentInChildren<BannerAd>();
  _interstitiallAd = GetComponentInChildren<InterstitiallAd>();
  _appOpenedAd = GetComponentInChildren<AppOpenedAd>();
  _interstitialRewardedAd = GetComponentInChildren<InterstitialRewardedAd>();
  _rewardeddAd = GetComponentInChildren<RewardeddAd>();
  _adMobInit = GetComponentInChildren<AdMobInitialization>();
  // Written as a negated comparison because NaN fails every ordered comparison; isfinite then
  // catches infinity. So -2, NaN and infinity become 1, while 0 is kept.
  if (!(_loadRequestsDelay >= 0) || !std::isfinite(_loadRequestsDelay)) {
    engine::Log::Warning("AdManager: _loadRequestsDelay " + std::to_string(_loadRequestsDelay) +
                         " is not a duration; using 1 s");
    _loadRequestsDelay = 1;
  }
  // The pump reads this copy, so altering _loadRequestsDelay after Awake does not change its pace.
  _adRequestWait = _loadRequestsDelay;
  world().DontDestroyOnLoad(gameObject());
}

void AdManager::Start() {
  if (Main != this) return;
  StartRoutine(StartRoutineBody(), "AdManager.Start");
}

void AdManager::OnDestroy() {
  // A duplicate being destroyed must leave the working adapter's pointer in place.
  if (Main == this) Main = nullptr;
}

engine::Routine AdManager::StartRoutineBody() {
  const auto* device = world().Get<engine::Device>();
  const int memory = device ? device->SystemMemorySize() : 0;
  // After this exit _initialized stays false, so CanShowAd does not turn true and queued requests
  // are kept but not run.
  if (memory < _minimumRamRequired) co_return;  // below the minimum: AdMob never starts
  sdk::admob::MobileAds::Of(world()).SetRaiseAdEventsOnMainThread(true);
  co_await ConnectionDetector::WaitForConnection();
  while (true) {
    if (!_initialized) {
      AdMobInitialization* init = _adMobInit.get();
      if (!init) {
        engine::Log::Error(
            "AdManager: no AdMobInitialization on the adapter; AdMob stays "
            "uninitialised and its requests wait");
        co_return;
      }
      engine::Ref<AdManager> self(this);
      // Set before the consent check starts: an initialisation that finished inside that call
      // would otherwise go unnoticed, and the wait for _initialized would not end.
      init->_initializationCallback = [self] {
        if (AdManager* m = self.get()) m->_initialized = true;
      };
      init->CheckGDPRConsent();
      // The wait also ends when the component disappears, since nothing could then set its flag;
      // the next line tells the two cases apart.
      co_await engine::WaitUntil([this] { return !_adMobInit || _adMobInit->_gdprConcluded; });
      if (!_adMobInit) co_return;
      _gdprConcluded = _adMobInit->_gdprConcluded;
      co_await engine::WaitUntil([this] { return _initialized; });
    }
    // The pump: one queued request per _adRequestWait seconds while connected.
    while (true) {
      // Within this class, requests are queued only while CanShowAd is false, which after
      // initialisation means the connection is down or its detector absent. An empty queue is
      // therefore looked at again only after the connection has gone and come back; the outer loop
      // then skips initialisation.
      if (_adLoadRequests.empty()) {
        co_await ConnectionDetector::WaitForDisconnection();
        co_await ConnectionDetector::WaitForConnection();
        break;
      }
      // Taken off before it runs, so a request that finds ads unavailable and queues itself again
      // goes to the back. With a wait of 1 second, three requests run at about 0, 1 and 2 seconds.
      engine::Action request = std::move(_adLoadRequests.front());
      _adLoadRequests.pop_front();
      if (request) request();
      co_await engine::WaitForSeconds(_adRequestWait);
    }
  }
}

// Says only that the service is reachable and initialised; whether a unit holds an ad is answered
// by the Is...Available methods.
bool AdManager::CanShowAd() const {
  return ConnectionDetector::Main && ConnectionDetector::Main->Available() && _initialized;
}

// False while any other full-screen format is flagged as active, so an app-open ad does not land
// on top of it.
bool AdManager::CanShowAppOpenAd() const {
  return !RewardedAdActive && !InterstitialAdActive && !RewardedInterstitialAdActive;
}

void AdManager::SetRestrictBackgroundAppOpen(bool restrict) {
  AppOpenedAd* appOpen = _appOpenedAd.get();
  if (!appOpen) appOpen = GetComponentInChildren<AppOpenedAd>();
  if (appOpen) appOpen->RestrictBackgroundAppOpen = restrict;
}

int AdManager::LastRewardedAdIndex() const {
  const RewardeddAd* rewarded = _rewardeddAd.get();
  return rewarded ? rewarded->_lastAdIndex : 0;
}

// The condition reads this adapter through a plain pointer, so the adapter has to outlive the
// wait. If start-up stops early, for too little memory or a missing initialiser, the wait does not
// end.
engine::WaitAwaiter AdManager::WaitForInitialization() const {
  return engine::WaitUntil([this] { return _initialized; });
}

// The flag is copied from the initialiser once consent is settled, before the start-up routine
// waits for initialisation.
engine::WaitAwaiter AdManager::WaitForGDPR() const {
  return engine::WaitUntil([this] { return _gdprConcluded; });
}

void AdManager::Queue(engine::Action request) {
  // An empty action is accepted; the pump skips it but still spends one wait on it.
  _adLoadRequests.push_back(std::move(request));
}

// Passing an event of another object would make the check on self guard the wrong lifetime.
engine::Action AdManager::RaiseOf(const engine::Event<>& event) {
  engine::Ref<AdManager> self(this);
  const engine::Event<>* e = &event;  // a member of this object: read only while it lives
  return [self, e] {
    if (self) e->Invoke();
  };
}

void AdManager::BroadcastAdResult(engine::Action adEvent) {
  if (!adEvent) return;
  sdk::admob::MobileAds::Of(world()).ExecuteInUpdate(std::move(adEvent));
}

sdk::admob::AdRequest AdManager::GenerateAdRequest(bool collapsible,
                                                   engine::Action adRequestEvent) {
  BroadcastAdResult(std::move(adRequestEvent));
  sdk::admob::AdRequest request;
  if (collapsible) request.Extras["collapsible"] = "bottom";
  return request;
}

engine::RoutineHandle AdManager::ReloadAd(float reloadDelay, engine::Action reloadMethod,
                                          engine::Action noConnectionCallback) {
  // ReloadRoutine calls noConnectionCallback without testing it, so both are required here; the
  // empty handle goes with no routine having been started.
  if (!reloadMethod || !noConnectionCallback) {
    engine::Log::Error("AdManager: a reload needs both its reload and its no-connection action");
    return {};
  }
  return StartRoutine(
      ReloadRoutine(reloadDelay, std::move(reloadMethod), std::move(noConnectionCallback)),
      "AdManager.ReloadAd");
}

// The actions are taken by value because they live in the coroutine's frame across the wait;
// references to the caller's objects could be dead by then.
engine::Routine AdManager::ReloadRoutine(float delay, engine::Action reloadMethod,
                                         engine::Action noConnectionCallback) {
  co_await engine::WaitForSeconds(delay);
  // Tested after the delay, as the connection may have changed meanwhile. With a delay of 8 and no
  // connection at the end, the reload joins the queue after 8 seconds and noConnectionCallback
  // runs straight after.
  if (CanShowAd()) {
    reloadMethod();
  } else {
    Queue(reloadMethod);
    noConnectionCallback();
  }
}

void AdManager::StopReloading(engine::RoutineHandle& handle) {
  // Stops a reload still in its delay; one that has already moved to _adLoadRequests stays there.
  StopRoutine(handle);
}

// ---- banners ----

void AdManager::DisplayBannerAd(int adIndex, engine::Action onAdRequested,
                                engine::Action onLoadSuccess, engine::Action onLoadFail,
                                engine::Action onViewSuccess) {
  BannerAd* banner = _bannerAd.get();
  if (!banner) return;
  if (!CanShowAd()) {
    engine::Ref<AdManager> self(this);
    // The closure repeats the whole call, so availability is checked anew when the pump runs it
    // and it may be queued once more. Callbacks are passed on as copies, since the closure's
    // captures are const and cannot be moved out.
    Queue([self, adIndex, onAdRequested, onLoadSuccess, onLoadFail, onViewSuccess] {
      if (AdManager* m = self.get()) {
        m->DisplayBannerAd(adIndex, onAdRequested, onLoadSuccess, onLoadFail, onViewSuccess);
      }
    });
    return;
  }
  banner->LoadBannerAd(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                       std::move(onLoadFail), std::move(onViewSuccess));
}

void AdManager::CollapsibleBannerAd(int adIndex, engine::Action onAdRequested,
                                    engine::Action onLoadSuccess, engine::Action onLoadFail,
                                    engine::Action onViewSuccess) {
  BannerAd* banner = _bannerAd.get();
  // Unlike DisplayBannerAd, nothing is queued: without a connection the request is dropped and no
  // callback runs.
  if (!banner || !CanShowAd()) return;
  banner->CollapsibleBannerAd(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                              std::move(onLoadFail), std::move(onViewSuccess));
}

void AdManager::DestroyBannerAd(int adIndex, bool stopReloading) {
  BannerAd* banner = _bannerAd.get();
  if (!banner) return;
  if (!CanShowAd()) {
    engine::Ref<AdManager> self(this);
    // Queued so that order is kept: a display of banner 2 followed by its destruction while
    // offline replays as display, then destroy.
    Queue([self, adIndex, stopReloading] {
      if (AdManager* m = self.get()) m->DestroyBannerAd(adIndex, stopReloading);
    });
    return;
  }
  banner->DestroyBannerAd(adIndex, stopReloading);
}

void AdManager::ToggleBannerAd(int adIndex, bool show) {
  // Goes straight to the component without asking CanShowAd, so it gets there offline too;
  // SetBannerAdPosition does the same.
  if (BannerAd* banner = _bannerAd.get()) banner->ToggleBannerAd(adIndex, show);
}

void AdManager::SetBannerAdPosition(int adIndex, sdk::admob::AdPosition adPosition) {
  if (BannerAd* banner = _bannerAd.get()) banner->SetBannerAdPosition(adIndex, adPosition);
}

// ---- interstitials ----

void AdManager::LoadInterstitialAd(int adIndex, engine::Action onAdRequested,
                                   engine::Action onLoadSuccess, engine::Action onLoadFail) {
  InterstitiallAd* ad = _interstitiallAd.get();
  if (!ad) return;
  if (!CanShowAd()) {
    engine::Ref<AdManager> self(this);
    Queue([self, adIndex, onAdRequested, onLoadSuccess, onLoadFail] {
      if (AdManager* m = self.get()) {
        m->LoadInterstitialAd(adIndex, onAdRequested, onLoadSuccess, onLoadFail);
      }
    });
    return;
  }
  ad->LoadInterstititalAd(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                          std::move(onLoadFail));
}

void AdManager::DisplayInterstitialAd(int adIndex, bool reload, engine::Action onAdOpen,
                                      engine::Action onAdClose, engine::Action onViewSuccess,
                                      engine::Action onViewFail) {
  InterstitiallAd* ad = _interstitiallAd.get();
  if (!ad) return;
  // Raised for every call that finds a component, even if the ad cannot be shown; offline the
  // per-call callbacks, onViewFail included, stay silent.
  InterstitialAdEvents.OnAdCalled.Invoke();
  if (!CanShowAd()) return;
  ad->ShowInterstitialAd(adIndex, reload, std::move(onAdOpen), std::move(onAdClose),
                         std::move(onViewSuccess), std::move(onViewFail));
}

void AdManager::InstantInterstitialAd(int adIndex, engine::Action onAdRequested,
                                      engine::Action onLoadSuccess, engine::Action onLoadFail,
                                      engine::Action onAdOpen, engine::Action onAdClose,
                                      engine::Action onViewSuccess, engine::Action onViewFail) {
  InterstitiallAd* ad = _interstitiallAd.get();
  if (!ad) return;
  InterstitialAdEvents.OnAdCalled.Invoke();
  if (!CanShowAd()) return;
  _onInstantAdLoading.Invoke();
  // Chained behind the three outcomes that end an instant ad: failed load, closing and failed
  // view. onViewSuccess does not raise it.
  engine::Action finished = RaiseOf(_onInstantAdFinished);
  ad->InstantInterstitial(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                          Then(std::move(onLoadFail), finished), std::move(onAdOpen),
                          Then(std::move(onAdClose), finished), std::move(onViewSuccess),
                          Then(std::move(onViewFail), finished));
}

// ---- rewarded and rewarded interstitials ----

namespace {

// The rewarded pair's display: the format's component shows when its unit holds an ad, and the
// adapter's not-available event is raised otherwise (and after a failed view).
template <class Component, class ShowFn>
void DisplayRewardedKind(AdManager& m, Component* ad, AdEvents& events, int adIndex, bool reload,
                         engine::Action onAdOpen, engine::Action onAdClose,
                         engine::Action onViewSuccess, engine::Action onViewFail,
                         engine::Action onRewardGranted, ShowFn show) {
  if (!ad) return;
  events.OnAdCalled.Invoke();
  // With no ad in the unit, listeners get OnAdCalled and then _onAdNotAvailable, and none of the
  // per-call callbacks runs.
  if (!m.CanShowAd() || !ad->IsAdAvailable(adIndex)) {
    m._onAdNotAvailable.Invoke();
    return;
  }
  (ad->*show)(adIndex, reload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
              Then(std::move(onViewFail), m.RaiseOf(m._onAdNotAvailable)),
              std::move(onRewardGranted));
}

}  // namespace

void AdManager::LoadRewardedAd(int adIndex, engine::Action onAdRequested,
                               engine::Action onLoadSuccess, engine::Action onLoadFail) {
  RewardeddAd* ad = _rewardeddAd.get();
  if (!ad) return;
  if (!CanShowAd()) {
    engine::Ref<AdManager> self(this);
    Queue([self, adIndex, onAdRequested, onLoadSuccess, onLoadFail] {
      if (AdManager* m = self.get()) {
        m->LoadRewardedAd(adIndex, onAdRequested, onLoadSuccess, onLoadFail);
      }
    });
    return;
  }
  ad->LoadRewardedAd(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                     std::move(onLoadFail));
}

void AdManager::DisplayRewardedAd(int adIndex, bool reload, engine::Action onAdOpen,
                                  engine::Action onAdClose, engine::Action onViewSuccess,
                                  engine::Action onViewFail, engine::Action onRewardGranted) {
  DisplayRewardedKind(*this, _rewardeddAd.get(), RewardedAdEvents, adIndex, reload,
                      std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
                      std::move(onViewFail), std::move(onRewardGranted),
                      &RewardeddAd::ShowRewardedAd);
}

void AdManager::InstantRewardedAd(int adIndex, engine::Action onAdRequested,
                                  engine::Action onLoadSuccess, engine::Action onLoadFail,
                                  engine::Action onAdOpen, engine::Action onAdClose,
                                  engine::Action onViewSuccess, engine::Action onViewFail,
                                  engine::Action onRewardGranted) {
  RewardeddAd* ad = _rewardeddAd.get();
  if (!ad) return;
  RewardedAdEvents.OnAdCalled.Invoke();
  // An offline call ends before _onInstantAdLoading goes out, so no finished event is owed and
  // only not-available follows OnAdCalled.
  if (!CanShowAd()) {
    _onAdNotAvailable.Invoke();
    return;
  }
  _onInstantAdLoading.Invoke();
  engine::Action finished = RaiseOf(_onInstantAdFinished);
  engine::Action notAvailable = RaiseOf(_onAdNotAvailable);
  // Then runs its first argument first, so a failed load gives onLoadFail, _onInstantAdFinished
  // and _onAdNotAvailable in that order, while a close gives onAdClose and _onInstantAdFinished.
  // Both shared actions are copied into each chain and stay valid for the next.
  ad->InstantRewarded(
      adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
      Then(Then(std::move(onLoadFail), finished), notAvailable), std::move(onAdOpen),
      Then(std::move(onAdClose), finished), std::move(onViewSuccess),
      Then(Then(std::move(onViewFail), finished), notAvailable), std::move(onRewardGranted));
}

void AdManager::LoadRewardedInterstitialAd(int adIndex, engine::Action onAdRequested,
                                           engine::Action onLoadSuccess,
                                           engine::Action onLoadFail) {
  InterstitialRewardedAd* ad = _interstitialRewardedAd.get();
  if (!ad) return;
  if (!CanShowAd()) {
    engine::Ref<AdManager> self(this);
    Queue([self, adIndex, onAdRequested, onLoadSuccess, onLoadFail] {
      if (AdManager* m = self.get()) {
        m->LoadRewardedInterstitialAd(adIndex, onAdRequested, onLoadSuccess, onLoadFail);
      }
    });
    return;
  }
  ad->LoadRewardedInterstitialAd(adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
                                 std::move(onLoadFail));
}

void AdManager::DisplayRewardedInterstitialAd(int adIndex, bool reload, engine::Action onAdOpen,
                                              engine::Action onAdClose,
                                              engine::Action onViewSuccess,
                                              engine::Action onViewFail,
                                              engine::Action onRewardGranted) {
  DisplayRewardedKind(*this, _interstitialRewardedAd.get(), RewardedInterstitialAdEvents, adIndex,
                      reload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
                      std::move(onViewFail), std::move(onRewardGranted),
                      &InterstitialRewardedAd::ShowRewardedInterstitialAd);
}

void AdManager::InstantRewardedInterstitialAd(
    int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
    engine::Action onLoadFail, engine::Action onAdOpen, engine::Action onAdClose,
    engine::Action onViewSuccess, engine::Action onViewFail, engine::Action onRewardGranted) {
  InterstitialRewardedAd* ad = _interstitialRewardedAd.get();
  if (!ad) return;
  RewardedInterstitialAdEvents.OnAdCalled.Invoke();
  if (!CanShowAd()) return;
  _onInstantAdLoading.Invoke();
  engine::Action finished = RaiseOf(_onInstantAdFinished);
  engine::Action notAvailable = RaiseOf(_onAdNotAvailable);
  // Reward and view success are passed through unchained; not-available follows a failed load or
  // view, but not a close.
  ad->InstantRewardedInterstitial(
      adIndex, std::move(onAdRequested), std::move(onLoadSuccess),
      Then(Then(std::move(onLoadFail), finished), notAvailable), std::move(onAdOpen),
      Then(std::move(onAdClose), finished), std::move(onViewSuccess),
      Then(Then(std::move(onViewFail), finished), notAvailable), std::move(onRewardGranted));
}

// ---- app-open ----

void AdManager::LoadAppOpenAd(int adIndex, bool reload, engine::Action onAdRequested,
                              engine::Action onLoadSuccess, engine::Action onLoadFail,
                              engine::Action onAdOpen, engine::Action onAdClose,
                              engine::Action onViewSuccess, engine::Action onViewFail) {
  AppOpenedAd* ad = _appOpenedAd.get();
  if (!ad) return;
  if (!CanShowAd()) {
    engine::Ref<AdManager> self(this);
    // The component takes the view callbacks along with the load, so the queued copy has to carry
    // all seven together with reload.
    Queue([self, adIndex, reload, onAdRequested, onLoadSuccess, onLoadFail, onAdOpen, onAdClose,
           onViewSuccess, onViewFail] {
      if (AdManager* m = self.get()) {
        m->LoadAppOpenAd(adIndex, reload, onAdRequested, onLoadSuccess, onLoadFail, onAdOpen,
                         onAdClose, onViewSuccess, onViewFail);
      }
    });
    return;
  }
  ad->LoadAppOpenAd(adIndex, reload, std::move(onAdRequested), std::move(onLoadSuccess),
                    std::move(onLoadFail), std::move(onAdOpen), std::move(onAdClose),
                    std::move(onViewSuccess), std::move(onViewFail));
}

void AdManager::ShowAppopenAd(int adIndex, const engine::Action& onShow,
                              const engine::Action& onAdNotAvailable,
                              const engine::Action& onViewFail, const engine::Action& onAdOpen,
                              const engine::Action& onAdClose) {
  AppOpenedAd* ad = _appOpenedAd.get();
  // Offline or without a component nothing runs, not even onAdNotAvailable. CanShowAppOpenAd is
  // not consulted at this point.
  if (!ad || !CanShowAd()) return;
  ad->ShowAppOpenAd(adIndex, onShow, onAdNotAvailable, onViewFail, onAdOpen, onAdClose);
}

bool AdManager::IsInterstitialAvailable(int adIndex) const {
  const InterstitiallAd* ad = _interstitiallAd.get();
  // Does not ask CanShowAd, so true here does not by itself mean that DisplayInterstitialAd will
  // show anything.
  return ad && ad->IsAdAvailable(adIndex);
}

bool AdManager::IsRewardedInterstitialAvailable(int adIndex) const {
  const InterstitialRewardedAd* ad = _interstitialRewardedAd.get();
  return ad && ad->IsAdAvailable(adIndex);
}

bool AdManager::IsRewardedAvailable(int adIndex) const {
  const RewardeddAd* ad = _rewardeddAd.get();
  return ad && ad->IsAdAvailable(adIndex);
}

bool AdManager::IsAppOpenAvailable(int adIndex) const {
  const AppOpenedAd* ad = _appOpenedAd.get();
  return ad && ad->IsAdAvailable(adIndex);
}

}  // namespace TorvaskAssets::AdMob

using TorvaskAssets::AdMob::AdManager;

ORCHARD_REFLECT(AdManager) {
  // The format components are absent from this list because Awake finds them among the children.
  r.Field("_minimumRamRequired", &AdManager::_minimumRamRequired);
  r.Field("_loadRequestsDelay", &AdManager::_loadRequestsDelay);
  r.Field("_onAdNotAvailable", &AdManager::_onAdNotAvailable);
  r.Field("_onInstantAdLoading", &AdManager::_onInstantAdLoading);
  r.Field("_onInstantAdFinished", &AdManager::_onInstantAdFinished);
}
