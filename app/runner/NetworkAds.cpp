/*
 * Asks one chosen network's adapter directly for an ad and reports what it was asked and whether
 * an ad was available. The answer returns at once, while what happens to the ad arrives later as
 * log lines from the callbacks. So "ok" means the request was made, not that an ad appeared. An
 * unknown format or network, or an absent adapter, is refused through `error` before anything is
 * shown.
 */
#include "app/runner/NetworkAds.h"

#include "engine/core/Log.h"
#include "game/ads/applovin/ApplovinManager.h"
#include "game/ads/ironsource/Interstitial.h"
#include "game/ads/ironsource/IronSourceManager.h"
#include "game/ads/ironsource/Rewarded.h"

namespace app {
namespace {

// The callback owns its text. The callers pass temporaries, and a callback may run long after
// ShowNetworkAd has returned, so a reference would dangle.
engine::Action Say(std::string what) {
  return [what = std::move(what)] { engine::Log::Info("ad show: " + what); };
}

}  // namespace

engine::Json ShowNetworkAd(engine::World& world, const std::string& network,
                           const std::string& format, std::string& error) {
  (void)world;
  if (format != "interstitial" && format != "rewarded") {
    return error = "ad show: the format is interstitial or rewarded, not '" + format + "'",
           engine::Json();
  }
  // The check above let two names through, so false means interstitial from here on.
  const bool rewarded = format == "rewarded";
  if (network == "applovin") {
    using TorvaskAssets::AppLovin::ApplovinManager;
    ApplovinManager* m = ApplovinManager::Main;
    if (!m) return error = "ad show: there is no AppLovin adapter in the scene", engine::Json();
    const std::string what = "AppLovin " + format + ": ";
    // Read before the ad is requested, because showing may use up the loaded one. The request goes
    // out even when this is false, so a script can watch the adapter's failure path.
    const bool available = rewarded ? m->IsRewardedAvailable(-1) : m->IsInterstitialAvailable(-1);
    if (rewarded) {
      m->DisplayRewardedAd(-1, -1, true, Say(what + "closed"), Say(what + "shown"),
                           Say(what + "failed"), Say(what + "reward granted"));
    } else {
      m->DisplayInterstitialAd(-1, true, Say(what + "closed"), Say(what + "shown"),
                               Say(what + "failed"), {});
    }
    return {{"ok", "ad show"},
            {"network", "AppLovin"},
            {"format", format},
            {"initialized", m->_initialized},
            {"available", available}};
  }
  if (network == "ironsource") {
    using namespace TorvaskAssets::IronSource;
    IronSourceManager* m = IronSourceManager::Main;
    if (!m) return error = "ad show: there is no ironSource adapter in the scene", engine::Json();
    const std::string what = "ironSource " + format + ": ";
    // Also taken before the request, for the same reason. These calls are static; `m` serves to
    // prove the adapter exists and to report whether it is initialized.
    const bool available = rewarded ? Rewarded::Ready() : Interstitial::Ready();
    if (rewarded) {
      Rewarded::Show(Say(what + "reward granted"), Say(what + "unavailable"), Say(what + "opened"),
                     Say(what + "closed"), {}, Say(what + "failed"));
    } else {
      // The callbacks are told apart by position alone, and the order differs from Rewarded::Show
      // and from the AppLovin calls. A swapped pair would still compile and log the wrong event.
      Interstitial::Show(true, Say(what + "unavailable"), Say(what + "opened"),
                         Say(what + "closed"), {}, Say(what + "shown"), Say(what + "failed"));
    }
    return {{"ok", "ad show"},
            {"network", "ironSource"},
            {"format", format},
            {"initialized", m->initialized()},
            {"available", available}};
  }
  return error = "ad show: the network is applovin or ironsource, not '" + network + "'",
         engine::Json();
}

}  // namespace app
