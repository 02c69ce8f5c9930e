#pragma once
// The AppLovin app-open component: loads like the other formats (both reload flags and every
// action stored at the load), a show that hides the banners while the ad is up, and an ad
// asked for when the app comes back from the background, unless one was just shown (a 0.5 s
// hold after it ends keeps its own resume from asking again) or another full-screen ad is up.
#include "engine/core/Event.h"
#include "game/ads/applovin/MaxFullScreenFamily.h"

namespace TorvaskAssets::AppLovin {

class AppOpenAd : public MaxFullScreenFamily {
 public:
  static constexpr float kHoldAfterAdSeconds = 0.5f;

  engine::Event<> _onAppOpenAdOpen, _onAppOpenAdClose;
  bool RestrictBackgroundAppOpen = false;

  void LoadAppOpenAdAuto() { LoadAuto(); }
  void LoadAppOpenAdManual(int adIndex) { LoadAppOpenAd(adIndex, true, false, {}, {}, {}, {}, {}); }
  void LoadAppOpenAd(int adIndex, bool reloadAppOpenAdOnLoadFail, bool reloadAppOpenAdOnComplete,
                     engine::Action onAppOpenAdLoadSuccess, engine::Action onAppOpenAdLoadFail,
                     engine::Action onAppOpenAdViewSuccess, engine::Action onAppOpenAdViewFail,
                     engine::Action onAppOpenAdClosed);
  void ShowAppOpenAd(const engine::Action& onAdNotAvailable);
  void InitializeAppOpenAds() { Register(); }
  bool alreadyShowedAd() const { return _alreadyShowedAd; }

  void OnApplicationPause(bool paused) override;

 protected:
  sdk::ads::AdFormat format() const override { return sdk::ads::AdFormat::AppOpen; }
  const char* prefix() const override { return ""; }
  const char* kind() const override { return "AppOpen"; }
  bool reportsAttribution() const override { return false; }
  void AfterDisplayed(int i) override;
  void BeforeEnded() override { _onAppOpenAdClose.Invoke(); }
  void AfterEnded(bool failed) override;
  void AutoLoadStarted(int unit) override;

 private:
  void ToggleBanners(bool show);
  engine::Routine ClearHoldLater();

  bool _alreadyShowedAd = false;
  engine::RoutineHandle _holdRoutine;
};

}  // namespace TorvaskAssets::AppLovin
