#pragma once
// The front of the AdMob adapter, the only object other code calls for AdMob ads. It waits for a
// connection and the consent flow and SDK initialisation, gates every request on being
// connected and initialised, queues what arrives while it cannot serve and replays the queue one
// request per `_loadRequestsDelay` seconds, routes requests to the five format components, keeps
// the on-screen flags, hands every SDK result to the main thread a frame later, builds ad
// requests and runs the delayed reloads. Its consent gate is also the one the other networks
// wait on. Lives across scene loads; a later duplicate destroys itself.
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/ads/admob/AdEvents.h"
#include "sdk/admob/AdTypes.h"

namespace TorvaskAssets::AdMob {

class AdMobInitialization;
class BannerAd;
class InterstitiallAd;
class RewardeddAd;
class InterstitialRewardedAd;
class AppOpenedAd;

class AdManager : public engine::Component {
 public:
  static AdManager* Main;

  int _minimumRamRequired = 0;      // megabytes
  float _loadRequestsDelay = 1.0f;  // seconds between two replayed requests
  engine::Event<> _onAdNotAvailable;
  engine::Event<> _onInstantAdLoading;
  engine::Event<> _onInstantAdFinished;

  bool RewardedAdActive = false;
  bool InterstitialAdActive = false;
  bool RewardedInterstitialAdActive = false;

  AdEvents BannerAdEvents, InterstitialAdEvents, RewardedAdEvents, RewardedInterstitialAdEvents,
      AppOpenAdEvents;

  bool CanShowAd() const;
  bool CanShowAppOpenAd() const;
  void SetRestrictBackgroundAppOpen(bool restrict);
  int LastRewardedAdIndex() const;
  bool initialized() const { return _initialized; }
  bool gdprConcluded() const { return _gdprConcluded; }
  std::size_t queuedRequests() const { return _adLoadRequests.size(); }

  // Conditions for routines: initialised; the consent flow concluded (the other networks').
  engine::WaitAwaiter WaitForInitialization() const;
  engine::WaitAwaiter WaitForGDPR() const;

  // ---- banners ----
  void DisplayBannerAd(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                       engine::Action onLoadFail, engine::Action onViewSuccess);
  void CollapsibleBannerAd(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                           engine::Action onLoadFail, engine::Action onViewSuccess);
  void DestroyBannerAd(int adIndex, bool stopReloading);
  void ToggleBannerAd(int adIndex, bool show);
  void SetBannerAdPosition(int adIndex, sdk::admob::AdPosition adPosition);

  // ---- interstitials ----
  void LoadInterstitialAd(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                          engine::Action onLoadFail);
  void DisplayInterstitialAd(int adIndex, bool reload, engine::Action onAdOpen,
                             engine::Action onAdClose, engine::Action onViewSuccess,
                             engine::Action onViewFail);
  void InstantInterstitialAd(int adIndex, engine::Action onAdRequested,
                             engine::Action onLoadSuccess, engine::Action onLoadFail,
                             engine::Action onAdOpen, engine::Action onAdClose,
                             engine::Action onViewSuccess, engine::Action onViewFail);

  // ---- rewarded ----
  void LoadRewardedAd(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                      engine::Action onLoadFail);
  void DisplayRewardedAd(int adIndex, bool reload, engine::Action onAdOpen,
                         engine::Action onAdClose, engine::Action onViewSuccess,
                         engine::Action onViewFail, engine::Action onRewardGranted);
  void InstantRewardedAd(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                         engine::Action onLoadFail, engine::Action onAdOpen,
                         engine::Action onAdClose, engine::Action onViewSuccess,
                         engine::Action onViewFail, engine::Action onRewardGranted);

  // ---- rewarded interstitials ----
  void LoadRewardedInterstitialAd(int adIndex, engine::Action onAdRequested,
                                  engine::Action onLoadSuccess, engine::Action onLoadFail);
  void DisplayRewardedInterstitialAd(int adIndex, bool reload, engine::Action onAdOpen,
                                     engine::Action onAdClose, engine::Action onViewSuccess,
                                     engine::Action onViewFail, engine::Action onRewardGranted);
  void InstantRewardedInterstitialAd(int adIndex, engine::Action onAdRequested,
                                     engine::Action onLoadSuccess, engine::Action onLoadFail,
                                     engine::Action onAdOpen, engine::Action onAdClose,
                                     engine::Action onViewSuccess, engine::Action onViewFail,
                                     engine::Action onRewardGranted);

  // ---- app-open ----
  void LoadAppOpenAd(int adIndex, bool reload, engine::Action onAdRequested,
                     engine::Action onLoadSuccess, engine::Action onLoadFail,
                     engine::Action onAdOpen, engine::Action onAdClose,
                     engine::Action onViewSuccess, engine::Action onViewFail);
  void ShowAppopenAd(int adIndex, const engine::Action& onShow,
                     const engine::Action& onAdNotAvailable, const engine::Action& onViewFail,
                     const engine::Action& onAdOpen, const engine::Action& onAdClose);

  bool IsInterstitialAvailable(int adIndex) const;
  bool IsRewardedInterstitialAvailable(int adIndex) const;
  bool IsRewardedAvailable(int adIndex) const;
  bool IsAppOpenAvailable(int adIndex) const;

  // ---- used by the format components ----
  // Runs `adEvent` in the next frame's update (the SDK's main-thread executor).
  void BroadcastAdResult(engine::Action adEvent);
  sdk::admob::AdRequest GenerateAdRequest(bool collapsible, engine::Action adRequestEvent);
  engine::RoutineHandle ReloadAd(float reloadDelay, engine::Action reloadMethod,
                                 engine::Action noConnectionCallback);
  void StopReloading(engine::RoutineHandle& handle);
  // An action raising `event` of this object, for as long as this object lives.
  engine::Action RaiseOf(const engine::Event<>& event);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartRoutineBody();
  engine::Routine ReloadRoutine(float delay, engine::Action reloadMethod,
                                engine::Action noConnectionCallback);
  void Queue(engine::Action request);

  engine::Ref<AdMobInitialization> _adMobInit;
  engine::Ref<BannerAd> _bannerAd;
  engine::Ref<InterstitiallAd> _interstitiallAd;
  engine::Ref<RewardeddAd> _rewardeddAd;
  engine::Ref<InterstitialRewardedAd> _interstitialRewardedAd;
  engine::Ref<AppOpenedAd> _appOpenedAd;
  bool _initialized = false;
  bool _gdprConcluded = false;
  float _adRequestWait = 1.0f;  // taken from _loadRequestsDelay once, at creation
  std::deque<engine::Action> _adLoadRequests;
};

}  // namespace TorvaskAssets::AdMob
