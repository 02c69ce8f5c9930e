#pragma once
// The AdMob banner units: loads by rotation (retried on the next unit) and by index (retried on
// the same unit), collapsible banners (never retried), showing, hiding, moving and destroying
// the units' banner views. Each unit's size comes from its banner type and its place from its
// position.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/admob/AdEvents.h"
#include "game/ads/admob/AdUnits.h"

namespace TorvaskAssets::AdMob {

class BannerAd : public engine::Component {
 public:
  static constexpr const char* TEST_AD_ID = "ca-app-pub-3940256099942544/6300978111";

  std::vector<BannerAdUnit> _bannerAdUnits;
  int _adIDIndex = 0;
  int _adRequestsSent = 0;
  engine::RoutineHandle _adReloadRoutine;

  void LoadBannerAd(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                    engine::Action onLoadFail, engine::Action onViewSuccess);
  void CollapsibleBannerAd(int adIndex, engine::Action onAdRequested, engine::Action onLoadSuccess,
                           engine::Action onLoadFail, engine::Action onViewSuccess);
  void LoadBannerAdAuto() { LoadBannerAd(-1, {}, {}, {}, {}); }
  void LoadBannerAdAtIndex(int adIndex) { LoadBannerAd(adIndex, {}, {}, {}, {}); }
  void LoadCollapsibleBannerAd(int adIndex) { CollapsibleBannerAd(adIndex, {}, {}, {}, {}); }
  void ToggleBannerAd(int adIndex, bool show);
  void SetBannerAdPosition(int adIndex, sdk::admob::AdPosition adPosition);
  void DestroyBannerAd(int adIndex, bool stopReloading);
  int AdIDIndex();
  void ResetReloadRequests();
  bool IsAdAvailable(int adIndex) const;

  void Awake() override;

 private:
  struct Four {
    engine::Action onAdRequested, onLoadSuccess, onLoadFail, onViewSuccess;
  };
  void LoadUnit(int i, bool reload, bool collapsible, const Four& c);
  void RetryUnit(int i, Four c);
  engine::Routine LoadTimeout(int i, int number);
  void ResetUnit(int i);
  bool InRange(int i) const { return i >= 0 && i < static_cast<int>(_bannerAdUnits.size()); }
  std::string IdOf(int i) const;
  engine::Action Deferred(std::function<void(BannerAd&)> step);

  bool developmentBuild_ = false;
};

}  // namespace TorvaskAssets::AdMob
