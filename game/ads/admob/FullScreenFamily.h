#pragma once
// What the interstitial, rewarded and rewarded-interstitial components share: an ordered list of
// ad units, the rotation through it (skipping excluded units), loads by rotation and by index
// with their retries, shows, instant shows, availability and destruction, every outcome
// delivered to the caller's callbacks and the format's AdEvents a frame later through the
// adapter front. Each member gives its format, log texts, test ad unit and SDK calls.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/admob/AdEvents.h"
#include "game/ads/admob/AdUnits.h"
#include "sdk/ads/AdFormat.h"

namespace TorvaskAssets::AdMob {

class AdManager;

struct FamilyTraits {
  sdk::ads::AdFormat format;
  const char* kind;      // "Interstitial", "Rewarded", "Rewarded Interstitial"
  const char* testAdId;  // the published sample ad unit of the format
  AdEvents AdManager::*events;
  bool AdManager::*activeFlag;
  bool forcedReload;        // a show by index also makes the unit's own reloads retry
  bool loadedWithResponse;  // the load line carries the ad's response information
  void (*revenue)(const sdk::admob::AdValue&, const sdk::admob::AdmobAd&);  // none: no report
};

class FullScreenFamily : public engine::Component {
 public:
  // A load that has not answered after this many seconds of game time has failed (our own
  // time-out; the SDK has none), and its late answer is dropped.
  static constexpr float kLoadTimeoutSeconds = 30.0f;

  std::vector<FullScreenAdUnit> _adUnits;  // scene data, in rotation order

  int _adIDIndex = 0;
  int _lastAdIndex = 0;
  int _adRequestsSent = 0;
  engine::RoutineHandle _adReloadRoutine;

  // Load by rotation (adIndex -1) or by index.
  void Load(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
            engine::Action onLoadFail);
  void Show(int adIndex, bool reload, engine::Action onAdOpen, engine::Action onAdClose,
            engine::Action onViewSuccess, engine::Action onViewFail,
            engine::Action onRewardGranted = {});
  void Instant(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
               engine::Action onLoadFail, engine::Action onAdOpen, engine::Action onAdClose,
               engine::Action onViewSuccess, engine::Action onViewFail,
               engine::Action onRewardGranted = {});
  bool IsAdAvailable(int adIndex) const;
  void Destroy(int adIndex, bool stopReloading);

  // The rotation: the next unit not excluded from autoplay, or -1 when there is none.
  int AdIDIndex();
  void ResetReloadRequests();
  bool Showable(int index) const;
  const FamilyTraits& traits() const { return traits_; }

  void Awake() override;

 protected:
  explicit FullScreenFamily(const FamilyTraits& traits) : traits_(traits) {}

 private:
  struct Callbacks {
    engine::Action onAdOpen, onAdClose, onViewSuccess, onViewFail, onRewardGranted;
  };
  void Reload();
  void Retry();
  void LoadUnit(int i, bool reload, engine::Action onAdRequested, engine::Action onLoadSuccess,
                engine::Action onLoadFail);
  void UnitLoaded(int i, int number, std::shared_ptr<sdk::admob::FullScreenAdBase> ad,
                  const std::string& error);
  void ReloadUnit(int i);
  void RetryUnit(int i);
  void ResetUnit(int i);
  void ShowUnit(int i, bool reload, bool forceReload, const Callbacks& callbacks);
  void ShowInstant(int i, const Callbacks& callbacks);
  void AfterCompletion(int i);
  void DestroyUnitAd(FullScreenAdUnit& unit);
  engine::Routine LoadTimeout(int i, int number);
  std::string IdOf(int i) const;
  std::string Line(const char* step, int i) const;
  bool InRange(int i) const { return i >= 0 && i < static_cast<int>(_adUnits.size()); }
  bool CheckIndex(int i, const char* what) const;
  AdEvents* Events() const;
  AdManager* Manager() const;
  engine::Action Deferred(std::function<void(FullScreenFamily&)> step);

  const FamilyTraits& traits_;
  engine::Action _onAdRequested, _onLoadSuccess, _onLoadFail;  // of the latest rotation load
  bool developmentBuild_ = false;
};

class InterstitiallAd : public FullScreenFamily {
 public:
  static constexpr const char* TEST_AD_ID = "ca-app-pub-3940256099942544/1033173712";
  InterstitiallAd();
  void LoadInterstititalAd(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                           engine::Action onLoadFail) {
    Load(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
  }
  void LoadInterstitialAdAuto() { Load(-1, {}, {}, {}); }
  void LoadInterstitialAdAtIndex(int adIndex) { Load(adIndex, {}, {}, {}); }
  void ShowInterstitialAd(int adIndex, bool reload, engine::Action onAdOpen,
                          engine::Action onAdClose, engine::Action onViewSuccess,
                          engine::Action onViewFail) {
    Show(adIndex, reload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
         std::move(onViewFail));
  }
  void InstantInterstitial(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                           engine::Action onLoadFail, engine::Action onAdOpen,
                           engine::Action onAdClose, engine::Action onViewSuccess,
                           engine::Action onViewFail) {
    Instant(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail),
            std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
            std::move(onViewFail));
  }
  void DestroyInterstitialAd(int adIndex, bool stopReloading) { Destroy(adIndex, stopReloading); }
};

class RewardeddAd : public FullScreenFamily {
 public:
  static constexpr const char* TEST_AD_ID = "ca-app-pub-3940256099942544/5224354917";
  RewardeddAd();
  void LoadRewardedAd(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                      engine::Action onLoadFail) {
    Load(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
  }
  void LoadRewardedAdAuto() { Load(-1, {}, {}, {}); }
  void LoadRewardedAdAtIndex(int adIndex) { Load(adIndex, {}, {}, {}); }
  void ShowRewardedAd(int adIndex, bool reload, engine::Action onAdOpen, engine::Action onAdClose,
                      engine::Action onViewSuccess, engine::Action onViewFail,
                      engine::Action onRewardGranted) {
    Show(adIndex, reload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
         std::move(onViewFail), std::move(onRewardGranted));
  }
  void InstantRewarded(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                       engine::Action onLoadFail, engine::Action onAdOpen, engine::Action onAdClose,
                       engine::Action onViewSuccess, engine::Action onViewFail,
                       engine::Action onRewardGranted) {
    Instant(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail),
            std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
            std::move(onViewFail), std::move(onRewardGranted));
  }
  void DestroyRewardedAd(int adIndex, bool stopReloading) { Destroy(adIndex, stopReloading); }
};

class InterstitialRewardedAd : public FullScreenFamily {
 public:
  static constexpr const char* TEST_AD_ID = "ca-app-pub-3940256099942544/5354046379";
  InterstitialRewardedAd();
  void LoadRewardedInterstitialAd(int adIndex, engine::Action onAdRequested,
                                  engine::Action onLoadSuccess, engine::Action onLoadFail) {
    Load(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
  }
  void LoadRewardedInterstitialAdAuto() { Load(-1, {}, {}, {}); }
  void LoadRewardedInterstitialAdAtIndex(int adIndex) { Load(adIndex, {}, {}, {}); }
  void ShowRewardedInterstitialAd(int adIndex, bool reload, engine::Action onAdOpen,
                                  engine::Action onAdClose, engine::Action onViewSuccess,
                                  engine::Action onViewFail, engine::Action onRewardGranted) {
    Show(adIndex, reload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
         std::move(onViewFail), std::move(onRewardGranted));
  }
  void InstantRewardedInterstitial(int adIndex, engine::Action onAdRequested,
                                   engine::Action onLoadSuccess, engine::Action onLoadFail,
                                   engine::Action onAdOpen, engine::Action onAdClose,
                                   engine::Action onViewSuccess, engine::Action onViewFail,
                                   engine::Action onRewardGranted) {
    Instant(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail),
            std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
            std::move(onViewFail), std::move(onRewardGranted));
  }
  void DestroyRewardedInterstitialAd(int adIndex, bool stopReloading) {
    Destroy(adIndex, stopReloading);
  }
};

}  // namespace TorvaskAssets::AdMob
