/*
 * Fits one shared full-screen base to two ad formats through virtual hooks. Loads are forwarded to
 * the base's LoadAuto or Load, while each class has its own show, since the actions and the index
 * rules differ. SetOnScreen ties each class to its own flag on the manager.
 */
#pragma once
// The AppLovin interstitial and rewarded components: automatic loads by rotation or loads by
// index, shows that keep the adapter's on-screen flag, and (rewarded) a reward that one show
// grants at most once however often the SDK reports it.
#include "engine/core/Event.h"
#include "game/ads/applovin/MaxFullScreenFamily.h"

namespace TorvaskAssets::AppLovin {

// Has no reward action of its own; ApplovinManager appends a reward to the close action before
// calling the show.
class InterstitialAd : public MaxFullScreenFamily {
 public:
  void LoadInterstitialAdAuto() { LoadAuto(); }
  // Loads one unit with the reload argument on and both actions empty, so code that runs them has
  // to test them first.
  void LoadInterstitialAdManual(int adIndex) { LoadInterstitialAd(adIndex, true, {}, {}); }
  void LoadInterstitialAd(int adIndex, bool reload, engine::Action onInterstitialAdLoadSuccess,
                          engine::Action onInterstitialAdLoadFail) {
    Load(adIndex, reload, std::move(onInterstitialAdLoadSuccess),
         std::move(onInterstitialAdLoadFail));
  }
  void ShowInterstitialAd(int adIndex, bool reload, engine::Action onInterstitialAdViewSuccess,
                          engine::Action onInterstitialAdViewFail,
                          engine::Action onInterstitialAdClosed);

 protected:
  sdk::ads::AdFormat format() const override { return sdk::ads::AdFormat::Interstitial; }
  const char* kind() const override { return "Interstitial"; }
  void SetOnScreen(bool onScreen) override;
};

// Differs from the interstitial by a fourth show action for the reward and by hooks that log the
// display and a failed end.
class RewardedAd : public MaxFullScreenFamily {
 public:
  void LoadRewardedAdAuto() { LoadAuto(); }
  void LoadRewardedAdManual(int adIndex) { LoadRewardedAd(adIndex, true, {}, {}); }
  void LoadRewardedAd(int adIndex, bool reload, engine::Action onRewardedAdLoadSuccess,
                      engine::Action onRewardedAdLoadFail) {
    Load(adIndex, reload, std::move(onRewardedAdLoadSuccess), std::move(onRewardedAdLoadFail));
  }
  void ShowRewardedAd(int adIndex, bool reload, engine::Action onRewardedAdViewSuccess,
                      engine::Action onRewardedAdViewFail, engine::Action onRewardedAdClosed,
                      engine::Action onRewardedAdRewardGranted);

 protected:
  sdk::ads::AdFormat format() const override { return sdk::ads::AdFormat::Rewarded; }
  const char* kind() const override { return "Rewarded"; }
  bool loadedAlwaysSetsIndex() const override { return false; }
  void SetOnScreen(bool onScreen) override;
  void AfterDisplayed(int i) override;
  void AfterEnded(bool failed) override;
};

}  // namespace TorvaskAssets::AppLovin
