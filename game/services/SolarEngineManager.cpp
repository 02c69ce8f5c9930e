/*
 * Holds two separate halves. The instance reads the app key in Awake and starts the SDK from
 * Start. The static track functions need no instance: each turns its source's data into an
 * ImpressionRecord through Impression and hands it to Report with the revenue in whole currency
 * units. Report is the one way out to the SDK and turns away amounts that make no sense.
 */
#include "game/services/SolarEngineManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/services/BuildFlavour.h"
#include "sdk/solarengine/SolarEngine.h"

using sdk::solarengine::ImpressionRecord;

namespace {

// AdMob amounts come in millionths of a currency unit: 2,500 micros are 0.0025.
constexpr double kMicros = 1'000'000.0;

// A record of the fields every source fills alike.
ImpressionRecord Impression(std::string platform, std::string mediation, std::string adId,
                            double revenue) {
  ImpressionRecord r;
  r.ad_platform = std::move(platform);
  r.mediation_platform = std::move(mediation);
  r.ad_id = std::move(adId);
  r.ad_type = 0;
  // eCPM is the revenue of a thousand such impressions: 0.0025 for one gives 2.5.
  r.ad_ecpm = revenue * 1000.0;
  r.currency_type = "USD";
  r.is_rendered = true;
  return r;
}

}  // namespace

void SolarEngineManager::Awake() {
  // InitSDK passes this key to both SDK calls, so it has to be read before Start runs.
  appKey_ = sdk::solarengine::SolarEngine::Of(world()).settings().appKey;
}

void SolarEngineManager::Start() {
  // The SDK is initialised once per run: a later scene's manager (on the analytics object's
  // duplicate, which destroys itself) finds it started.
  if (sdk::solarengine::SolarEngine::Of(world()).initialiseRequested()) return;
  InitSDK();
}

// The once-per-run test sits in Start, not here: a call by name makes the request again.
void SolarEngineManager::InitSDK() {
  engine::Log::Info("SolarEngine initialisation requested");
  const bool development = services::IsDevelopmentBuild(world());
  sdk::solarengine::InitConfig config;
  config.debugMode = development;
  config.logEnabled = development;
  config.trackingAuthorizationWaitSeconds = 0;
  // The callbacks only log: they hold nothing of this component.
  config.onAttribution = [](int errorCode, const sdk::Record& data) {
    if (errorCode != 0) {
      engine::Log::Info("SolarEngine attribution failed with code " + std::to_string(errorCode));
    } else {
      // The arguments ask for compact output and replace invalid UTF-8; the default error handler
      // would throw on it.
      engine::Log::Info("SolarEngine attribution: " +
                        data.dump(-1, ' ', false, sdk::Record::error_handler_t::replace));
    }
  };
  config.onInitCompleted = [](int code) {
    engine::Log::Info("SolarEngine initialisation completed with code " + std::to_string(code));
  };
  sdk::solarengine::RemoteConfig remote;
  remote.enabled = true;
  remote.mergeType = 0;
  auto& solarEngine = sdk::solarengine::SolarEngine::Of(world());
  solarEngine.PreInitialise(appKey_);
  // The configurations are moved from here and must not be read afterwards.
  solarEngine.Initialise(appKey_, std::move(config), std::move(remote));
}

void SolarEngineManager::Report(const ImpressionRecord& record, double revenue) {
  // Rejects NaN, infinities and negative amounts; zero passes and is reported.
  if (!std::isfinite(revenue) || revenue < 0) {
    engine::Log::Warning("SolarEngine: impression of " + record.ad_platform +
                         " not reported: the revenue is not an amount (" + std::to_string(revenue) +
                         ")");
    return;
  }
  // Looked up on each report and without a world, because the callers are static and may run on
  // any thread.
  auto reporter = sdk::solarengine::SolarEngine::Reporter();
  if (!reporter) {
    engine::Log::Warning("SolarEngine: impression of " + record.ad_platform +
                         " not reported: there is no attribution SDK");
    return;
  }
  // Works on a copy, as the caller's record is const. The custom property carries the plain
  // revenue, not the eCPM: 0.0025 beside an `ad_ecpm` of 2.5.
  ImpressionRecord r = record;
  r.customProperties = {{"custom_ad_impression", revenue}};
  reporter->ReportAppImpression(r);
}

void SolarEngineManager::TrackAdmob(const sdk::admob::AdValue& adValue,
                                    const sdk::admob::AdmobAd& ad) {
  const sdk::admob::ResponseInfo* info = ad.GetResponseInfo();
  if (!info) return;
  const auto& loaded = info->GetLoadedAdapterResponseInfo();
  const double revenue = static_cast<double>(adValue.Value) / kMicros;
  // Without a loaded adapter the impression still goes out, with an empty platform name.
  ImpressionRecord r =
      Impression(loaded ? loaded->AdSourceName : std::string(), "admob", ad.GetAdUnitID(), revenue);
  // Replaces the value Impression derived from the already divided revenue. One division of the
  // micros avoids a second rounding: 2,500 / 1000 = 2.5.
  r.ad_ecpm = static_cast<double>(adValue.Value) / 1000.0;
  Report(r, revenue);
}

// The five AdMob entry points do the same work; the ad format is not passed on, and `ad_type`
// stays 0 for each.
void SolarEngineManager::trackAdmobAdInterstitialImpression(
    const sdk::admob::AdValue& adValue, const sdk::admob::AdmobAd& interstitialAd) {
  TrackAdmob(adValue, interstitialAd);
}

void SolarEngineManager::trackAdmobAdRewardedImpression(const sdk::admob::AdValue& adValue,
                                                        const sdk::admob::AdmobAd& rewardedAd) {
  TrackAdmob(adValue, rewardedAd);
}

void SolarEngineManager::trackAdmobAdRewardedInterImpression(
    const sdk::admob::AdValue& adValue, const sdk::admob::AdmobAd& rewardedAdInter) {
  TrackAdmob(adValue, rewardedAdInter);
}

void SolarEngineManager::trackAdmobAdAppOpenImpression(const sdk::admob::AdValue& adValue,
                                                       const sdk::admob::AdmobAd& appOpenAd) {
  TrackAdmob(adValue, appOpenAd);
}

void SolarEngineManager::trackAdmobAdBannerImpression(const sdk::admob::AdValue& adValue,
                                                      const sdk::admob::AdmobAd& bannerView) {
  TrackAdmob(adValue, bannerView);
}

void SolarEngineManager::trackIronsourceImpression(
    const sdk::ironsource::ImpressionData& impressionData) {
  // A missing revenue counts as 0, which Report accepts, so the impression is still sent.
  const double revenue = impressionData.revenue.value_or(0.0);
  Report(Impression(impressionData.adNetwork, "ironSource", impressionData.instanceId, revenue),
         revenue);
}

void SolarEngineManager::trackMaxImpression(const sdk::applovin::AdInfo& ad) {
  Report(Impression(ad.NetworkName, "Max", ad.NetworkPlacement, ad.Revenue), ad.Revenue);
}

void SolarEngineManager::trackAdImpression(const std::string& adPlatform, double revenue) {
  ImpressionRecord r = Impression(adPlatform, "", "", revenue);
  // Must follow Impression, which marks its records as rendered.
  r.is_rendered = false;
  Report(r, revenue);
}

ORCHARD_REFLECT(SolarEngineManager) {
  r.Method("InitSDK", &SolarEngineManager::InitSDK);
}
