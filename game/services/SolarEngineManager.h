#pragma once
// Reports the revenue of every paid ad impression to the attribution SDK, so that installs are
// valued by the ads they bring: it initialises the SDK on its first frame and offers one shared
// reporting operation per ad source, which the ad adapters call from their paid-impression
// notifications, on whatever thread those arrive. The app key is the account's, from the
// "solarEngine" section of services.json.
#include <string>

#include "engine/core/Component.h"
#include "sdk/admob/AdValue.h"
#include "sdk/admob/AdmobAd.h"
#include "sdk/applovin/AdInfo.h"
#include "sdk/ironsource/ImpressionData.h"
#include "sdk/solarengine/Impression.h"

class SolarEngineManager : public engine::Component {
 public:
  const std::string& appKey() const { return appKey_; }

  void Awake() override;
  void Start() override;
  void InitSDK();

  // AdMob: revenue = micros / 1 000 000, eCPM = micros / 1000; nothing is reported for an ad
  // without response information.
  static void trackAdmobAdInterstitialImpression(const sdk::admob::AdValue& adValue,
                                                 const sdk::admob::AdmobAd& interstitialAd);
  static void trackAdmobAdRewardedImpression(const sdk::admob::AdValue& adValue,
                                             const sdk::admob::AdmobAd& rewardedAd);
  static void trackAdmobAdRewardedInterImpression(const sdk::admob::AdValue& adValue,
                                                  const sdk::admob::AdmobAd& rewardedAdInter);
  static void trackAdmobAdAppOpenImpression(const sdk::admob::AdValue& adValue,
                                            const sdk::admob::AdmobAd& appOpenAd);
  static void trackAdmobAdBannerImpression(const sdk::admob::AdValue& adValue,
                                           const sdk::admob::AdmobAd& bannerView);
  // ironSource and MAX: revenue as reported, eCPM = revenue × 1000.
  static void trackIronsourceImpression(const sdk::ironsource::ImpressionData& impressionData);
  static void trackMaxImpression(const sdk::applovin::AdInfo& ad);
  // A bare amount: no mediation platform or ad unit, and not rendered.
  static void trackAdImpression(const std::string& adPlatform, double revenue);

 private:
  static void TrackAdmob(const sdk::admob::AdValue& adValue, const sdk::admob::AdmobAd& ad);
  static void Report(const sdk::solarengine::ImpressionRecord& record, double revenue);

  std::string appKey_;
};
