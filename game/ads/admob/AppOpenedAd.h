#pragma once
// The AdMob app-open ad units: loads by rotation (always reloaded after the ad closes or fails)
// and by index, shows that prefer unit 0 whenever it holds an ad, a reload 4 hours after every
// load so that an ad never shown is replaced, banners hidden while the ad is up, and a show on
// the app's return to the foreground unless restricted.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/admob/AdEvents.h"
#include "game/ads/admob/AdUnits.h"
#include "sdk/core/Listeners.h"

namespace TorvaskAssets::AdMob {

class AdManager;

class AppOpenedAd : public engine::Component {
 public:
  static constexpr const char* TEST_AD_ID = "ca-app-pub-3940256099942544/3419835294";
  static constexpr float kExpirySeconds = 14400.0f;  // 4 hours

  std::vector<AppOpenAdUnit> _appOpenAdUnits;
  int _adIDIndex = 0;
  int _lastAdIndex = 0;
  int _adRequestsSent = 0;
  engine::RoutineHandle _adReloadRoutine;
  bool RestrictBackgroundAppOpen = false;

  void LoadAppOpenAd(int adIndex, bool reload, engine::Action onAdRequested,
                     engine::Action onLoadSuccess, engine::Action onLoadFail,
                     engine::Action onAdOpen, engine::Action onAdClose,
                     engine::Action onViewSuccess, engine::Action onViewFail);
  void LoadAppOpenAdAuto() { LoadAppOpenAd(-1, true, {}, {}, {}, {}, {}, {}, {}); }
  void LoadAppOpenAdAtIndex(int adIndex) {
    LoadAppOpenAd(adIndex, false, {}, {}, {}, {}, {}, {}, {});
  }
  void ShowAppOpenAd(int adIndex, const engine::Action& onShow,
                     const engine::Action& onAdNotAvailable, const engine::Action& onViewFail,
                     const engine::Action& onAdOpen, const engine::Action& onAdClose);
  bool IsAdAvailable(int adIndex) const;
  void DestroyAppOpenAd(int adIndex, bool stopReloading);
  int AdIDIndex();
  void ResetReloadRequests();

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Seven {
    engine::Action onAdRequested, onLoadSuccess, onLoadFail, onAdOpen, onAdClose, onViewSuccess,
        onViewFail;
  };
  void LoadUnit(int i, bool retry, bool reload, const Seven& c);
  void UnitLoaded(int i, int number, std::shared_ptr<sdk::admob::AppOpenAd> ad,
                  const std::string& error);
  engine::Routine LoadTimeout(int i, int number);
  void ReloadUnit(int i);
  void RetryUnit(int i);
  void ResetUnit(int i);
  void ShowUnit(int i, const engine::Action& onShow, const engine::Action& onAdNotAvailable,
                const engine::Action& onViewFail, const engine::Action& onAdOpen,
                const engine::Action& onAdClose);
  void AfterCompletion(int i);
  void ShowBanners(bool show);
  bool Showable(int i) const;
  bool InRange(int i) const { return i >= 0 && i < static_cast<int>(_appOpenAdUnits.size()); }
  std::string IdOf(int i) const;
  engine::Action Deferred(std::function<void(AppOpenedAd&)> step);

  bool developmentBuild_ = false;
  sdk::Subscription appState_;
};

}  // namespace TorvaskAssets::AdMob
