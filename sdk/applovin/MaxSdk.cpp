/*
 * Plays the MAX SDK on top of the shared ad screen and banner strips: settings give the delays,
 * rates and error texts, and seeded dice decide fills and display failures. Full-screen ads go
 * from Load through a ready flag to Show, which hands them to AdScreen and turns its handlers into
 * MAX events. Banners have their own views, which get a strip once a load is filled. Results come
 * through Later or AdScreen, so the app hears them after its call has returned. Loads are refused
 * until initialisation completes.
 */
#include "sdk/applovin/MaxSdk.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdInventory.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/core/Secret.h"

namespace sdk::applovin {

using sdk::ads::AdFormat;

namespace {

const char* MaxFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "BANNER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::AppOpen:
      return "APPOPEN";
    // Formats not named above also read as "INTER", so a new format needs its own case.
    default:
      return "INTER";
  }
}

bool IsFullScreenFormat(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
         format == AdFormat::AppOpen;
}

}  // namespace

// Members initialise in the order the class declares them, so settings_ must come before dice_,
// which takes its seed from it, and services_ before journal_ and settings_.
MaxSdk::MaxSdk(engine::World& world)
    : world_(world),
      services_(Services::Of(world)),
      journal_(services_.SharedJournal("applovin")),
      settings_(services_.config().Read("appLovin", &ReadMaxSettings)),
      dice_(settings_.ads.seed),
      self_(std::make_shared<MaxSdk*>(this)) {
  inventory_ = sdk::ads::AdInventory::Of(world).Register(kNetwork, [this] { return Inventory(); });
}

// Clears the shared pointer, so a callback that has locked self_ sees null rather than a destroyed
// SDK.
MaxSdk::~MaxSdk() {
  *self_ = nullptr;
}

// Work queued here gets the SDK as an argument instead of capturing `this`, and is skipped if the
// SDK is gone by then.
void MaxSdk::Later(double seconds, std::function<void(MaxSdk&)> task) {
  std::weak_ptr<MaxSdk*> weak = self_;
  services_.After(seconds, [weak, task = std::move(task)] {
    if (auto self = weak.lock(); self && *self) task(**self);
  });
}

void MaxSdk::Record(sdk::Record entry) {
  journal_->Record(std::move(entry));
}

void MaxSdk::InitializeSdk() {
  Record({{"op", "initializeSdk"}, {"sdkKey", Masked(settings_.sdkKey)}});
  // Further calls are journaled but start nothing. initializing_ also stays set after an empty key
  // or with initCompletes off, so initialized_ remains false and loads keep failing with
  // SdkNotInitialized.
  if (initializing_ || initialized_) return;
  initializing_ = true;
  if (settings_.sdkKey.empty()) {
    engine::Log::Warning(
        "MAX stand-in: no SDK key in the appLovin settings; the SDK never "
        "initialises");
    return;
  }
  if (!settings_.initCompletes) return;
  Later(settings_.initSeconds, [](MaxSdk& sdk) {
    // Set before the event, so a handler can start loading ads right away.
    sdk.initialized_ = true;
    sdk.Record({{"op", "initialized"}});
    sdk.OnSdkInitializedEvent.Raise();
  });
}

void MaxSdk::ShowMediationDebugger() {
  Record({{"op", "showMediationDebugger"}, {"initialized", initialized_}});
  engine::Log::Info("MAX stand-in: mediation debugger: " + std::to_string(units_.size()) +
                    " ad units known, " + std::to_string(banners_.size()) + " banners");
}

// Any format other than rewarded or app-open falls through to the interstitial events. Load and
// Show turn banners away before they get here, as banners raise theirs on Banner.
FullScreenAdEvents& MaxSdk::Events(AdFormat format) {
  if (format == AdFormat::Rewarded) return rewarded_;
  if (format == AdFormat::AppOpen) return appOpen_;
  return interstitial_;
}

AdInfo MaxSdk::Info(AdFormat format, const std::string& adUnitId) const {
  const sdk::ads::AdBehaviour& b = settings_.ads.Of(format);
  AdInfo info;
  info.AdUnitIdentifier = adUnitId;
  info.AdFormat = MaxFormatName(format);
  // Without a configured ad source the ad counts as served by the MAX network itself.
  info.NetworkName = b.adSource.empty() ? kNetwork : b.adSource;
  info.NetworkPlacement = std::string("stand-in-") + std::string(sdk::ads::NameOf(format));
  info.Placement = "";
  info.Revenue = b.RevenueUsd();
  info.RevenuePrecision = "exact";
  return info;
}

void MaxSdk::Load(AdFormat format, const std::string& adUnitId) {
  Record({{"op", "load"}, {"format", sdk::ads::NameOf(format)}, {"unit", Masked(adUnitId)}});
  if (!IsFullScreenFormat(format)) return;
  Unit& unit = units_[{format, adUnitId}];
  // The repeated call raises no event of its own; a pending load still reports once.
  if (unit.loading || unit.ready) return;  // the SDK keeps one ad (or one load) per unit
  std::optional<ErrorInfo> refused;
  if (!initialized_) {
    refused = ErrorInfo{ErrorCode::SdkNotInitialized, "The SDK is not initialised."};
  }
  // Comes second and so wins: an empty id before initialisation reports Unspecified, not
  // SdkNotInitialized.
  if (adUnitId.empty()) refused = ErrorInfo{ErrorCode::Unspecified, "The ad unit id is empty."};
  if (refused) {
    // `loading` is still false here, so the app may load the unit again without waiting for this
    // event.
    Later(0, [format, adUnitId, error = *refused](MaxSdk& sdk) {
      sdk.Events(format).OnAdLoadFailedEvent.Raise(adUnitId, error);
    });
    return;
  }
  unit.loading = true;
  Later(settings_.ads.Of(format).loadSeconds, [format, adUnitId](MaxSdk& sdk) {
    Unit& unit = sdk.units_[{format, adUnitId}];
    // Cleared before any event, so a failure handler that calls Load again is not ignored as a
    // duplicate.
    unit.loading = false;
    const sdk::ads::AdBehaviour& b = sdk.settings_.ads.Of(format);
    const bool filled = sdk.dice_.Roll(b.fillRate);
    sdk.Record({{"op", "loaded"},
                {"format", sdk::ads::NameOf(format)},
                {"unit", Masked(adUnitId)},
                {"filled", filled}});
    if (!filled) {
      sdk.Events(format).OnAdLoadFailedEvent.Raise(adUnitId,
                                                   ErrorInfo{ErrorCode::NoFill, b.noFillError});
      return;
    }
    // Set before the event, so a handler can show the ad from inside it.
    unit.ready = true;
    sdk.Events(format).OnAdLoadedEvent.Raise(adUnitId, sdk.Info(format, adUnitId));
  });
}

// Looks up with find, so asking about an unknown unit does not add one.
bool MaxSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
  auto it = units_.find({format, adUnitId});
  return it != units_.end() && it->second.ready;
}

void MaxSdk::Show(AdFormat format, const std::string& adUnitId) {
  const bool ready = IsReady(format, adUnitId);
  Record({{"op", "show"},
          {"format", sdk::ads::NameOf(format)},
          {"unit", Masked(adUnitId)},
          {"ready", ready}});
  if (!IsFullScreenFormat(format)) return;
  if (!ready) {
    Later(0, [format, adUnitId](MaxSdk& sdk) {
      sdk.Events(format).OnAdDisplayFailedEvent.Raise(
          adUnitId, ErrorInfo{ErrorCode::FullscreenAdNotReady, "No ad is ready for this unit."},
          sdk.Info(format, adUnitId));
    });
    return;
  }
  // Cleared before AdScreen decides, so an ad that then fails to display is spent too and the unit
  // needs a new Load.
  units_[{format, adUnitId}].ready = false;  // an ad is shown once
  ShowOnScreen(format, adUnitId);
}

void MaxSdk::ShowOnScreen(AdFormat format, const std::string& adUnitId) {
  const sdk::ads::AdBehaviour& b = settings_.ads.Of(format);
  sdk::ads::FullScreenAd ad;
  ad.network = kNetwork;
  ad.format = format;
  ad.unitId = adUnitId;
  ad.countdownSeconds = b.countdownSeconds;
  ad.autoClose = b.autoClose;
  ad.revenueUsd = b.RevenueUsd();
  ad.rewardType = b.rewardType;
  ad.rewardAmount = b.rewardAmount;
  // Taken once, so that the events of this showing carry the same info.
  const AdInfo info = Info(format, adUnitId);
  std::weak_ptr<MaxSdk*> weak = self_;
  // Wraps a handler so that it does nothing once the SDK is gone. AdScreen owns the handlers and
  // can outlive this object.
  auto with = [weak](auto fn) {
    return [weak, fn](auto&&... args) {
      if (auto self = weak.lock(); self && *self) fn(**self, args...);
    };
  };
  sdk::ads::FullScreenEvents events;
  events.opened = with([format, adUnitId, info](MaxSdk& sdk) {
    sdk.Events(format).OnAdDisplayedEvent.Raise(adUnitId, info);
  });
  events.paid = with([format, adUnitId, info](MaxSdk& sdk, double usd) {
    // Works on a copy whose revenue is the amount the screen reports with the payment.
    AdInfo paid = info;
    paid.Revenue = usd;
    sdk.Events(format).OnAdRevenuePaidEvent.Raise(adUnitId, paid);
  });
  events.rewardEarned =
      with([format, adUnitId, info](MaxSdk& sdk, const std::string& type, int amount) {
        // The setting decides how often one view reports its reward: 2 raises the event twice for
        // the same ad, 0 not at all.
        for (int i = 0; i < sdk.settings_.rewardEvents; ++i) {
          sdk.Events(format).OnAdReceivedRewardEvent.Raise(adUnitId, Reward{type, amount}, info);
        }
      });
  events.closed = with([format, adUnitId, info](MaxSdk& sdk) {
    sdk.Events(format).OnAdHiddenEvent.Raise(adUnitId, info);
  });
  events.failedToShow = with([format, adUnitId, info](MaxSdk& sdk, const std::string& error) {
    // rfind from position 0 is a starts-with test, matching the message AdScreen::Show builds when
    // it is occupied.
    const bool busy = error.rfind("another ad", 0) == 0;
    sdk.Events(format).OnAdDisplayFailedEvent.Raise(
        adUnitId,
        ErrorInfo{busy ? ErrorCode::FullscreenAdAlreadyShowing : ErrorCode::Unspecified, error},
        info);
  });
  std::optional<std::string> failure;
  // A failure rolled here takes precedence in AdScreen over an occupied screen, so the app then
  // gets showFailError as the reason.
  if (dice_.Roll(b.showFailRate)) failure = b.showFailError;
  sdk::ads::AdScreen::Of(world_).Show(std::move(ad), std::move(events), failure);
}

// ---- banners ----

void MaxSdk::CreateBanner(const std::string& adUnitId, sdk::ads::BannerPosition position) {
  Record({{"op", "createBanner"},
          {"unit", Masked(adUnitId)},
          {"position", sdk::ads::NameOf(position)}});
  // Creating the same unit again reuses its view: an existing strip moves to the new position and
  // keeps its id, and a new load starts.
  BannerView& view = banners_[adUnitId];
  view.position = position;
  if (view.strip != 0) sdk::ads::BannerStrips::Of(world_).Move(view.strip, position);
  LoadBanner(adUnitId);
}

void MaxSdk::LoadBanner(const std::string& adUnitId) {
  // The counter is shared by all banners and marks the newest load of each. If a banner is created
  // as load 1, destroyed and created again as load 2, the first timer finds 2 and gives up.
  const int number = ++bannerLoads_;
  banners_[adUnitId].loadNumber = number;
  if (!initialized_ || adUnitId.empty()) {
    const ErrorInfo error =
        adUnitId.empty() ? ErrorInfo{ErrorCode::Unspecified, "The ad unit id is empty."}
                         : ErrorInfo{ErrorCode::SdkNotInitialized, "The SDK is not initialised."};
    Later(0, [adUnitId, error](MaxSdk& sdk) {
      sdk.Banner.OnAdLoadFailedEvent.Raise(adUnitId, error);
    });
    return;
  }
  Later(settings_.ads.Of(AdFormat::Banner).loadSeconds, [adUnitId, number](MaxSdk& sdk) {
    auto it = sdk.banners_.find(adUnitId);
    // Also ends a load that a newer one for the same banner has overtaken, so the older one raises
    // no event.
    if (it == sdk.banners_.end() || it->second.loadNumber != number) return;  // destroyed
    BannerView& view = it->second;
    const sdk::ads::AdBehaviour& b = sdk.settings_.ads.Of(AdFormat::Banner);
    const bool filled = sdk.dice_.Roll(b.fillRate);
    sdk.Record({{"op", "bannerLoaded"}, {"unit", Masked(adUnitId)}, {"filled", filled}});
    // An unfilled reload leaves an earlier strip and the `loaded` flag as they were.
    if (!filled) {
      sdk.Banner.OnAdLoadFailedEvent.Raise(adUnitId, ErrorInfo{ErrorCode::NoFill, b.noFillError});
      return;
    }
    view.loaded = true;
    auto& strips = sdk::ads::BannerStrips::Of(sdk.world_);
    // The first fill makes the strip; later fills keep using it.
    if (view.strip == 0) {
      view.strip = strips.Add(kNetwork, adUnitId, {320, 50}, view.position, view.colour);
    }
    // Add makes strips visible, so the state the app asked for is applied afterwards. A banner not
    // yet shown is added and then hidden.
    strips.SetVisible(view.strip, view.wantShown);
    const AdInfo info = sdk.Info(AdFormat::Banner, adUnitId);
    // `view` must not be used from here on: a handler may destroy the banner and leave the
    // reference dangling.
    sdk.Banner.OnAdLoadedEvent.Raise(adUnitId, info);
    sdk.Banner.OnAdRevenuePaidEvent.Raise(adUnitId, info);
  });
}

void MaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 colour) {
  Record({{"op", "setBannerBackgroundColor"},
          {"unit", Masked(adUnitId)},
          {"colour", {colour.r, colour.g, colour.b, colour.a}}});
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;
  // Kept even when there is no strip yet, so that a later load creates it in this colour.
  it->second.colour = colour;
  if (it->second.strip != 0) {
    auto& strips = sdk::ads::BannerStrips::Of(world_);
    const sdk::ads::BannerStrip* strip = strips.Find(it->second.strip);
    if (strip) {
      // The strip keeps its colour from creation; a new colour makes a new strip.
      const bool visible = strip->visible;
      // Removing the strip invalidates `strip`, which is why its visibility is read first. The
      // replacement has a new id, so the view must store it.
      strips.Remove(it->second.strip);
      it->second.strip = strips.Add(kNetwork, adUnitId, {320, 50}, it->second.position, colour);
      strips.SetVisible(it->second.strip, visible);
    }
  }
}

void MaxSdk::ShowBanner(const std::string& adUnitId) {
  Record({{"op", "showBanner"}, {"unit", Masked(adUnitId)}});
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) {
    engine::Log::Warning("MAX stand-in: show of a banner that was never created (" +
                         Masked(adUnitId) + ")");
    return;
  }
  // Remembers the wish when the load is still running; the strip then appears as soon as it is
  // filled.
  it->second.wantShown = true;
  if (it->second.strip != 0) sdk::ads::BannerStrips::Of(world_).SetVisible(it->second.strip, true);
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
  Record({{"op", "hideBanner"}, {"unit", Masked(adUnitId)}});
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;
  // Hiding before the load finishes works the same way: the strip is created hidden. The banner
  // stays loaded.
  it->second.wantShown = false;
  if (it->second.strip != 0) sdk::ads::BannerStrips::Of(world_).SetVisible(it->second.strip, false);
}

void MaxSdk::DestroyBanner(const std::string& adUnitId) {
  Record({{"op", "destroyBanner"}, {"unit", Masked(adUnitId)}});
  auto it = banners_.find(adUnitId);
  if (it == banners_.end()) return;
  if (it->second.strip != 0) sdk::ads::BannerStrips::Of(world_).Remove(it->second.strip);
  // With the view gone, a load still under way finds nothing and ends silently.
  banners_.erase(it);
}

// Reports what is loaded now: masked ids of the ready units listed under their format, and a plain
// count for banners. Two ready interstitials and one loaded banner give a list of two and
// "banner": 1.
sdk::Record MaxSdk::Inventory() const {
  sdk::Record report = sdk::Record::object();
  for (const auto& [key, unit] : units_) {
    if (!unit.ready) continue;
    auto& list = report[std::string(sdk::ads::NameOf(key.first))];
    list.push_back(Masked(key.second));
  }
  int banners = 0;
  for (const auto& [id, view] : banners_) {
    // Counts hidden banners as well, since `loaded` does not depend on visibility.
    banners += view.loaded ? 1 : 0;
  }
  if (banners > 0) report["banner"] = banners;
  return report;
}

}  // namespace sdk::applovin
