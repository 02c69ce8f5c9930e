#pragma once
// The mobile-ads SDK's full-screen ad objects: interstitial, rewarded, rewarded interstitial
// and app-open. Each is loaded with a static Load (the answer comes after the format's latency:
// the ad, or a load error), can be shown once on the shared ad screen, and raises its
// full-screen content events (opened, closed, failed to show, impression, paid with a value in
// micros) on the main thread. A rewarded show takes the reward callback, called only when the
// view is completed. The game owns the ad (a shared pointer); Destroy forgets it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/admob/AdTypes.h"
#include "sdk/admob/AdValue.h"
#include "sdk/admob/AdmobAd.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/ads/AdFormat.h"

namespace sdk::admob {

class FullScreenAdBase : public AdmobAd, public std::enable_shared_from_this<FullScreenAdBase> {
 public:
  FullScreenAdBase(std::weak_ptr<MobileAdsCore> core, sdk::ads::AdFormat format, std::string unitId,
                   ResponseInfo response);
  ~FullScreenAdBase() override = default;

  // The full-screen content events; set them before Show.
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void(const AdValue&)> OnAdPaid;

  // Loaded, not shown yet and not destroyed.
  bool CanShowAd() const { return !shown_ && !destroyed_ && !core_.expired(); }
  void Destroy();
  bool destroyed() const { return destroyed_; }

  std::string GetAdUnitID() const override { return unitId_; }
  const ResponseInfo* GetResponseInfo() const override { return &response_; }
  sdk::ads::AdFormat format() const { return format_; }

  using Loaded = std::function<void(std::shared_ptr<FullScreenAdBase>, std::optional<LoadAdError>)>;
  using Make = std::function<std::shared_ptr<FullScreenAdBase>(std::weak_ptr<MobileAdsCore>,
                                                               std::string, ResponseInfo)>;
  // The shared load of every format: an ad of `format` made by `make`, or the error.
  static void LoadFormat(engine::World& world, sdk::ads::AdFormat format, const std::string& unitId,
                         const AdRequest& request, Make make, Loaded done);

 protected:
  void ShowWith(const std::function<void(Reward)>& onReward);

 private:
  std::weak_ptr<MobileAdsCore> core_;
  sdk::ads::AdFormat format_;
  std::string unitId_;
  ResponseInfo response_;
  bool shown_ = false;
  bool destroyed_ = false;
};

// The typed load: `done` gets the ad as its own class, or the error.
template <class Ad>
void LoadAs(engine::World& world, sdk::ads::AdFormat format, const std::string& unitId,
            const AdRequest& request,
            std::function<void(std::shared_ptr<Ad>, std::optional<LoadAdError>)> done) {
  FullScreenAdBase::LoadFormat(
      world, format, unitId, request,
      [format](std::weak_ptr<MobileAdsCore> core, std::string id,
               ResponseInfo response) -> std::shared_ptr<FullScreenAdBase> {
        return std::make_shared<Ad>(std::move(core), format, std::move(id), std::move(response));
      },
      [done = std::move(done)](std::shared_ptr<FullScreenAdBase> ad,
                               std::optional<LoadAdError> error) {
        if (done) done(std::static_pointer_cast<Ad>(ad), error);
      });
}

class InterstitialAd : public FullScreenAdBase {
 public:
  using FullScreenAdBase::FullScreenAdBase;
  static void Load(
      engine::World& world, const std::string& unitId, const AdRequest& request,
      std::function<void(std::shared_ptr<InterstitialAd>, std::optional<LoadAdError>)> done) {
    LoadAs<InterstitialAd>(world, sdk::ads::AdFormat::Interstitial, unitId, request,
                           std::move(done));
  }
  void Show() { ShowWith({}); }
};

class RewardedAd : public FullScreenAdBase {
 public:
  using FullScreenAdBase::FullScreenAdBase;
  static void Load(
      engine::World& world, const std::string& unitId, const AdRequest& request,
      std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)> done) {
    LoadAs<RewardedAd>(world, sdk::ads::AdFormat::Rewarded, unitId, request, std::move(done));
  }
  void Show(const std::function<void(Reward)>& onReward) { ShowWith(onReward); }
};

class RewardedInterstitialAd : public FullScreenAdBase {
 public:
  using FullScreenAdBase::FullScreenAdBase;
  static void Load(
      engine::World& world, const std::string& unitId, const AdRequest& request,
      std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<LoadAdError>)>
          done) {
    LoadAs<RewardedInterstitialAd>(world, sdk::ads::AdFormat::RewardedInterstitial, unitId, request,
                                   std::move(done));
  }
  void Show(const std::function<void(Reward)>& onReward) { ShowWith(onReward); }
};

class AppOpenAd : public FullScreenAdBase {
 public:
  using FullScreenAdBase::FullScreenAdBase;
  static void Load(
      engine::World& world, const std::string& unitId, const AdRequest& request,
      std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)> done) {
    LoadAs<AppOpenAd>(world, sdk::ads::AdFormat::AppOpen, unitId, request, std::move(done));
  }
  void Show() { ShowWith({}); }
};

}  // namespace sdk::admob
