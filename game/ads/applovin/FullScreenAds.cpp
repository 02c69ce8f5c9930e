/*
 * Shows MAX interstitial and rewarded ads, with units and loading supplied by the shared base
 * class. A show settles on a unit index, checks it, stores the caller's actions and the reload
 * choice in that unit, raises the on-screen flag on the manager and only then calls the SDK. While
 * either flag is up, the manager's CanShowAppOpenAd answers false.
 */
#include "game/ads/applovin/FullScreenAds.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/ads/applovin/ApplovinManager.h"
#include "game/services/FirebaseManager.h"
#include "sdk/applovin/MaxSdk.h"

namespace TorvaskAssets::AppLovin {

using sdk::applovin::MaxSdk;

// ---- InterstitialAd ----

void InterstitialAd::ShowInterstitialAd(int adIndex, bool reload,
                                        engine::Action onInterstitialAdViewSuccess,
                                        engine::Action onInterstitialAdViewFail,
                                        engine::Action onInterstitialAdClosed) {
  // Automatic loading overrides the caller's index. With it on and unit 2 loaded last, a call for
  // 0 shows 2 and stores no reload on completion. With it off, -1 picks the unit loaded last and
  // keeps the reload argument as given.
  if (_autoLoad) adIndex = _loadedAdIndex;
  const bool loadedOne = adIndex < 0;
  const int i = loadedOne ? _loadedAdIndex : adIndex;
  const bool reloadOnComplete = loadedOne ? reload : (reload && !_autoLoad);
  if (Refuse(i, "show")) {
    // The actions are not yet stored in a unit at this point, so the failure is reported straight
    // from the argument.
    if (onInterstitialAdViewFail) onInterstitialAdViewFail();
    return;
  }
  Register();
  engine::Log::Info(Line("Showing Interstitial ad at index : " + std::to_string(i) +
                         " with ID : " + MaskedId(i)));
  if (!UnitReady(i)) engine::Log::Warning(Line("Interstitial ad not ready!"));
  MaxAdUnit& unit = _adUnits[static_cast<std::size_t>(i)];
  unit._reloadOnComplete = reloadOnComplete;
  unit._onViewSuccess = std::move(onInterstitialAdViewSuccess);
  unit._onViewFail = std::move(onInterstitialAdViewFail);
  unit._onClosed = std::move(onInterstitialAdClosed);
  // The flag and the actions are set before Show, so an event raised during that call already
  // finds them in place.
  SetOnScreen(true);
  MaxSdk::Of(world()).Show(format(), unit.AdUnitID);
}

void InterstitialAd::SetOnScreen(bool onScreen) {
  if (ApplovinManager* m = ApplovinManager::Main) m->InterstitialAdActive = onScreen;
}

// ---- RewardedAd ----

void RewardedAd::ShowRewardedAd(int adIndex, bool reload, engine::Action onRewardedAdViewSuccess,
                                engine::Action onRewardedAdViewFail,
                                engine::Action onRewardedAdClosed,
                                engine::Action onRewardedAdRewardGranted) {
  // Only -1 or automatic loading selects the unit loaded last; another negative index goes to
  // Refuse as it is.
  const int i = (adIndex == -1 || _autoLoad) ? _loadedAdIndex : adIndex;
  if (Refuse(i, "show")) return;
  if (!UnitReady(i)) {
    engine::Log::Warning(Line("Rewarded ad not ready at index : " + std::to_string(i) +
                              " with ID : " + MaskedId(i)));
    return;
  }
  engine::Log::Info(
      Line("Showing Rewarded ad at index : " + std::to_string(i) + " with ID : " + MaskedId(i)));
  MaxAdUnit& unit = _adUnits[static_cast<std::size_t>(i)];
  // The reload choice belongs to this one show and overwrites what the unit held; automatic
  // loading turns it off.
  unit._reloadOnComplete = reload && !_autoLoad;
  unit._onViewSuccess = std::move(onRewardedAdViewSuccess);
  unit._onViewFail = std::move(onRewardedAdViewFail);
  unit._onClosed = std::move(onRewardedAdClosed);
  unit._onRewardGranted = std::move(onRewardedAdRewardGranted);
  SetOnScreen(true);
  MaxSdk::Of(world()).Show(format(), unit.AdUnitID);
}

void RewardedAd::SetOnScreen(bool onScreen) {
  if (ApplovinManager* m = ApplovinManager::Main) m->RewardedAdActive = onScreen;
}

void RewardedAd::AfterDisplayed(int) {
  if (auto* sink = Firebase::FirebaseManager::Main) {
    sink->LogEvent("rewarded_showed", &gameObject());
  }
}

void RewardedAd::AfterEnded(bool failed) {
  // An ad that ended normally logs nothing here, so rewarded_failed counts failures only.
  if (!failed) return;
  if (auto* sink = Firebase::FirebaseManager::Main) {
    sink->LogEvent("rewarded_failed", &gameObject());
  }
}

ORCHARD_REFLECT(InterstitialAd) {
  // Both classes expose the same inherited list, each under its own field name.
  r.Field("_interstitialAdUnits", &MaxFullScreenFamily::_adUnits);
  r.Method("LoadInterstitialAdAuto", &InterstitialAd::LoadInterstitialAdAuto);
  r.Method("LoadInterstitialAdManual", &InterstitialAd::LoadInterstitialAdManual);
}

ORCHARD_REFLECT(RewardedAd) {
  r.Field("_rewardedAdUnits", &MaxFullScreenFamily::_adUnits);
  r.Method("LoadRewardedAdAuto", &RewardedAd::LoadRewardedAdAuto);
  r.Method("LoadRewardedAdManual", &RewardedAd::LoadRewardedAdManual);
}

}  // namespace TorvaskAssets::AppLovin
