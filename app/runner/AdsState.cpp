/*
 * Builds the ads part of `state` by reading the ads manager, the ad screen and the game manager,
 * changing nothing itself. The same helper serves all three formats: the caller passes the
 * format's network pair and the manager's matching availability check. With no ads manager the
 * answer holds just the break.
 */
#include "app/runner/AdsState.h"

#include "game/ads/mediation/manager/AdsManager.h"
#include "game/shell/GameManager.h"
#include "sdk/ads/AdScreen.h"

namespace app {
namespace {

using Drevanto::AD_Type;
using Drevanto::AdsManager;
using sdk::ads::AdFormat;

// `loaded` is a pointer to a member function, called once with the main network and once with the
// fallback. It has to belong to the same format as `networks`, which the compiler cannot check.
engine::Json Format(engine::World& world, const AdsManager& ads, const AD_Type& networks,
                    AdFormat format, bool (AdsManager::*loaded)(Drevanto::AD_TYPE) const) {
  const auto* onScreen = sdk::ads::AdScreen::Of(world).current();
  engine::Json screen;
  // Stays null when nothing is showing or the ad showing has another format.
  if (onScreen && onScreen->ad.format == format) screen = onScreen->ad.network;
  return {{"main", Drevanto::NameOf(networks.Main_Ad)},
          {"fallback", Drevanto::NameOf(networks.Fallback_Ad)},
          {"loaded",
           {{"main", (ads.*loaded)(networks.Main_Ad)},
            {"fallback", (ads.*loaded)(networks.Fallback_Ad)}}},
          {"onScreen", screen}};
}

engine::Json Break() {
  const GameManager* game = GameManager::Instance;
  if (!game) return nullptr;
  return {{"on", game->_beginInterstitialAds},
          {"timeTillNextAd", game->_timeTillNextAd},
          {"countdown", game->_timerDisplayed}};
}

}  // namespace

engine::Json AdsState(engine::World& world) {
  const AdsManager* ads = AdsManager::Instance;
  if (!ads) return {{"break", Break()}};
  return {{"interstitial", Format(world, *ads, ads->Interstitial_Type, AdFormat::Interstitial,
                                  &AdsManager::IsInterstitialAvailable)},
          {"rewarded", Format(world, *ads, ads->RVD_Type, AdFormat::Rewarded,
                              &AdsManager::IsRewardedAvailable)},
          {"appOpen", Format(world, *ads, ads->Appopen_Type, AdFormat::AppOpen,
                             &AdsManager::IsAppOpenAvailable)},
          {"break", Break()}};
}

}  // namespace app
