/*
 * Adds to the shared MAX full-screen loading what app-open ads need: per-unit actions, banners
 * hidden while an ad is up, and a show when the player returns to the game. _alreadyShowedAd links
 * the parts: a show sets it, a resume does nothing while it is set, and a routine started when the
 * ad ends clears it after a hold. A resume goes through the ads manager when there is one and
 * otherwise straight to ShowAppOpenAd.
 */
#include "game/ads/applovin/AppOpenAd.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/ads/applovin/ApplovinManager.h"
#include "game/ads/mediation/manager/AdsManager.h"
#include "sdk/applovin/MaxSdk.h"

namespace TorvaskAssets::AppLovin {

void AppOpenAd::LoadAppOpenAd(int adIndex, bool reloadAppOpenAdOnLoadFail,
                              bool reloadAppOpenAdOnComplete, engine::Action onAppOpenAdLoadSuccess,
                              engine::Action onAppOpenAdLoadFail,
                              engine::Action onAppOpenAdViewSuccess,
                              engine::Action onAppOpenAdViewFail,
                              engine::Action onAppOpenAdClosed) {
  // Load receives the index before the range check below, so an index out of range still reaches
  // it, while no unit's flag or actions are changed.
  Load(adIndex, reloadAppOpenAdOnLoadFail, std::move(onAppOpenAdLoadSuccess),
       std::move(onAppOpenAdLoadFail));
  if (!InRange(adIndex)) return;
  MaxAdUnit& unit = _adUnits[static_cast<std::size_t>(adIndex)];
  unit._reloadOnComplete = reloadAppOpenAdOnComplete;
  unit._onViewSuccess = std::move(onAppOpenAdViewSuccess);
  unit._onViewFail = std::move(onAppOpenAdViewFail);
  unit._onClosed = std::move(onAppOpenAdClosed);
}

void AppOpenAd::ShowAppOpenAd(const engine::Action& onAdNotAvailable) {
  engine::Log::Info(std::string("Applovin AppOpen Initizlied") + (_initialized ? "True" : "False"));
  if (!_initialized) return;  // never loaded: nothing to show and nobody to tell
  const int i = _loadedAdIndex;
  ApplovinManager* m = ApplovinManager::Main;
  if (UnitReady(i) && m && m->CanShowAppOpenAd()) {
    // Set before the SDK call, so that a resume caused by the ad itself returns early in
    // OnApplicationPause instead of asking for another ad.
    _alreadyShowedAd = true;
    _onAppOpenAdOpen.Invoke();
    ToggleBanners(false);
    if (UnitReady(i)) {
      sdk::applovin::MaxSdk::Of(world()).Show(format(),
                                              _adUnits[static_cast<std::size_t>(i)].AdUnitID);
    } else if (onAdNotAvailable) {
      onAdNotAvailable();
    }
    engine::Log::Info("Showing AppOpen ad at index : " + std::to_string(i) +
                      " with ID : " + MaskedId(i));
    return;
  }
  if (onAdNotAvailable) onAdNotAvailable();
  engine::Log::Warning("AppOpen ad not ready at index : " + std::to_string(i) +
                       " with ID : " + MaskedId(i));
}

// Without this reset, a unit once loaded through LoadAppOpenAd would keep that caller's actions
// and reload flag for an ad loaded automatically.
void AppOpenAd::AutoLoadStarted(int unit) {
  if (!InRange(unit)) return;
  MaxAdUnit& u = _adUnits[static_cast<std::size_t>(unit)];
  u._reloadOnComplete = false;  // an automatic load carries no flags and no actions
  u._onViewSuccess = u._onViewFail = u._onClosed = nullptr;
}

// Tells both managers, each if it exists, since either can be absent from a scene.
void AppOpenAd::ToggleBanners(bool show) {
  if (ApplovinManager* m = ApplovinManager::Main) m->ToggleBannerAd(-1, show);
  if (Drevanto::AdsManager* ads = Drevanto::AdsManager::Instance) {
    ads->ToggleBanner(Drevanto::AD_TYPE::APPLOVIN, -1, show);
  }
}

// Repeats the hide made before the show, which covers a banner that appeared in between.
void AppOpenAd::AfterDisplayed(int) {
  ToggleBanners(false);
}

// The argument is ignored: banners come back and the hold starts whatever the outcome. The running
// hold is stopped first, so if a second ad ends halfway through it, the full wait begins again and
// the older timer can't clear the flag early.
void AppOpenAd::AfterEnded(bool) {
  ToggleBanners(true);
  StopRoutine(_holdRoutine);
  _holdRoutine = StartRoutine(ClearHoldLater(), "AppOpenAd.Hold");
}

engine::Routine AppOpenAd::ClearHoldLater() {
  co_await engine::WaitForSeconds(kHoldAfterAdSeconds);
  _alreadyShowedAd = false;
}

void AppOpenAd::OnApplicationPause(bool paused) {
  // Only a return to the foreground goes on from here.
  if (paused || RestrictBackgroundAppOpen || _alreadyShowedAd) return;
  ApplovinManager* m = ApplovinManager::Main;
  // With a rewarded or interstitial ad active, the resume may come from that ad, and an app-open
  // ad must not follow on top of it.
  if (!m || m->RewardedAdActive || m->InterstitialAdActive) return;
  // The ads manager decides whose app-open ad a resume shows; a scene without one leaves it to
  // this component.
  Drevanto::AdsManager* ads = Drevanto::AdsManager::Instance;
  if (ads && ads->Appopen_Type.Main_Ad != Drevanto::AD_TYPE::APPLOVIN) return;
  engine::Log::Info("AppOpen Auto Showing on Start");
  if (ads) {
    ads->Show_AppOpen(nullptr);
  } else {
    ShowAppOpenAd(nullptr);
  }
}

ORCHARD_REFLECT(AppOpenAd) {
  // The list belongs to the base class but is bound under this format's own name, so renaming the
  // string would detach the scene data stored under it.
  r.Field("_appOpenAdUnits", &MaxFullScreenFamily::_adUnits);
  r.Field("_onAppOpenAdOpen", &AppOpenAd::_onAppOpenAdOpen);
  r.Field("_onAppOpenAdClose", &AppOpenAd::_onAppOpenAdClose);
  r.Field("RestrictBackgroundAppOpen", &AppOpenAd::RestrictBackgroundAppOpen);
  r.Method("LoadAppOpenAdAuto", &AppOpenAd::LoadAppOpenAdAuto);
  r.Method("LoadAppOpenAdManual", &AppOpenAd::LoadAppOpenAdManual);
  r.Method("InitializeAppOpenAds", &AppOpenAd::InitializeAppOpenAds);
}

}  // namespace TorvaskAssets::AppLovin
