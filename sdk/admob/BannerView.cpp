/*
 * Simulates a banner ad from request to paid impression. A load is journalled and answered after a
 * configured delay; a filled one puts a strip on the world's shared BannerStrips and schedules the
 * impression and revenue events. Visibility and position are kept in the view as well as on the
 * strip, so calls made before a load has answered still take effect. Destroying the view ends its
 * use for good.
 */
#include "sdk/admob/BannerView.h"

#include <algorithm>
#include <cmath>

#include "sdk/ads/BannerStrips.h"
#include "sdk/core/Secret.h"

namespace sdk::admob {
namespace {

using sdk::ads::AdFormat;
using sdk::ads::BannerStrips;

constexpr glm::vec4 kAdmobColour{0.26f, 0.52f, 0.96f, 1.0f};

}  // namespace

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
  // A width of 320 gives 48, raised to 50; 411 gives 61.65, rounded to 62. Wider requests are cut
  // to 411 first.
  const int w = std::clamp(width, 50, kFullWidth);
  // Adaptive banners are about a sixth as tall as wide, between 50 and 90 dp on phones.
  return {w, std::clamp(static_cast<int>(std::lround(w * 0.15)), 50, 90)};
}

BannerView::BannerView(engine::World& world, std::string unitId, AdSize size, AdPosition position)
    : core_(MobileAds::Of(world).core()),
      unitId_(std::move(unitId)),
      size_(size),
      position_(position) {}

BannerView::~BannerView() {
  Destroy();
}

void BannerView::LoadAd(const AdRequest& request) {
  auto core = core_.lock();
  if (!core || destroyed_) return;
  // Only the answer flag is reset: a strip and response from an earlier load stay in use while the
  // new one is pending.
  answered_ = false;
  Record extras = Record::object();
  for (const auto& [k, v] : request.Extras) {
    extras[k] = v;
  }
  core->journal->Record({{"op", "load"},
                         {"format", "banner"},
                         {"unit", Masked(unitId_)},
                         {"width", size_.Width},
                         {"height", size_.Height},
                         {"extras", extras}});
  std::weak_ptr<bool> alive = alive_;
  core->services.After(core->Behaviour(AdFormat::Banner).loadSeconds, [this, alive] {
    auto core = core_.lock();
    if (alive.expired() || !core || destroyed_) return;
    // An empty unit id fails before the dice are rolled, so it does not use up a roll.
    const bool filled =
        !unitId_.empty() && core->dice.Roll(core->Behaviour(AdFormat::Banner).fillRate);
    Loaded(filled, unitId_.empty() ? "The ad unit id is empty."
                                   : core->Behaviour(AdFormat::Banner).noFillError);
  });
}

void BannerView::Loaded(bool filled, const std::string& error) {
  answered_ = true;
  auto core = core_.lock();
  Record entry{
      {"op", "loaded"}, {"format", "banner"}, {"unit", Masked(unitId_)}, {"filled", filled}};
  // A failed reload returns before the strip is touched, so the earlier banner stays on screen and
  // loaded() stays true.
  if (!filled) {
    entry["error"] = error;
    core->journal->Record(std::move(entry));
    if (OnBannerAdLoadFailed) OnBannerAdLoadFailed({3, error});
    return;
  }
  core->journal->Record(std::move(entry));
  loaded_ = true;
  response_ =
      ResponseInfo("stand-in-response-" + std::to_string(++core->responses),
                   AdapterResponseInfo{core->AdSource(AdFormat::Banner), "stand-in-source"});
  auto& strips = BannerStrips::Of(core->world);
  // A view owns at most one strip; without this removal a reload would leave the old one behind
  // with its id lost.
  if (strip_) strips.Remove(strip_);
  strip_ = strips.Add("AdMob", unitId_, {size_.Width, size_.Height}, position_, kAdmobColour);
  // A Hide made before the strip existed is applied here, before the game hears of the load.
  if (hidden_) strips.SetVisible(strip_, false);
  if (OnBannerAdLoaded) OnBannerAdLoaded();
  const double usd = core->Behaviour(AdFormat::Banner).RevenueUsd();
  std::weak_ptr<bool> alive = alive_;
  // The zero delay keeps these events out of the loaded callback. The token is tested first
  // because destroyed_ may be read only while the view exists.
  core->services.After(0, [this, alive, usd] {
    if (alive.expired() || destroyed_) return;
    if (OnAdImpressionRecorded) OnAdImpressionRecorded();
    if (OnAdPaid) {
      // The amount is in millionths: 0.0025 USD becomes 2500.
      OnAdPaid(AdValue{static_cast<std::int64_t>(std::llround(usd * 1'000'000.0)), "USD",
                       PrecisionType::Precise});
    }
  });
}

void BannerView::Show() {
  hidden_ = false;
  if (auto core = core_.lock(); core && strip_) {
    BannerStrips::Of(core->world).SetVisible(strip_, true);
  }
}

void BannerView::Hide() {
  hidden_ = true;
  if (auto core = core_.lock(); core && strip_) {
    BannerStrips::Of(core->world).SetVisible(strip_, false);
  }
}

void BannerView::SetPosition(AdPosition position) {
  position_ = position;
  if (auto core = core_.lock(); core && strip_) {
    BannerStrips::Of(core->world).Move(strip_, position);
  }
}

void BannerView::Destroy() {
  if (destroyed_) return;
  // Set even when the core is gone, so the destructor's second call does nothing and later LoadAd
  // calls return at once.
  destroyed_ = true;
  auto core = core_.lock();
  if (!core) return;
  core->journal->Record({{"op", "destroy"}, {"format", "banner"}, {"unit", Masked(unitId_)}});
  // Get, not Of: a view may go while the world tears down its systems.
  if (auto* strips = core->world.Get<BannerStrips>(); strips && strip_) strips->Remove(strip_);
  strip_ = 0;
}

}  // namespace sdk::admob
