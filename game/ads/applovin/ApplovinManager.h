#pragma once
// The front of the AppLovin MAX adapter: it starts the SDK once the device has enough memory
// (1100 MB, fixed), there is a connection and the AdMob consent gate has opened; it queues the
// requests that arrive while the network cannot be used and replays them one at a time, routes
// requests to the four format components, keeps the on-screen flags the ads manager reads, and
// runs the format components' delayed reloads. Lives across scene loads; a later duplicate
// destroys itself.
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "sdk/applovin/AdInfo.h"

namespace TorvaskAssets::AppLovin {

class AppLovinInitialization;
class BannerrAd;
class InterstitialAd;
class RewardedAd;
class AppOpenAd;

class ApplovinManager : public engine::Component {
 public:
  static ApplovinManager* Main;
  static constexpr int kMinimumMemoryMb = 1100;

  float _delayBetweenLoadRequests = 1.0f;
  engine::Event<> _onAdNotAvailable;

  bool RewardedAdActive = false;
  bool InterstitialAdActive = false;
  bool _initialized = false;

  bool CanShowAd() const { return _initialized; }
  bool CanLoadAd() const;
  bool CanShowAppOpenAd() const { return !RewardedAdActive && !InterstitialAdActive; }
  void SetRestrictBackgroundAppOpen(bool restrict);
  std::size_t queuedRequests() const { return _adLoadRequests.size(); }

  void LoadBannerAd(int adIndex, engine::Action onLoadSuccess, engine::Action onLoadFail);
  void DisplayBannerAd(int adIndex);
  void DestroyBannerAd(int adIndex);
  void ToggleBannerAd(int adIndex, bool show);
  void LoadInterstitialAd(int adIndex, engine::Action onLoadSuccess, engine::Action onLoadFail);
  void DisplayInterstitialAd(int adIndex, bool reload, engine::Action onAdClose,
                             engine::Action onViewSuccess, engine::Action onViewFail,
                             engine::Action onRewardGranted);
  void LoadRewardedAd(int adIndex, engine::Action onLoadSuccess, engine::Action onLoadFail);
  void DisplayRewardedAd(int adIndex, int fallbackAdIndex, bool reload, engine::Action onAdClose,
                         engine::Action onViewSuccess, engine::Action onViewFail,
                         engine::Action onRewardGranted);
  void LoadAppOpenAd(int adIndex, bool reloadAppOpenAdOnLoadFail, bool reloadAppOpenAdOnComplete,
                     engine::Action onLoadSuccess, engine::Action onLoadFail,
                     engine::Action onAdOpen, engine::Action onAdClose,
                     engine::Action onViewSuccess, engine::Action onViewFail);
  void ShowAppOpen(int adIndex, engine::Action onAppOpenAdNotAvailable);
  bool IsInterstitialAvailable(int index) const;
  bool IsRewardedAvailable(int index) const;
  bool IsAppOpenAvailable(int adIndex) const;

  // For the format components: a retry after `reloadDelay` seconds, queued (with
  // `noConnectionCallback`) when the network cannot be used then.
  engine::RoutineHandle ReloadAd(float reloadDelay, engine::Action reloadMethod,
                                 engine::Action noConnectionCallback);
  void StopReloading(engine::RoutineHandle& handle);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartRoutineBody();
  engine::Routine ReloadRoutine(float delay, engine::Action reloadMethod,
                                engine::Action noConnectionCallback);
  void Queue(engine::Action request) { _adLoadRequests.push_back(std::move(request)); }

  engine::Ref<AppLovinInitialization> _appLovinInit;
  engine::Ref<BannerrAd> _bannerAd;
  engine::Ref<InterstitialAd> _interstitialAd;
  engine::Ref<RewardedAd> _rewardedAd;
  engine::Ref<AppOpenAd> _appOpenAd;
  float _loadRequestDelay = 1.0f;  // taken from _delayBetweenLoadRequests once, at creation
  std::deque<engine::Action> _adLoadRequests;
};

// The "ad_impression" revenue event of every AppLovin format, straight to analytics.
void SendRevenueEvent(engine::World& world, const sdk::applovin::AdInfo& ad);

}  // namespace TorvaskAssets::AppLovin
