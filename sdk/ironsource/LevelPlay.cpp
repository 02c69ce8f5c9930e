/*
 * Simulates loading and showing ads with timers and dice rolls, keeping a ready flag for each
 * full-screen format and a strip number for the banner. Answers that come later go through
 * Later(), whose tasks are dropped once the object is destroyed. A filled load sets the flag, and
 * a show uses it up and enters Play(), which turns the ad screen's callbacks into this SDK's
 * events. Rewarded videos load again by themselves after a close, a failed show or no fill,
 * whereas interstitials wait for a call. Loads the game asks for fail until Init() has completed.
 */
#include "sdk/ironsource/LevelPlay.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "sdk/ads/AdInventory.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/core/Secret.h"

namespace sdk::ironsource {

using sdk::ads::AdFormat;

namespace {

const char* AdUnitName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "rewarded_video";
    case AdFormat::Banner:
      return "banner";
    default:
      return "interstitial";
  }
}

}  // namespace

LevelPlay::LevelPlay(engine::World& world)
    : world_(world),
      services_(Services::Of(world)),
      journal_(services_.SharedJournal("ironsource")),
      settings_(services_.config().Read("ironSource", &ReadLevelPlaySettings)),
      dice_(settings_.ads.seed),
      self_(std::make_shared<LevelPlay*>(this)) {
  inventory_ = sdk::ads::AdInventory::Of(world).Register(kNetwork, [this] { return Inventory(); });
}

// Clears the pointer inside the shared cell, so a callback that still manages to lock the cell
// finds null instead of a destroyed object.
LevelPlay::~LevelPlay() {
  *self_ = nullptr;
}

// Runs the task after the delay and passes the live object in. The closure holds the cell weakly,
// so a task due after destruction does nothing. For that reason tasks use their LevelPlay&
// argument and must not capture this.
void LevelPlay::Later(double seconds, std::function<void(LevelPlay&)> task) {
  std::weak_ptr<LevelPlay*> weak = self_;
  services_.After(seconds, [weak, task = std::move(task)] {
    if (auto self = weak.lock(); self && *self) task(**self);
  });
}

AdInfo LevelPlay::Info(AdFormat format) const {
  const sdk::ads::AdBehaviour& b = settings_.ads.Of(format);
  AdInfo info;
  info.adUnit = AdUnitName(format);
  // Without a configured adSource the ad counts as served by kNetwork itself.
  info.adNetwork = b.adSource.empty() ? kNetwork : b.adSource;
  info.instanceName = "Bidding";
  info.instanceId = "0";
  info.auctionId = "stand-in-auction-" + std::to_string(impressions_ + 1);
  return info;
}

// Each call is recorded, but only the first takes effect. initStarted_ is set before the key is
// checked, so a first call with an empty key uses up the one attempt, and a later call with a good
// key changes nothing.
void LevelPlay::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
  sdk::Record units = sdk::Record::array();
  for (AdUnit u : adUnits) {
    units.push_back(u == AdUnit::RewardedVideo  ? "REWARDED_VIDEO"
                    : u == AdUnit::Interstitial ? "INTERSTITIAL"
                                                : "BANNER");
  }
  Record({{"op", "init"}, {"appKey", Masked(appKey)}, {"adUnits", units}});
  if (initStarted_) return;
  initStarted_ = true;
  if (appKey.empty()) {
    engine::Log::Warning("LevelPlay stand-in: initialised without an app key; it never completes");
    return;
  }
  // Kept for the completion task, which starts the rewarded loading cycle only if that unit was
  // asked for.
  rewardedUnit_ = std::find(adUnits.begin(), adUnits.end(), AdUnit::RewardedVideo) != adUnits.end();
  if (!settings_.initCompletes) return;
  Later(settings_.initSeconds, [](LevelPlay& sdk) {
    // Set before the event is raised, so that a listener which loads an ad in response passes the
    // initialisation check.
    sdk.initialized_ = true;
    sdk.Record({{"op", "initCompleted"}});
    sdk.OnSdkInitializationCompletedEvent.Raise();
    if (sdk.rewardedUnit_) sdk.LoadRewarded(0);
  });
}

void LevelPlay::ShouldTrackNetworkState(bool track) {
  Record({{"op", "shouldTrackNetworkState"}, {"track", track}});
}

// ---- interstitials ----

void LevelPlay::LoadInterstitial() {
  Record({{"op", "loadInterstitial"}, {"ready", interstitialReady_}});
  // Calls made during a running load are absorbed, and its single outcome answers them. An ad that
  // is already ready does not stop a new load, and if that load finds no fill the ready ad stays.
  if (interstitialLoading_) return;
  if (!initialized_) {
    Later(0, [](LevelPlay& sdk) {
      sdk.Interstitial.OnAdLoadFailedEvent.Raise(
          {kErrorNotInitialized, "Interstitial - load before the SDK is initialised"});
    });
    return;
  }
  interstitialLoading_ = true;
  Later(settings_.ads.Of(AdFormat::Interstitial).loadSeconds, [](LevelPlay& sdk) {
    // Cleared before any event is raised, so a listener can start the next load from its handler.
    sdk.interstitialLoading_ = false;
    const sdk::ads::AdBehaviour& b = sdk.settings_.ads.Of(AdFormat::Interstitial);
    const bool filled = sdk.dice_.Roll(b.fillRate);
    sdk.Record({{"op", "interstitialLoaded"}, {"filled", filled}});
    if (!filled) {
      sdk.Interstitial.OnAdLoadFailedEvent.Raise({kErrorNoFill, b.noFillError});
      return;
    }
    sdk.interstitialReady_ = true;
    sdk.Interstitial.OnAdReadyEvent.Raise(sdk.Info(AdFormat::Interstitial));
  });
}

void LevelPlay::ShowInterstitial() {
  Record({{"op", "showInterstitial"}, {"ready", interstitialReady_}});
  if (!interstitialReady_) {
    Later(0, [](LevelPlay& sdk) {
      sdk.Interstitial.OnAdShowFailedEvent.Raise({kErrorNotReady, "No interstitial is ready."},
                                                 sdk.Info(AdFormat::Interstitial));
    });
    return;
  }
  // Used up before the ad plays: a second show without a new load fails as not ready, and a show
  // that fails on the screen costs the ad too.
  interstitialReady_ = false;
  Play(AdFormat::Interstitial);
}

// ---- rewarded videos ----

void LevelPlay::LoadRewarded(double afterSeconds) {
  // One load at a time, and none while a video is waiting. This lets several places ask for a
  // reload without starting two cycles.
  if (rewardedLoading_ || rewardedAvailable_) return;
  rewardedLoading_ = true;
  // The retry wait comes on top of the load time. With a wait of 10 seconds and a loadSeconds of
  // 2, the next result arrives 12 seconds after a load without fill.
  Later(afterSeconds + settings_.ads.Of(AdFormat::Rewarded).loadSeconds, [](LevelPlay& sdk) {
    // This has to be cleared before LoadRewarded() is called again below, or its guard would
    // return at once and the retries would end.
    sdk.rewardedLoading_ = false;
    const bool filled = sdk.dice_.Roll(sdk.settings_.ads.Of(AdFormat::Rewarded).fillRate);
    sdk.Record({{"op", "rewardedLoaded"}, {"filled", filled}});
    if (!filled) {
      sdk.RewardedVideo.OnAdUnavailableEvent.Raise();
      sdk.LoadRewarded(sdk.settings_.rewardedRetrySeconds);
      return;
    }
    sdk.rewardedAvailable_ = true;
    sdk.RewardedVideo.OnAdAvailableEvent.Raise(sdk.Info(AdFormat::Rewarded));
  });
}

void LevelPlay::ShowRewardedVideo() {
  Record({{"op", "showRewardedVideo"}, {"available", rewardedAvailable_}});
  if (!rewardedAvailable_) {
    Later(0, [](LevelPlay& sdk) {
      sdk.RewardedVideo.OnAdShowFailedEvent.Raise(
          {kErrorNotReady, "No rewarded video is available."}, sdk.Info(AdFormat::Rewarded));
    });
    return;
  }
  rewardedAvailable_ = false;
  // Listeners hear that the video is gone before the screen is asked to show it. The next load
  // starts only when this ad closes or fails to show.
  RewardedVideo.OnAdUnavailableEvent.Raise();
  Play(AdFormat::Rewarded);
}

// ---- both full-screen formats ----

void LevelPlay::Play(AdFormat format) {
  const sdk::ads::AdBehaviour& b = settings_.ads.Of(format);
  sdk::ads::FullScreenAd ad;
  ad.network = kNetwork;
  ad.format = format;
  ad.unitId = AdUnitName(format);
  ad.countdownSeconds = b.countdownSeconds;
  ad.autoClose = b.autoClose;
  ad.revenueUsd = b.RevenueUsd();
  ad.rewardType = b.rewardType;
  ad.rewardAmount = b.rewardAmount;
  // Taken once per show, so the opened, reward and closed events carry the same AdInfo even though
  // Paid() changes impressions_ in between.
  const AdInfo info = Info(format);
  const bool rewarded = format == AdFormat::Rewarded;
  std::weak_ptr<LevelPlay*> weak = self_;
  // Wraps a handler so that it runs only while this object lives, since the callbacks are moved to
  // the ad screen. Further arguments, such as the paid amount, follow the LevelPlay&.
  auto with = [weak](auto fn) {
    return [weak, fn](auto&&... args) {
      if (auto self = weak.lock(); self && *self) fn(**self, args...);
    };
  };
  sdk::ads::FullScreenEvents events;
  events.opened = with([info, rewarded](LevelPlay& sdk) {
    if (rewarded) {
      sdk.RewardedVideo.OnAdOpenedEvent.Raise(info);
    } else {
      sdk.Interstitial.OnAdOpenedEvent.Raise(info);
      sdk.Interstitial.OnAdShowSucceededEvent.Raise(info);
    }
  });
  events.paid = with([format](LevelPlay& sdk, double usd) { sdk.Paid(format, usd); });
  events.rewardEarned = with([info](LevelPlay& sdk, const std::string& type, int amount) {
    Placement placement;
    placement.rewardName = type;
    placement.rewardAmount = amount;
    // One earned reward is announced rewardEvents times with the same placement: 0 keeps it
    // silent, 3 raises it three times.
    for (int i = 0; i < sdk.settings_.rewardEvents; ++i) {
      sdk.RewardedVideo.OnAdRewardedEvent.Raise(placement, info);
    }
  });
  events.closed = with([info, rewarded](LevelPlay& sdk) {
    if (rewarded) {
      sdk.RewardedVideo.OnAdClosedEvent.Raise(info);
      sdk.LoadRewarded(0);
    } else {
      sdk.Interstitial.OnAdClosedEvent.Raise(info);
    }
  });
  events.failedToShow = with([info, rewarded](LevelPlay& sdk, const std::string& error) {
    const IronSourceError e{kErrorShowFailed, error};
    if (rewarded) {
      sdk.RewardedVideo.OnAdShowFailedEvent.Raise(e, info);
      sdk.LoadRewarded(0);
    } else {
      sdk.Interstitial.OnAdShowFailedEvent.Raise(e, info);
    }
  });
  std::optional<std::string> failure;
  // The roll settles a failed show before the screen is asked. The error text travels with the
  // request, and failure stays unset when the show may go ahead.
  if (dice_.Roll(b.showFailRate)) failure = b.showFailError;
  sdk::ads::AdScreen::Of(world_).Show(std::move(ad), std::move(events), failure);
}

void LevelPlay::Paid(AdFormat format, double usd) {
  ++impressions_;
  const AdInfo info = Info(format);
  ImpressionData data;
  data.auctionId = info.auctionId;
  data.adUnit = info.adUnit;
  data.adNetwork = info.adNetwork;
  data.instanceName = info.instanceName;
  data.instanceId = info.instanceId;
  data.placement = format == AdFormat::Rewarded ? "DefaultRewardedVideo" : "DefaultInterstitial";
  data.country = "US";
  data.revenue = usd;
  data.precision = "BID";
  Record({{"op", "impression"}, {"adUnit", data.adUnit}, {"revenueUsd", usd}});
  OnImpressionDataReady.Raise(data);
}

// ---- banner ----

float LevelPlay::MaximalAdaptiveHeight(float width) const {
  // Adaptive banners are about a sixth as high as wide, between 50 and 90 dp.
  return std::clamp(width / 6.0f, 50.0f, 90.0f);
}

void LevelPlay::LoadBanner(const BannerSize& size, sdk::ads::BannerPosition position) {
  Record({{"op", "loadBanner"},
          {"size", {size.width, size.height}},
          {"adaptive", size.adaptive},
          {"container", {size.containerWidth, size.containerHeight}},
          {"position", sdk::ads::NameOf(position)}});
  bannerPosition_ = position;
  // Each load takes a new number and its task remembers it. If load 1 is still waiting when load 2
  // starts, bannerLoads_ is 2, so the first task returns without a roll or an event.
  const int number = ++bannerLoads_;
  if (!initialized_) {
    Later(0, [](LevelPlay& sdk) {
      sdk.Banner.OnAdLoadFailedEvent.Raise(
          {kErrorNotInitialized, "Banner - load before the SDK is initialised"});
    });
    return;
  }
  // An adaptive banner takes its container's size, and the fixed width and height are then
  // ignored.
  const glm::vec2 dp = size.adaptive ? glm::vec2(size.containerWidth, size.containerHeight)
                                     : glm::vec2(size.width, size.height);
  Later(settings_.ads.Of(AdFormat::Banner).loadSeconds, [number, dp](LevelPlay& sdk) {
    if (number != sdk.bannerLoads_) return;  // a later load or a destroy took over
    const sdk::ads::AdBehaviour& b = sdk.settings_.ads.Of(AdFormat::Banner);
    const bool filled = sdk.dice_.Roll(b.fillRate);
    sdk.Record({{"op", "bannerLoaded"}, {"filled", filled}});
    // No fill leaves the strip of an earlier load in place.
    if (!filled) {
      sdk.Banner.OnAdLoadFailedEvent.Raise({kErrorNoFill, b.noFillError});
      return;
    }
    auto& strips = sdk::ads::BannerStrips::Of(sdk.world_);
    // The old strip is removed only now that its replacement has filled. A strip number of 0 means
    // there is none.
    if (sdk.bannerStrip_ != 0) strips.Remove(sdk.bannerStrip_);
    sdk.bannerStrip_ = strips.Add(kNetwork, "banner", dp, sdk.bannerPosition_,
                                  glm::vec4(0.95f, 0.45f, 0.1f, 1.0f));
    sdk.Banner.OnAdLoadedEvent.Raise(sdk.Info(AdFormat::Banner));
    // A banner is paid as soon as it loads, without waiting for DisplayBanner(). Full-screen ads
    // are paid through the screen's callback instead.
    sdk.Paid(AdFormat::Banner, b.RevenueUsd());
  });
}

// Without a strip the call is only recorded, and it is not remembered for a banner that loads
// later.
void LevelPlay::DisplayBanner() {
  Record({{"op", "displayBanner"}});
  if (bannerStrip_ != 0) sdk::ads::BannerStrips::Of(world_).SetVisible(bannerStrip_, true);
}

void LevelPlay::HideBanner() {
  Record({{"op", "hideBanner"}});
  if (bannerStrip_ != 0) sdk::ads::BannerStrips::Of(world_).SetVisible(bannerStrip_, false);
}

void LevelPlay::DestroyBanner() {
  Record({{"op", "destroyBanner"}});
  // Makes a load still in flight drop its result, so no banner turns up after the destroy.
  ++bannerLoads_;
  if (bannerStrip_ != 0) sdk::ads::BannerStrips::Of(world_).Remove(bannerStrip_);
  bannerStrip_ = 0;
}

// ---- the app and diagnostics ----

void LevelPlay::OnApplicationPause(bool paused) {
  Record({{"op", "onApplicationPause"}, {"paused", paused}});
}

void LevelPlay::LaunchTestSuite() {
  Record({{"op", "launchTestSuite"}, {"initialized", initialized_}});
  engine::Log::Info(std::string("LevelPlay stand-in: integration test suite: SDK ") +
                    (initialized_ ? "initialised" : "not initialised") + ", interstitial " +
                    (interstitialReady_ ? "ready" : "not ready") + ", rewarded video " +
                    (rewardedAvailable_ ? "available" : "not available"));
}

// A format with nothing to show is left out rather than reported as 0. The count is 1 at most,
// because one ad per format is held.
sdk::Record LevelPlay::Inventory() const {
  sdk::Record report = sdk::Record::object();
  if (interstitialReady_) report["interstitial"] = 1;
  if (rewardedAvailable_) report["rewarded"] = 1;
  if (bannerStrip_ != 0) report["banner"] = 1;
  return report;
}

}  // namespace sdk::ironsource
