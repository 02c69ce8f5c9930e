/*
 * Stands in for the ad networks behind the AdMob, AppLovin and IronSource ports, so a test decides
 * what they report and when they answer. Queries return plain fields of the shared Fake base. Load
 * and show calls are packed into a Request and passed to Keep, which stamps the network name,
 * stores it and runs `answer` if one is set. Without `answer`, the test picks a stored Request and
 * calls Complete or Fail itself. Networks::Install hands the fakes to the world's AdAdapters and
 * returns plain pointers for steering them.
 */
#pragma once
// Small fakes of the three adapter ports: what each one reports is a plain field, and every
// show or load request is kept with its callbacks so that a test can play the network's answer
// (or `answer`, when set, plays it at once). Installed into a world's AdAdapters.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/ads/mediation/manager/AdAdapters.h"

namespace adfakes {

using engine::Action;

// One request a fake received, with the callbacks the ads manager gave it.
struct Request {
  std::string network, call;
  // An index stays -1 when the port call has no such parameter: the IronSource calls leave both at
  // -1, and only AppLovin's DisplayRewardedAd sets the fallback. The fakes fill a Request with
  // designated initializers, which must follow declaration order, so moving a field here means
  // reordering those calls.
  int adIndex = -1, fallbackAdIndex = -1;
  bool reload = false;
  Action open, close, success, fail, reward, notAvailable;

  // Ports differ in which callbacks they take, so a Request usually has empty ones; the check lets
  // Complete and Fail work on all of them.
  static void Run(const Action& a) {
    if (a) a();
  }
  // The ad was shown to the end and its reward earned.
  void Complete() const {
    // The order is fixed: open, success, reward, close. A request without a reward callback, such
    // as an AdMob interstitial, plays open, success, close. `notAvailable` is not part of this or
    // of Fail, so a test has to run it directly.
    Run(open);
    Run(success);
    Run(reward);
    Run(close);
  }
  void Fail() const { Run(fail); }
};

// State and request log shared by the three fakes. By default the network is initialized and
// allowed to show, but no ad format is available until a test sets its flag.
struct Fake {
  std::string name;
  bool canShow = true, initialized = true, canShowAppOpen = true;
  bool interstitial = false, rewarded = false, appOpen = false;
  bool restrictBackgroundAppOpen = false;
  std::vector<std::pair<int, bool>> banners;  // ToggleBannerAd calls
  std::vector<Request> requests;
  // LoadAppOpenAd goes through Keep as well, so this also runs for loads; check `call` when only
  // shows should be answered.
  std::function<void(const Request&)> answer;  // plays each show request at once

  void Keep(Request r) {
    r.network = name;
    // The request is stored before it is answered, so callbacks run by `answer` already find it in
    // `requests`.
    requests.push_back(std::move(r));
    if (answer) answer(requests.back());
  }
  // Names of the kept calls, oldest first, loads and shows together. Banner toggles are not among
  // them; they go to `banners`.
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const Request& r : requests)
      calls.push_back(r.call);
    return calls;
  }
};

class FakeAdMob : public Drevanto::AdMobPort, public Fake {
 public:
  FakeAdMob() { name = "admob"; }
  bool CanShowAd() const override { return canShow; }
  bool Initialized() const override { return initialized; }
  bool CanShowAppOpenAd() const override { return canShowAppOpen; }
  void SetRestrictBackgroundAppOpen(bool r) override { restrictBackgroundAppOpen = r; }
  bool IsInterstitialAvailable(int) const override { return interstitial; }
  bool IsRewardedAvailable(int) const override { return rewarded; }
  bool IsAppOpenAvailable(int) const override { return appOpen; }
  void ToggleBannerAd(int adIndex, bool show) override { banners.emplace_back(adIndex, show); }
  // The three unnamed callbacks are dropped; only those of the later showing are kept, so Complete
  // on this request plays the ad being shown, not the load.
  void LoadAppOpenAd(int adIndex, bool reload, Action, Action, Action, Action open, Action close,
                     Action success, Action fail) override {
    Keep({.call = "LoadAppOpenAd",
          .adIndex = adIndex,
          .reload = reload,
          .open = open,
          .close = close,
          .success = success,
          .fail = fail});
  }
  // There is no reload parameter here, so `reload` keeps its default of false. `onShow` is stored
  // as `success`, which makes Complete run onAdOpen, onShow, onAdClose.
  void ShowAppopenAd(int adIndex, Action onShow, Action onAdNotAvailable, Action onViewFail,
                     Action onAdOpen, Action onAdClose) override {
    Keep({.call = "ShowAppopenAd",
          .adIndex = adIndex,
          .open = onAdOpen,
          .close = onAdClose,
          .success = onShow,
          .fail = onViewFail,
          .notAvailable = onAdNotAvailable});
  }
  void DisplayInterstitialAd(int adIndex, bool reload, Action onAdOpen, Action onAdClose,
                             Action onViewSuccess, Action onViewFail) override {
    Keep({.call = "DisplayInterstitialAd",
          .adIndex = adIndex,
          .reload = reload,
          .open = onAdOpen,
          .close = onAdClose,
          .success = onViewSuccess,
          .fail = onViewFail});
  }
  void DisplayRewardedAd(int adIndex, bool reload, Action onAdOpen, Action onAdClose,
                         Action onViewSuccess, Action onViewFail, Action onRewardGranted) override {
    Keep({.call = "DisplayRewardedAd",
          .adIndex = adIndex,
          .reload = reload,
          .open = onAdOpen,
          .close = onAdClose,
          .success = onViewSuccess,
          .fail = onViewFail,
          .reward = onRewardGranted});
  }
};

// This port has no CanShowAd override, so changing `canShow` has no effect on this fake;
// `initialized` and `canShowAppOpen` are what it reports.
class FakeAppLovin : public Drevanto::AppLovinPort, public Fake {
 public:
  FakeAppLovin() { name = "applovin"; }
  bool Initialized() const override { return initialized; }
  bool CanShowAppOpenAd() const override { return canShowAppOpen; }
  void SetRestrictBackgroundAppOpen(bool r) override { restrictBackgroundAppOpen = r; }
  bool IsInterstitialAvailable(int) const override { return interstitial; }
  bool IsRewardedAvailable(int) const override { return rewarded; }
  bool IsAppOpenAvailable(int) const override { return appOpen; }
  void ToggleBannerAd(int adIndex, bool show) override { banners.emplace_back(adIndex, show); }
  // Of the two flags only `reloadOnComplete` is kept, as `reload`; the unnamed one before it is
  // dropped.
  void LoadAppOpenAd(int adIndex, bool, bool reloadOnComplete, Action, Action, Action open,
                     Action close, Action success, Action fail) override {
    Keep({.call = "LoadAppOpenAd",
          .adIndex = adIndex,
          .reload = reloadOnComplete,
          .open = open,
          .close = close,
          .success = success,
          .fail = fail});
  }
  // The single callback is `notAvailable`, so Complete and Fail run nothing on this request.
  void ShowAppOpen(int adIndex, Action onAppOpenAdNotAvailable) override {
    Keep({.call = "ShowAppOpen", .adIndex = adIndex, .notAvailable = onAppOpenAdNotAvailable});
  }
  // Unlike the AdMob interstitial, this one has a reward callback and no open callback: Complete
  // runs success, reward, close.
  void DisplayInterstitialAd(int adIndex, bool reload, Action onAdClose, Action onViewSuccess,
                             Action onViewFail, Action onRewardGranted) override {
    Keep({.call = "DisplayInterstitialAd",
          .adIndex = adIndex,
          .reload = reload,
          .close = onAdClose,
          .success = onViewSuccess,
          .fail = onViewFail,
          .reward = onRewardGranted});
  }
  void DisplayRewardedAd(int adIndex, int fallbackAdIndex, bool reload, Action onAdClose,
                         Action onViewSuccess, Action onViewFail, Action onRewardGranted) override {
    Keep({.call = "DisplayRewardedAd",
          .adIndex = adIndex,
          .fallbackAdIndex = fallbackAdIndex,
          .reload = reload,
          .close = onAdClose,
          .success = onViewSuccess,
          .fail = onViewFail,
          .reward = onRewardGranted});
  }
};

// Reports readiness without an ad index, and has no use for `initialized`, `appOpen` or `banners`,
// which keep their defaults.
class FakeIronSource : public Drevanto::IronSourcePort, public Fake {
 public:
  FakeIronSource() { name = "ironsource"; }
  bool CanShowAd() const override { return canShow; }
  bool CanShowAppOpenAd() const override { return canShowAppOpen; }
  bool InterstitialReady() const override { return interstitial; }
  bool RewardedReady() const override { return rewarded; }
  // The unnamed callback between close and show is dropped. The port gives no index, so `adIndex`
  // stays -1.
  void InterstitialShow(bool reload, Action onUnavailable, Action onOpen, Action onAdClose, Action,
                        Action onShow, Action onViewFail) override {
    Keep({.call = "InterstitialShow",
          .reload = reload,
          .open = onOpen,
          .close = onAdClose,
          .success = onShow,
          .fail = onViewFail,
          .notAvailable = onUnavailable});
  }
  // The reward comes first in this parameter list, unlike in the other ports. No success callback
  // is kept, so Complete runs open, reward, close.
  void RewardedShow(Action onRewardGranted, Action onUnavailable, Action onOpen, Action onAdClose,
                    Action, Action onViewFail) override {
    Keep({.call = "RewardedShow",
          .open = onOpen,
          .close = onAdClose,
          .fail = onViewFail,
          .reward = onRewardGranted,
          .notAvailable = onUnavailable});
  }
};

// The three fakes, installed into `world`; they live as long as the world's AdAdapters.
struct Networks {
  // Not owned: the adapters hold the fakes, so these pointers must not be used after the world's
  // AdAdapters are gone.
  FakeAdMob* admob;
  FakeAppLovin* applovin;
  FakeIronSource* ironsource;

  static Networks Install(engine::World& world) {
    auto& adapters = Drevanto::AdAdapters::Of(world);
    auto admob = std::make_unique<FakeAdMob>();
    auto applovin = std::make_unique<FakeAppLovin>();
    auto ironsource = std::make_unique<FakeIronSource>();
    // The pointers must be read before the moves below, which leave the unique_ptrs null.
    Networks n{admob.get(), applovin.get(), ironsource.get()};
    adapters.Install(std::move(admob));
    adapters.Install(std::move(applovin));
    adapters.Install(std::move(ironsource));
    return n;
  }
};

}  // namespace adfakes
