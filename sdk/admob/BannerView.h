#pragma once
// The mobile-ads SDK's banner view: made for an ad unit, a size and a position; LoadAd answers
// after the banner format's latency, and a loaded view is a banner strip on screen (shown at
// once, as the SDK does) that records an impression and its revenue in the next frame. Show,
// Hide, SetPosition and Destroy act on the strip. Events reach the game on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "sdk/admob/AdTypes.h"
#include "sdk/admob/AdValue.h"
#include "sdk/admob/AdmobAd.h"
#include "sdk/admob/MobileAds.h"

namespace sdk::admob {

class BannerView : public AdmobAd {
 public:
  BannerView(engine::World& world, std::string unitId, AdSize size, AdPosition position);
  ~BannerView() override;
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const LoadAdError&)> OnBannerAdLoadFailed;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void(const AdValue&)> OnAdPaid;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void SetPosition(AdPosition position);
  void Destroy();

  std::string GetAdUnitID() const override { return unitId_; }
  const ResponseInfo* GetResponseInfo() const override { return loaded_ ? &response_ : nullptr; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  // The latest LoadAd has answered, filled or not.
  bool answered() const { return answered_; }
  int strip() const { return strip_; }

 private:
  void Loaded(bool filled, const std::string& error);

  std::weak_ptr<MobileAdsCore> core_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  ResponseInfo response_;
  bool loaded_ = false;
  bool answered_ = false;
  bool destroyed_ = false;
  bool hidden_ = false;
  int strip_ = 0;  // BannerStrips id; 0: none
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk::admob
