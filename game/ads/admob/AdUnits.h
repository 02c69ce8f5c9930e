#pragma once
// The ad-unit records of the AdMob format components: the scene's ad-unit id and whether the
// rotation skips the unit, and what the unit keeps at run time (its loaded ad, the callbacks of
// its latest load, its pending retry and how many retries it made).
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "sdk/admob/AdTypes.h"
#include "sdk/admob/BannerView.h"
#include "sdk/admob/FullScreenAds.h"

namespace TorvaskAssets::AdMob {

// Interstitial, rewarded and rewarded-interstitial units (each with its own ad kind).
struct FullScreenAdUnit {
  std::string AdUnitID;
  bool ExcludeFromAutoplay = false;

  engine::Action _onAdRequested, _onLoadSuccess, _onLoadFail;
  std::shared_ptr<sdk::admob::FullScreenAdBase> _ad;
  engine::RoutineHandle _adReloadRoutine;
  int _adRequestsSent = 0;
  bool _reloadOnLoadFail = false;
  bool _reloadAfterCompletion = false;
  // Our own time-out of a load that never answers: the load in flight, and its number.
  bool _loading = false;
  int _loadNumber = 0;
  bool _loadRetries = false;  // the retry flag of the load in flight

  template <class V>
  void Visit(V&& v) {
    v("AdUnitID", AdUnitID);
    v("ExcludeFromAutoplay", ExcludeFromAutoplay);
  }
};
using InterstitialAdUnit = FullScreenAdUnit;
using RewardedAdUnit = FullScreenAdUnit;
using RewardedInterstitialAdUnit = FullScreenAdUnit;

struct AppOpenAdUnit : FullScreenAdUnit {
  engine::Action _onAdOpen, _onAdClose, _onViewSuccess, _onViewFail;
};

enum class BannerType { Normal = 0, Adaptive = 1, Rectangle = 2 };

struct BannerAdUnit {
  std::string AdUnitID;
  bool ExcludeFromAutoplay = false;
  sdk::admob::AdPosition _adPosition = sdk::admob::AdPosition::Bottom;
  BannerType _bannerType = BannerType::Normal;

  std::unique_ptr<sdk::admob::BannerView> _bannerView;
  engine::RoutineHandle _adReloadRoutine;
  int _adRequestsSent = 0;
  int _loadNumber = 0;  // of the view's load in flight, for our own time-out

  BannerAdUnit() = default;
  BannerAdUnit(const BannerAdUnit& o)
      : AdUnitID(o.AdUnitID),
        ExcludeFromAutoplay(o.ExcludeFromAutoplay),
        _adPosition(o._adPosition),
        _bannerType(o._bannerType) {}
  BannerAdUnit& operator=(const BannerAdUnit& o) {
    AdUnitID = o.AdUnitID;
    ExcludeFromAutoplay = o.ExcludeFromAutoplay;
    _adPosition = o._adPosition;
    _bannerType = o._bannerType;
    return *this;
  }

  template <class V>
  void Visit(V&& v) {
    v("AdUnitID", AdUnitID);
    v("ExcludeFromAutoplay", ExcludeFromAutoplay);
    v("_adPosition", _adPosition);
    v("_bannerType", _bannerType);
  }
};

}  // namespace TorvaskAssets::AdMob

namespace engine {
template <>
struct EnumNames<TorvaskAssets::AdMob::BannerType> {
  static constexpr const char* kNames[] = {"Normal", "Adaptive", "Rectangle"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};
template <>
struct EnumNames<sdk::admob::AdPosition> {
  static constexpr const char* kNames[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                           "BottomLeft", "BottomRight", "Center"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 7;
};
}  // namespace engine
