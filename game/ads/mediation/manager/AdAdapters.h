#pragma once
// What the ads manager needs from each network adapter, as one port per network. The world's
// AdAdapters holds the ports: the game installs the ones bound to the adapters' shared
// instances, tests install fakes. Operation names and argument orders are the adapters' own, so
// a port is a plain forwarder. A network without a port can show nothing and does nothing.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace Drevanto {

using engine::Action;

// AdMob (TorvaskAssets::AdMob::AdManager::Main).
class AdMobPort {
 public:
  virtual ~AdMobPort() = default;
  virtual bool CanShowAd() const = 0;  // connected and initialised
  virtual bool Initialized() const = 0;
  virtual bool CanShowAppOpenAd() const = 0;  // none of its full-screen ads on screen
  virtual void SetRestrictBackgroundAppOpen(bool restrict) = 0;
  virtual bool IsInterstitialAvailable(int adIndex) const = 0;
  virtual bool IsRewardedAvailable(int adIndex) const = 0;
  virtual bool IsAppOpenAvailable(int adIndex) const = 0;
  virtual void ToggleBannerAd(int adIndex, bool show) = 0;
  virtual void LoadAppOpenAd(int adIndex, bool reload, Action onAdRequested, Action onLoadSuccess,
                             Action onLoadFail, Action onAdOpen, Action onAdClose,
                             Action onViewSuccess, Action onViewFail) = 0;
  virtual void ShowAppopenAd(int adIndex, Action onShow, Action onAdNotAvailable, Action onViewFail,
                             Action onAdOpen, Action onAdClose) = 0;
  virtual void DisplayInterstitialAd(int adIndex, bool reload, Action onAdOpen, Action onAdClose,
                                     Action onViewSuccess, Action onViewFail) = 0;
  virtual void DisplayRewardedAd(int adIndex, bool reload, Action onAdOpen, Action onAdClose,
                                 Action onViewSuccess, Action onViewFail,
                                 Action onRewardGranted) = 0;
};

// AppLovin MAX (TorvaskAssets::AppLovin::ApplovinManager::Main).
class AppLovinPort {
 public:
  virtual ~AppLovinPort() = default;
  virtual bool Initialized() const = 0;  // its `_initialized`; also its "can show ads"
  virtual bool CanShowAppOpenAd() const = 0;
  virtual void SetRestrictBackgroundAppOpen(bool restrict) = 0;
  virtual bool IsInterstitialAvailable(int adIndex) const = 0;
  virtual bool IsRewardedAvailable(int adIndex) const = 0;
  virtual bool IsAppOpenAvailable(int adIndex) const = 0;
  virtual void ToggleBannerAd(int adIndex, bool show) = 0;
  virtual void LoadAppOpenAd(int adIndex, bool reloadAppOpenAdOnLoadFail,
                             bool reloadAppOpenAdOnComplete, Action onLoadSuccess,
                             Action onLoadFail, Action onAdOpen, Action onAdClose,
                             Action onViewSuccess, Action onViewFail) = 0;
  virtual void ShowAppOpen(int adIndex, Action onAppOpenAdNotAvailable) = 0;
  virtual void DisplayInterstitialAd(int adIndex, bool reload, Action onAdClose,
                                     Action onViewSuccess, Action onViewFail,
                                     Action onRewardGranted) = 0;
  virtual void DisplayRewardedAd(int adIndex, int fallbackAdIndex, bool reload, Action onAdClose,
                                 Action onViewSuccess, Action onViewFail,
                                 Action onRewardGranted) = 0;
};

// ironSource LevelPlay (IronSourceManager::Main and the static Interstitial and Rewarded).
class IronSourcePort {
 public:
  virtual ~IronSourcePort() = default;
  virtual bool CanShowAd() const = 0;
  virtual bool CanShowAppOpenAd() const = 0;
  virtual bool InterstitialReady() const = 0;
  virtual bool RewardedReady() const = 0;
  virtual void InterstitialShow(bool reload, Action onUnavailable, Action onOpen, Action onAdClose,
                                Action onClick, Action onShow, Action onViewFail) = 0;
  virtual void RewardedShow(Action onRewardGranted, Action onUnavailable, Action onOpen,
                            Action onAdClose, Action onClick, Action onViewFail) = 0;
};

// The world's ports, one per network; any of them may be missing.
class AdAdapters : public engine::WorldSystem {
 public:
  explicit AdAdapters(engine::World& world);
  // The world's ports, made (all missing) on first use.
  static AdAdapters& Of(engine::World& world);

  AdMobPort* admob() const { return admob_.get(); }
  AppLovinPort* applovin() const { return applovin_.get(); }
  IronSourcePort* ironsource() const { return ironsource_.get(); }

  void Install(std::unique_ptr<AdMobPort> port) { admob_ = std::move(port); }
  void Install(std::unique_ptr<AppLovinPort> port) { applovin_ = std::move(port); }
  void Install(std::unique_ptr<IronSourcePort> port) { ironsource_ = std::move(port); }

 private:
  std::unique_ptr<AdMobPort> admob_;
  std::unique_ptr<AppLovinPort> applovin_;
  std::unique_ptr<IronSourcePort> ironsource_;
};

}  // namespace Drevanto
