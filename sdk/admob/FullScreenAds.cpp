/*
 * Runs the shared life of a full-screen ad, from timed load to a single show to Destroy,
 * journalling each step. LoadFormat answers later through the services' timer: it rolls for fill,
 * then has `make` build the ad or reports an error. ShowWith hands the shared ad screen a copy of
 * the ad's settings plus callbacks that raise the ad's own events. Ads hold the core weakly and
 * callbacks hold the ad weakly, so neither keeps the other alive. Loads and shows draw from the
 * same dice, so their order affects the outcomes for a given seed.
 */
#include "sdk/admob/FullScreenAds.h"

#include <cmath>

#include "sdk/ads/AdScreen.h"
#include "sdk/core/Secret.h"

namespace sdk::admob {
namespace {

constexpr int kNoFillCode = 3;
constexpr int kShowFailCode = 1;

Record Extras(const AdRequest& request) {
  Record extras = Record::object();
  for (const auto& [k, v] : request.Extras) {
    extras[k] = v;
  }
  return extras;
}

}  // namespace

FullScreenAdBase::FullScreenAdBase(std::weak_ptr<MobileAdsCore> core, sdk::ads::AdFormat format,
                                   std::string unitId, ResponseInfo response)
    : core_(std::move(core)),
      format_(format),
      unitId_(std::move(unitId)),
      response_(std::move(response)) {}

void FullScreenAdBase::LoadFormat(engine::World& world, sdk::ads::AdFormat format,
                                  const std::string& unitId, const AdRequest& request, Make make,
                                  Loaded done) {
  std::shared_ptr<MobileAdsCore> core = MobileAds::Of(world).core();
  const sdk::ads::AdBehaviour& b = core->Behaviour(format);
  core->journal->Record({{"op", "load"},
                         {"format", sdk::ads::NameOf(format)},
                         {"unit", Masked(unitId)},
                         {"extras", Extras(request)}});
  std::weak_ptr<MobileAdsCore> weak = core;
  // Captures the core weakly and looks the behaviour up again on answering, since `b` refers into
  // a core that may be gone by then; in that case `done` is not called.
  core->services.After(
      b.loadSeconds, [weak, format, unitId, make = std::move(make), done = std::move(done)] {
        auto core = weak.lock();
        if (!core) return;
        const sdk::ads::AdBehaviour& b = core->Behaviour(format);
        // An empty unit id short-circuits the roll, so it fails without using up a draw.
        const bool filled = !unitId.empty() && core->dice.Roll(b.fillRate);
        Record entry{{"op", "loaded"},
                     {"format", sdk::ads::NameOf(format)},
                     {"unit", Masked(unitId)},
                     {"filled", filled}};
        if (!filled) {
          const std::string why = unitId.empty() ? "The ad unit id is empty." : b.noFillError;
          entry["error"] = why;
          core->journal->Record(std::move(entry));
          if (done) done(nullptr, LoadAdError{kNoFillCode, why});
          return;
        }
        core->journal->Record(std::move(entry));
        // The counter moves on filled loads only: a fill, a no-fill and a fill get the suffixes 1
        // and 2.
        ResponseInfo response("stand-in-response-" + std::to_string(++core->responses),
                              AdapterResponseInfo{core->AdSource(format), "stand-in-source"});
        std::shared_ptr<FullScreenAdBase> ad = make(weak, unitId, std::move(response));
        // The list does not own the ad. `ad` still holds it here, so the sweep below drops older
        // released ads and keeps this one.
        core->loaded.push_back(ad);
        std::erase_if(core->loaded, [](const auto& w) { return w.expired(); });
        if (done) done(ad, std::nullopt);
      });
}

// Repeated calls do nothing, so the journal gets at most one destroy entry per ad. The flag is set
// even when the core is gone.
void FullScreenAdBase::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (auto core = core_.lock()) {
    core->journal->Record(
        {{"op", "destroy"}, {"format", sdk::ads::NameOf(format_)}, {"unit", Masked(unitId_)}});
  }
}

void FullScreenAdBase::ShowWith(const std::function<void(Reward)>& onReward) {
  auto core = core_.lock();
  if (!core) return;
  core->journal->Record({{"op", "show"},
                         {"format", sdk::ads::NameOf(format_)},
                         {"unit", Masked(unitId_)},
                         {"showable", CanShowAd()}});
  // Filled only when a shared pointer owns the ad, as LoadAs arranges with make_shared.
  std::weak_ptr<FullScreenAdBase> weak = weak_from_this();
  auto failed = [weak](const std::string& why) {
    auto ad = weak.lock();
    if (ad && ad->OnAdFullScreenContentFailed) {
      ad->OnAdFullScreenContentFailed({kShowFailCode, why});
    }
  };
  if (!CanShowAd()) {
    const std::string why = shown_ ? "The ad has been shown already." : "The ad is not ready.";
    // Reported through the timer, so the failure handler does not run inside the caller's Show.
    core->services.After(0, [failed, why] { failed(why); });
    return;
  }
  // Set before the failure roll below, so a show that fails also spends the ad and a retry needs a
  // new load.
  shown_ = true;
  const sdk::ads::AdBehaviour& b = core->Behaviour(format_);
  sdk::ads::FullScreenAd screenAd;
  screenAd.network = "AdMob";
  screenAd.format = format_;
  screenAd.unitId = unitId_;
  screenAd.countdownSeconds = b.countdownSeconds;
  screenAd.autoClose = b.autoClose;
  screenAd.revenueUsd = b.RevenueUsd();
  screenAd.rewardType = b.rewardType;
  screenAd.rewardAmount = b.rewardAmount;
  sdk::ads::FullScreenEvents events;
  events.opened = [weak] {
    if (auto ad = weak.lock(); ad && ad->OnAdFullScreenContentOpened) {
      ad->OnAdFullScreenContentOpened();
    }
  };
  events.impression = [weak] {
    if (auto ad = weak.lock(); ad && ad->OnAdImpressionRecorded) ad->OnAdImpressionRecorded();
  };
  events.paid = [weak](double usd) {
    auto ad = weak.lock();
    if (!ad || !ad->OnAdPaid) return;
    // Converts dollars to micros: an eCPM of 2.5 gives 0.0025 per impression, hence 2500. Rounding
    // keeps a product just under a whole number from losing a micro.
    ad->OnAdPaid(AdValue{static_cast<std::int64_t>(std::llround(usd * 1'000'000.0)), "USD",
                         PrecisionType::Precise});
  };
  // Keeps its own copy of the callback and does not look at the ad, so the reward does not depend
  // on the game still holding it.
  events.rewardEarned = [onReward](const std::string& type, int amount) {
    if (onReward) onReward(Reward{type, static_cast<double>(amount)});
  };
  events.closed = [weak] {
    if (auto ad = weak.lock(); ad && ad->OnAdFullScreenContentClosed) {
      ad->OnAdFullScreenContentClosed();
    }
  };
  events.failedToShow = failed;
  std::optional<std::string> failure;
  if (core->dice.Roll(b.showFailRate)) failure = b.showFailError;
  sdk::ads::AdScreen::Of(core->world).Show(std::move(screenAd), std::move(events), failure);
}

}  // namespace sdk::admob
