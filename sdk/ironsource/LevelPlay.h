#pragma once
// The stand-in of the ironSource LevelPlay SDK: initialisation with the app key and the ad
// units, interstitials (ready test, load, show and seven notifications), rewarded videos (kept
// available by the SDK itself, with seven notifications), one banner at a position, impression
// data for every paid impression, the app's pause forwarding and the integration test suite.
// Full-screen ads play on the shared ad screen. Notifications reach their listeners on the main
// thread in a later frame. Configured by the "ironSource" section. Main thread.
// Journal: "ironsource" (the app key masked).
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/AdBehaviour.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/BannerStrips.h"
#include "sdk/core/Listeners.h"
#include "sdk/core/Services.h"
#include "sdk/ironsource/ImpressionData.h"
#include "sdk/ironsource/LevelPlaySettings.h"
#include "sdk/ironsource/LevelPlayTypes.h"

namespace sdk::ironsource {

struct InterstitialEvents {
  Listeners<AdInfo> OnAdReadyEvent;
  Listeners<IronSourceError> OnAdLoadFailedEvent;
  Listeners<AdInfo> OnAdOpenedEvent;
  Listeners<AdInfo> OnAdClickedEvent;
  Listeners<AdInfo> OnAdShowSucceededEvent;
  Listeners<IronSourceError, AdInfo> OnAdShowFailedEvent;
  Listeners<AdInfo> OnAdClosedEvent;
};

struct RewardedVideoEvents {
  Listeners<AdInfo> OnAdAvailableEvent;
  Listeners<> OnAdUnavailableEvent;
  Listeners<AdInfo> OnAdOpenedEvent;
  Listeners<AdInfo> OnAdClosedEvent;
  Listeners<Placement, AdInfo> OnAdRewardedEvent;
  Listeners<IronSourceError, AdInfo> OnAdShowFailedEvent;
  Listeners<Placement, AdInfo> OnAdClickedEvent;
};

struct BannerEvents {
  Listeners<AdInfo> OnAdLoadedEvent;
  Listeners<IronSourceError> OnAdLoadFailedEvent;
  Listeners<AdInfo> OnAdClickedEvent;
  Listeners<AdInfo> OnAdScreenPresentedEvent;
  Listeners<AdInfo> OnAdScreenDismissedEvent;
  Listeners<AdInfo> OnAdLeftApplicationEvent;
};

class LevelPlay : public engine::WorldSystem {
 public:
  static constexpr const char* kNetwork = "ironSource";
  static constexpr float kScreenWidthDp = 411;

  explicit LevelPlay(engine::World& world);
  ~LevelPlay() override;
  LevelPlay(const LevelPlay&) = delete;
  LevelPlay& operator=(const LevelPlay&) = delete;
  static LevelPlay& Of(engine::World& world) { return world.GetOrEmplace<LevelPlay>(); }

  // Initialisation: a wrong or empty key never completes (the warning says so); a second call
  // changes nothing.
  void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits);
  void ShouldTrackNetworkState(bool track);
  bool initialized() const { return initialized_; }
  Listeners<> OnSdkInitializationCompletedEvent;
  Listeners<ImpressionData> OnImpressionDataReady;

  InterstitialEvents Interstitial;
  void LoadInterstitial();
  bool IsInterstitialReady() const { return interstitialReady_; }
  void ShowInterstitial();

  RewardedVideoEvents RewardedVideo;
  bool IsRewardedVideoAvailable() const { return rewardedAvailable_; }
  void ShowRewardedVideo();

  BannerEvents Banner;
  void LoadBanner(const BannerSize& size, sdk::ads::BannerPosition position);
  void DisplayBanner();
  void HideBanner();
  void DestroyBanner();
  float DeviceScreenWidth() const { return kScreenWidthDp; }
  float MaximalAdaptiveHeight(float width) const;

  void OnApplicationPause(bool paused);
  void LaunchTestSuite();

  const LevelPlaySettings& settings() const { return settings_; }

 private:
  AdInfo Info(sdk::ads::AdFormat format) const;
  void Later(double seconds, std::function<void(LevelPlay&)> task);
  void Record(sdk::Record entry) { journal_->Record(std::move(entry)); }
  void LoadRewarded(double afterSeconds);
  void Play(sdk::ads::AdFormat format);
  void Paid(sdk::ads::AdFormat format, double usd);
  sdk::Record Inventory() const;

  engine::World& world_;
  Services& services_;
  std::shared_ptr<Journal> journal_;
  LevelPlaySettings settings_;
  sdk::ads::AdDice dice_;
  bool initStarted_ = false;
  bool initialized_ = false;
  bool rewardedUnit_ = false;
  bool interstitialLoading_ = false;
  bool interstitialReady_ = false;
  bool rewardedLoading_ = false;
  bool rewardedAvailable_ = false;
  int bannerStrip_ = 0;
  int bannerLoads_ = 0;
  sdk::ads::BannerPosition bannerPosition_ = sdk::ads::BannerPosition::Bottom;
  int impressions_ = 0;
  Subscription inventory_;
  std::shared_ptr<LevelPlay*> self_;
};

}  // namespace sdk::ironsource
