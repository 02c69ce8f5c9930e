/*
 * Translates the ads manager's port interfaces into calls on the three network adapters. A port
 * holds no state: each call fetches the adapter's Main, answers with a default when it is null,
 * and otherwise passes the arguments on. Queries about availability default to false, while
 * CanShowAppOpenAd defaults to true. Commands without an adapter return without running any
 * callback, so a caller that waits for one must check availability first. InstallAdapterPorts
 * hands one port per network to the world's AdAdapters.
 */
#include "game/ads/mediation/adapters/AdapterPorts.h"

#include <memory>

#include "game/ads/admob/AdManager.h"
#include "game/ads/applovin/ApplovinManager.h"
#include "game/ads/ironsource/Interstitial.h"
#include "game/ads/ironsource/IronSourceManager.h"
#include "game/ads/ironsource/Rewarded.h"
#include "game/ads/mediation/manager/AdAdapters.h"

namespace Drevanto {

namespace {

using TorvaskAssets::AdMob::AdManager;
using TorvaskAssets::AppLovin::ApplovinManager;
using TorvaskAssets::IronSource::IronSourceManager;

// The callback parameters share one type, so two of them in the wrong order still compile. Their
// order differs between the networks and has to be checked against each adapter's method.
class AdMobAdapterPort : public AdMobPort {
 public:
  bool CanShowAd() const override { return Main() && Main()->CanShowAd(); }
  bool Initialized() const override { return Main() && Main()->initialized(); }
  // True without an adapter: this asks whether the network stands in the way of an app-open ad,
  // and an absent one has no ad on screen.
  bool CanShowAppOpenAd() const override { return !Main() || Main()->CanShowAppOpenAd(); }
  // Without an adapter the setting is dropped, not remembered, so an adapter that wakes later does
  // not receive it from here.
  void SetRestrictBackgroundAppOpen(bool restrict) override {
    if (Main()) Main()->SetRestrictBackgroundAppOpen(restrict);
  }
  bool IsInterstitialAvailable(int adIndex) const override {
    return Main() && Main()->IsInterstitialAvailable(adIndex);
  }
  bool IsRewardedAvailable(int adIndex) const override {
    return Main() && Main()->IsRewardedAvailable(adIndex);
  }
  bool IsAppOpenAvailable(int adIndex) const override {
    return Main() && Main()->IsAppOpenAvailable(adIndex);
  }
  void ToggleBannerAd(int adIndex, bool show) override {
    if (Main()) Main()->ToggleBannerAd(adIndex, show);
  }
  // The actions are moved along because the port has no further use for them; after the call they
  // must not be read here.
  void LoadAppOpenAd(int adIndex, bool reload, Action onAdRequested, Action onLoadSuccess,
                     Action onLoadFail, Action onAdOpen, Action onAdClose, Action onViewSuccess,
                     Action onViewFail) override {
    if (!Main()) return;
    Main()->LoadAppOpenAd(adIndex, reload, std::move(onAdRequested), std::move(onLoadSuccess),
                          std::move(onLoadFail), std::move(onAdOpen), std::move(onAdClose),
                          std::move(onViewSuccess), std::move(onViewFail));
  }
  // A missing adapter does not count as an unavailable ad: onAdNotAvailable stays silent then, and
  // is left to the adapter when there is one.
  void ShowAppopenAd(int adIndex, Action onShow, Action onAdNotAvailable, Action onViewFail,
                     Action onAdOpen, Action onAdClose) override {
    if (!Main()) return;
    Main()->ShowAppopenAd(adIndex, std::move(onShow), std::move(onAdNotAvailable),
                          std::move(onViewFail), std::move(onAdOpen), std::move(onAdClose));
  }
  void DisplayInterstitialAd(int adIndex, bool reload, Action onAdOpen, Action onAdClose,
                             Action onViewSuccess, Action onViewFail) override {
    if (!Main()) return;
    Main()->DisplayInterstitialAd(adIndex, reload, std::move(onAdOpen), std::move(onAdClose),
                                  std::move(onViewSuccess), std::move(onViewFail));
  }
  void DisplayRewardedAd(int adIndex, bool reload, Action onAdOpen, Action onAdClose,
                         Action onViewSuccess, Action onViewFail, Action onRewardGranted) override {
    if (!Main()) return;
    Main()->DisplayRewardedAd(adIndex, reload, std::move(onAdOpen), std::move(onAdClose),
                              std::move(onViewSuccess), std::move(onViewFail),
                              std::move(onRewardGranted));
  }

 private:
  // Read afresh at each use instead of being stored, because the adapter may be created after the
  // port or destroyed before it.
  static AdManager* Main() { return AdManager::Main; }
};

// Follows the AdMob port's null rules, but with other parameter lists: the interstitial and
// rewarded calls here take no onAdOpen, and there is no CanShowAd, only Initialized.
class AppLovinAdapterPort : public AppLovinPort {
 public:
  bool Initialized() const override { return Main() && Main()->_initialized; }
  bool CanShowAppOpenAd() const override { return !Main() || Main()->CanShowAppOpenAd(); }
  void SetRestrictBackgroundAppOpen(bool restrict) override {
    if (Main()) Main()->SetRestrictBackgroundAppOpen(restrict);
  }
  bool IsInterstitialAvailable(int adIndex) const override {
    return Main() && Main()->IsInterstitialAvailable(adIndex);
  }
  bool IsRewardedAvailable(int adIndex) const override {
    return Main() && Main()->IsRewardedAvailable(adIndex);
  }
  bool IsAppOpenAvailable(int adIndex) const override {
    return Main() && Main()->IsAppOpenAvailable(adIndex);
  }
  void ToggleBannerAd(int adIndex, bool show) override {
    if (Main()) Main()->ToggleBannerAd(adIndex, show);
  }
  // Reloading after a failed load and after a completed view are separate switches here, where the
  // AdMob port has a single one. Both are bool and adjacent, so a swap would go unnoticed by the
  // compiler.
  void LoadAppOpenAd(int adIndex, bool reloadAppOpenAdOnLoadFail, bool reloadAppOpenAdOnComplete,
                     Action onLoadSuccess, Action onLoadFail, Action onAdOpen, Action onAdClose,
                     Action onViewSuccess, Action onViewFail) override {
    if (!Main()) return;
    Main()->LoadAppOpenAd(adIndex, reloadAppOpenAdOnLoadFail, reloadAppOpenAdOnComplete,
                          std::move(onLoadSuccess), std::move(onLoadFail), std::move(onAdOpen),
                          std::move(onAdClose), std::move(onViewSuccess), std::move(onViewFail));
  }
  void ShowAppOpen(int adIndex, Action onAppOpenAdNotAvailable) override {
    if (Main()) Main()->ShowAppOpen(adIndex, std::move(onAppOpenAdNotAvailable));
  }
  // Unlike AdMob's interstitial, this one also carries onRewardGranted, as its last argument, and
  // begins its callbacks with onAdClose.
  void DisplayInterstitialAd(int adIndex, bool reload, Action onAdClose, Action onViewSuccess,
                             Action onViewFail, Action onRewardGranted) override {
    if (!Main()) return;
    Main()->DisplayInterstitialAd(adIndex, reload, std::move(onAdClose), std::move(onViewSuccess),
                                  std::move(onViewFail), std::move(onRewardGranted));
  }
  // Takes a second index, fallbackAdIndex, directly after the first; both are plain int, so their
  // order matters.
  void DisplayRewardedAd(int adIndex, int fallbackAdIndex, bool reload, Action onAdClose,
                         Action onViewSuccess, Action onViewFail, Action onRewardGranted) override {
    if (!Main()) return;
    Main()->DisplayRewardedAd(adIndex, fallbackAdIndex, reload, std::move(onAdClose),
                              std::move(onViewSuccess), std::move(onViewFail),
                              std::move(onRewardGranted));
  }

 private:
  static ApplovinManager* Main() { return ApplovinManager::Main; }
};

// Interstitial and Rewarded keep their state in the adapter's own shared object.
class IronSourceAdapterPort : public IronSourcePort {
 public:
  bool CanShowAd() const override { return Main() && Main()->CanShowAd(); }
  bool CanShowAppOpenAd() const override { return !Main() || Main()->CanShowAppOpenAd(); }
  // Asks the static facility, which finds its state through the same Main. This is the facility's
  // readiness alone; the connection and initialisation are covered by CanShowAd.
  bool InterstitialReady() const override {
    return Main() && TorvaskAssets::IronSource::Interstitial::Ready();
  }
  bool RewardedReady() const override {
    return Main() && TorvaskAssets::IronSource::Rewarded::Ready();
  }
  // Interstitial::Show takes onUnavailable by const reference, so the move on that argument
  // transfers nothing; the other actions are passed by value.
  void InterstitialShow(bool reload, Action onUnavailable, Action onOpen, Action onAdClose,
                        Action onClick, Action onShow, Action onViewFail) override {
    if (!Main()) return;
    TorvaskAssets::IronSource::Interstitial::Show(
        reload, std::move(onUnavailable), std::move(onOpen), std::move(onAdClose),
        std::move(onClick), std::move(onShow), std::move(onViewFail));
  }
  // The reward callback comes first here, not last as in the other two ports. Without an adapter
  // this returns before Rewarded::Show, so onUnavailable does not run; with an adapter but no
  // video ready, Rewarded::Show runs it before returning.
  void RewardedShow(Action onRewardGranted, Action onUnavailable, Action onOpen, Action onAdClose,
                    Action onClick, Action onViewFail) override {
    if (!Main()) return;
    TorvaskAssets::IronSource::Rewarded::Show(std::move(onRewardGranted), std::move(onUnavailable),
                                              std::move(onOpen), std::move(onAdClose),
                                              std::move(onClick), std::move(onViewFail));
  }

 private:
  static IronSourceManager* Main() { return IronSourceManager::Main; }
};

}  // namespace

// May run before the adapters exist, since the ports look them up only when called. Ownership of
// each port passes to the world's AdAdapters.
void InstallAdapterPorts(engine::World& world) {
  AdAdapters& adapters = AdAdapters::Of(world);
  adapters.Install(std::make_unique<AdMobAdapterPort>());
  adapters.Install(std::make_unique<AppLovinAdapterPort>());
  adapters.Install(std::make_unique<IronSourceAdapterPort>());
}

}  // namespace Drevanto
