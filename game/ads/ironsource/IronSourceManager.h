#pragma once
// The front of the ironSource LevelPlay adapter: after the AdMob consent step it initialises
// the network once per run (with the app key of the services configuration), keeps the flags
// that tell the ads manager whether one of its full-screen ads is on screen, runs the delayed
// reloads of Interstitial and Banner, forwards the app's pause, and reports every paid
// impression to attribution and analytics. It holds the state of the Interstitial, Rewarded and
// Banner facilities. Lives across scene loads; a later duplicate destroys itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/ads/ironsource/IronSourceState.h"
#include "sdk/core/Listeners.h"
#include "sdk/ironsource/ImpressionData.h"

namespace TorvaskAssets::IronSource {

class IronSourceManager : public engine::Component {
 public:
  static IronSourceManager* Main;

  int _minimumRamRequired = 0;      // megabytes
  float _loadRequestsDelay = 1.0f;  // seconds between the consent step and initialisation
  engine::Event<> _onAdNotAvailable;
  int _bannerPosition = 1;  // bottom

  int BannerPosition() const { return _bannerPosition; }
  bool CanShowAd() const;
  bool CanShowAppOpenAd() const { return !_rewardedActive && !_interstitialActive; }
  bool initialized() const { return _initialized; }
  void NoAdAvailable() { _onAdNotAvailable.Invoke(); }
  void SetRewardedState(bool active) { _rewardedActive = active; }
  void SetInterstitialState(bool active) { _interstitialActive = active; }
  bool rewardedActive() const { return _rewardedActive; }
  bool interstitialActive() const { return _interstitialActive; }

  engine::RoutineHandle ReloadAd(float reloadDelay, engine::Action reloadMethod);
  void StopReloading(engine::RoutineHandle& reloadRoutine);

  // The shared state of the three facilities.
  InterstitialState interstitial;
  RewardedState rewarded;
  BannerState banner;
  // Subscriptions to LevelPlay notifications, dropped with this object.
  std::vector<sdk::Subscription> subscriptions;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine StartRoutineBody();
  engine::Routine ReloadRoutine(float delay, engine::Action reloadMethod);
  void InitializationCompleted();
  void ImpressionDataReady(const sdk::ironsource::ImpressionData& data);

  bool _initialized = false;
  bool _rewardedActive = false;
  bool _interstitialActive = false;
};

}  // namespace TorvaskAssets::IronSource
