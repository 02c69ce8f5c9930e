/*
 * Gates, queues and forwards AppLovin ad requests to the format components found under its own
 * object. Awake claims the singleton slot and looks the components up; Start then runs one long
 * coroutine that waits for its conditions, initialises the SDK and stays on as the loop that
 * drains the request queue. Loads, and the banner display and destroy calls, reach their component
 * directly when CanLoadAd holds and are otherwise stored as a closure repeating the same call.
 * Full-screen shows are not queued. A delayed reload joins the same queue when its time comes and
 * loading is not possible.
 */
#include "game/ads/applovin/ApplovinManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/ads/admob/AdManager.h"
#include "game/ads/applovin/AppLovinInitialization.h"
#include "game/ads/applovin/AppOpenAd.h"
#include "game/ads/applovin/BannerrAd.h"
#include "game/ads/applovin/FullScreenAds.h"
#include "game/services/ConnectionDetector.h"
#include "sdk/firebase/Firebase.h"

namespace TorvaskAssets::AppLovin {

using TorvaskAssets::Networking::ConnectionDetector;

ApplovinManager* ApplovinManager::Main = nullptr;

// The revenue figure is passed on unscaled under the fixed currency USD, while the format name
// comes from the ad info, so one function serves each format.
void SendRevenueEvent(engine::World& world, const sdk::applovin::AdInfo& ad) {
  sdk::firebase::Firebase::Of(world).analytics().LogEvent("ad_impression",
                                                          {{"ad_platform", std::string("AppLovin")},
                                                           {"ad_source", ad.NetworkName},
                                                           {"ad_unit_name", ad.AdUnitIdentifier},
                                                           {"ad_format", ad.AdFormat},
                                                           {"value", ad.Revenue},
                                                           {"currency", std::string("USD")}});
}

void ApplovinManager::Awake() {
  // A second instance destroys its whole game object and returns before any lookup, so the first
  // one keeps Main and its queue.
  if (Main && Main != this) {
    world().Destroy(&gameObject());
    return;
  }
  Main = this;
  _bannerAd = GetComponentInChildren<BannerrAd>();
  _interstitialAd = GetComponentInChildren<InterstitialAd>();
  _rewardedAd = GetComponentInChildren<RewardedAd>();
  _appOpenAd = GetComponentInChildren<AppOpenAd>();
  _appLovinInit = GetComponentInChildren<AppLovinInitialization>();
  // The negated comparison also catches NaN, since NaN >= 0 is false; isfinite then catches
  // infinity, which passes the first test. So -2, NaN and infinity become 1, while 0 is accepted
  // and means no pause between requests.
  if (!(_delayBetweenLoadRequests >= 0) || !std::isfinite(_delayBetweenLoadRequests)) {
    engine::Log::Warning("ApplovinManager: _delayBetweenLoadRequests " +
                         std::to_string(_delayBetweenLoadRequests) +
                         " is not a duration; using 1 s");
    _delayBetweenLoadRequests = 1;
  }
  _loadRequestDelay = _delayBetweenLoadRequests;
  world().DontDestroyOnLoad(gameObject());
}

void ApplovinManager::Start() {
  // Keeps an instance that Awake turned away from running a second start sequence and a second
  // queue loop.
  if (Main != this) return;
  StartRoutine(StartRoutineBody(), "ApplovinManager.Start");
}

void ApplovinManager::OnDestroy() {
  // The test matters for a duplicate: its destruction must not clear the slot that the surviving
  // manager holds.
  if (Main == this) Main = nullptr;
}

// A missing ConnectionDetector counts as no connection, so requests are queued rather than sent.
// Both conditions can change between calls, which is why queued requests test them again when they
// are replayed.
bool ApplovinManager::CanLoadAd() const {
  return ConnectionDetector::Main && ConnectionDetector::Main->Available() && _initialized;
}

engine::Routine ApplovinManager::StartRoutineBody() {
  const auto* device = world().Get<engine::Device>();
  // Without a Device the memory reads as 0 and AppLovin stays off. The limit itself passes: 1099
  // MB stops here, 1100 MB goes on.
  const int memory = device ? device->SystemMemorySize() : 0;
  if (memory < kMinimumMemoryMb) {
    engine::Log::Info("AppLovin: " + std::to_string(memory) + " MB of memory is below the " +
                      std::to_string(kMinimumMemoryMb) + " MB it needs; it stays off");
    co_return;
  }
  co_await ConnectionDetector::WaitForConnection();
  // AdManager::Main is read afresh at each poll because it may not exist yet when this wait
  // begins; the SDK is not initialised until consent is concluded.
  co_await engine::WaitUntil(
      [] { return AdMob::AdManager::Main != nullptr && AdMob::AdManager::Main->gdprConcluded(); });
  AppLovinInitialization* init = _appLovinInit.get();
  if (!init) {
    engine::Log::Error(
        "ApplovinManager: no AppLovinInitialization on the adapter; AppLovin "
        "stays uninitialised and its requests wait");
    co_return;
  }
  // The init callback may come after this manager is gone, so it holds a Ref and checks it instead
  // of capturing the raw pointer.
  engine::Ref<ApplovinManager> self(this);
  init->Init([self] {
    if (ApplovinManager* m = self.get()) m->_initialized = true;
  });
  co_await engine::WaitUntil([this] { return _initialized; });
  while (true) {
    co_await engine::WaitWhile([this] { return _adLoadRequests.empty(); });
    co_await ConnectionDetector::WaitForConnection();
    // The connection wait can suspend for long, and front() on an empty deque is undefined, so the
    // queue is tested again before it is read.
    if (_adLoadRequests.empty()) continue;
    // The request is taken out of the queue before it runs because it may call Queue itself: if
    // CanLoadAd has turned false again, the same call goes back in at the end. With a delay of 1
    // s, three waiting requests go out at about 0, 1 and 2 s.
    engine::Action request = std::move(_adLoadRequests.front());
    _adLoadRequests.pop_front();
    if (request) request();
    co_await engine::WaitForSeconds(_loadRequestDelay);
  }
}

void ApplovinManager::SetRestrictBackgroundAppOpen(bool restrict) {
  AppOpenAd* appOpen = _appOpenAd.get();
  // The stored reference is filled in Awake, so this lookup lets the setting reach the component
  // even when the call comes earlier.
  if (!appOpen) appOpen = GetComponentInChildren<AppOpenAd>();
  if (appOpen) appOpen->RestrictBackgroundAppOpen = restrict;
}

engine::RoutineHandle ApplovinManager::ReloadAd(float reloadDelay, engine::Action reloadMethod,
                                                engine::Action noConnectionCallback) {
  // ReloadRoutine calls both actions without testing them, so an empty one is refused here and the
  // caller gets an empty handle.
  if (!reloadMethod || !noConnectionCallback) {
    engine::Log::Error(
        "ApplovinManager: a reload needs both its reload and its no-connection "
        "action");
    return {};
  }
  return StartRoutine(
      ReloadRoutine(reloadDelay, std::move(reloadMethod), std::move(noConnectionCallback)),
      "ApplovinManager.ReloadAd");
}

engine::Routine ApplovinManager::ReloadRoutine(float delay, engine::Action reloadMethod,
                                               engine::Action noConnectionCallback) {
  co_await engine::WaitForSeconds(delay);
  // Loadability is judged after the delay, not when the reload was asked for. A 4 s reload
  // requested online that finds the network gone at 4 s is queued, and the no-connection action
  // runs at once to tell the caller that it is waiting.
  if (CanLoadAd()) {
    reloadMethod();
  } else {
    Queue(reloadMethod);
    noConnectionCallback();
  }
}

void ApplovinManager::StopReloading(engine::RoutineHandle& handle) {
  StopRoutine(handle);
}

// ---- requests: usable now, or queued as the same call ----

#define ORCHARD_QUEUE_UNLESS_LOADABLE(...)                 \
  if (!CanLoadAd()) {                                      \
    engine::Ref<ApplovinManager> self(this);               \
    Queue([=] {                                            \
      if (ApplovinManager* m = self.get()) m->__VA_ARGS__; \
    });                                                    \
    return;                                                \
  }

void ApplovinManager::LoadBannerAd(int adIndex, engine::Action onLoadSuccess,
                                   engine::Action onLoadFail) {
  BannerrAd* banner = _bannerAd.get();
  if (!banner) return;
  // The macro copies the arguments into the closure, so it has to stay ahead of the moves below,
  // or it would queue emptied actions. The replay enters this method again from the top, looking
  // up the component and testing CanLoadAd once more. The same holds for the other loads.
  ORCHARD_QUEUE_UNLESS_LOADABLE(LoadBannerAd(adIndex, onLoadSuccess, onLoadFail))
  banner->LoadBannerAd(adIndex, std::move(onLoadSuccess), std::move(onLoadFail));
}

void ApplovinManager::DisplayBannerAd(int adIndex) {
  BannerrAd* banner = _bannerAd.get();
  if (!banner) return;
  ORCHARD_QUEUE_UNLESS_LOADABLE(DisplayBannerAd(adIndex))
  banner->ShowBannerAd(adIndex);
}

void ApplovinManager::DestroyBannerAd(int adIndex) {
  BannerrAd* banner = _bannerAd.get();
  if (!banner) return;
  // Gated like a load: until the SDK is initialised and online, the destroy waits in the queue
  // instead of reaching the component.
  ORCHARD_QUEUE_UNLESS_LOADABLE(DestroyBannerAd(adIndex))
  banner->DestroyBannerAd(adIndex);
}

void ApplovinManager::ToggleBannerAd(int adIndex, bool show) {
  // Takes effect at once or not at all, with no queueing; a negative index addresses the whole
  // list of banners.
  if (BannerrAd* banner = _bannerAd.get()) banner->ToggleBannerAd(adIndex, show);
}

void ApplovinManager::LoadInterstitialAd(int adIndex, engine::Action onLoadSuccess,
                                         engine::Action onLoadFail) {
  InterstitialAd* ad = _interstitialAd.get();
  if (!ad) return;
  // An index of -1 selects the automatic load, which takes no callbacks; the two actions are
  // passed on only for a load by index.
  ORCHARD_QUEUE_UNLESS_LOADABLE(LoadInterstitialAd(adIndex, onLoadSuccess, onLoadFail))
  if (adIndex == -1) {
    ad->LoadInterstitialAdAuto();
  } else {
    ad->LoadInterstitialAd(adIndex, true, std::move(onLoadSuccess), std::move(onLoadFail));
  }
}

void ApplovinManager::DisplayInterstitialAd(int adIndex, bool reload, engine::Action onAdClose,
                                            engine::Action onViewSuccess, engine::Action onViewFail,
                                            engine::Action onRewardGranted) {
  InterstitialAd* ad = _interstitialAd.get();
  if (!ad || !_initialized) return;
  // The interstitial show has no slot for a reward, so both actions are folded into its close
  // action: the close handler runs first, then the reward. Either may be empty.
  engine::Action close = [onAdClose, onRewardGranted] {
    if (onAdClose) onAdClose();
    if (onRewardGranted) onRewardGranted();
  };
  ad->ShowInterstitialAd(adIndex, reload, std::move(onViewSuccess), std::move(onViewFail),
                         std::move(close));
}

void ApplovinManager::LoadRewardedAd(int adIndex, engine::Action onLoadSuccess,
                                     engine::Action onLoadFail) {
  RewardedAd* ad = _rewardedAd.get();
  if (!ad) return;
  ORCHARD_QUEUE_UNLESS_LOADABLE(LoadRewardedAd(adIndex, onLoadSuccess, onLoadFail))
  if (adIndex == -1) {
    ad->LoadRewardedAdAuto();
  } else {
    ad->LoadRewardedAd(adIndex, true, std::move(onLoadSuccess), std::move(onLoadFail));
  }
}

void ApplovinManager::DisplayRewardedAd(int adIndex, int fallbackAdIndex, bool reload,
                                        engine::Action onAdClose, engine::Action onViewSuccess,
                                        engine::Action onViewFail, engine::Action onRewardGranted) {
  (void)fallbackAdIndex;  // the ads manager falls back across networks, not units
  RewardedAd* ad = _rewardedAd.get();
  if (!ad) return;
  // Availability is asked before the show because RewardedAd only logs and returns when its unit
  // is not ready; the event raised here is how listeners learn that nothing will appear.
  if (!_initialized || !ad->IsAdAvailable(adIndex)) {
    _onAdNotAvailable.Invoke();
    return;
  }
  ad->ShowRewardedAd(adIndex, reload, std::move(onViewSuccess), std::move(onViewFail),
                     std::move(onAdClose), std::move(onRewardGranted));
}

void ApplovinManager::LoadAppOpenAd(int adIndex, bool reloadAppOpenAdOnLoadFail,
                                    bool reloadAppOpenAdOnComplete, engine::Action onLoadSuccess,
                                    engine::Action onLoadFail, engine::Action onAdOpen,
                                    engine::Action onAdClose, engine::Action onViewSuccess,
                                    engine::Action onViewFail) {
  AppOpenAd* ad = _appOpenAd.get();
  if (!ad) return;
  ORCHARD_QUEUE_UNLESS_LOADABLE(LoadAppOpenAd(adIndex, reloadAppOpenAdOnLoadFail,
                                              reloadAppOpenAdOnComplete, onLoadSuccess, onLoadFail,
                                              onAdOpen, onAdClose, onViewSuccess, onViewFail))
  (void)onAdOpen;  // the app-open component raises its own open event
  if (adIndex == -1) {
    ad->LoadAppOpenAdAuto();
  } else {
    // The argument order changes here: this method takes onAdClose before the view actions, the
    // component takes it last. They share one type, so a swapped pair would still compile.
    ad->LoadAppOpenAd(adIndex, reloadAppOpenAdOnLoadFail, reloadAppOpenAdOnComplete,
                      std::move(onLoadSuccess), std::move(onLoadFail), std::move(onViewSuccess),
                      std::move(onViewFail), std::move(onAdClose));
  }
}

#undef ORCHARD_QUEUE_UNLESS_LOADABLE

void ApplovinManager::ShowAppOpen(int adIndex, engine::Action onAppOpenAdNotAvailable) {
  (void)adIndex;  // the component shows the unit it loaded last
  if (AppOpenAd* ad = _appOpenAd.get()) ad->ShowAppOpenAd(onAppOpenAdNotAvailable);
}

// In these three queries a missing component reads as not available, so callers need no check of
// their own.
bool ApplovinManager::IsInterstitialAvailable(int index) const {
  const InterstitialAd* ad = _interstitialAd.get();
  return ad && ad->IsAdAvailable(index);
}

bool ApplovinManager::IsRewardedAvailable(int index) const {
  const RewardedAd* ad = _rewardedAd.get();
  return ad && ad->IsAdAvailable(index);
}

bool ApplovinManager::IsAppOpenAvailable(int adIndex) const {
  const AppOpenAd* ad = _appOpenAd.get();
  return ad && ad->IsAdAvailable(adIndex);
}

ORCHARD_REFLECT(ApplovinManager) {
  r.Field("_delayBetweenLoadRequests", &ApplovinManager::_delayBetweenLoadRequests);
  r.Field("_onAdNotAvailable", &ApplovinManager::_onAdNotAvailable);
}

}  // namespace TorvaskAssets::AppLovin
