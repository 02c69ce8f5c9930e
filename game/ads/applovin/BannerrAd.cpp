/*
 * Drives MAX banners for a list of units that callers address by index while the SDK speaks in ad
 * unit ids. The first load registers the SDK listeners and builds the map from id to index; each
 * load then stores the caller's actions in the unit and creates the banner. The SDK answers
 * through events, whose handlers map the id back to the unit, show the banner and run the stored
 * action.
 */
#include "game/ads/applovin/BannerrAd.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/ads/applovin/ApplovinManager.h"
#include "game/services/SolarEngineManager.h"
#include "sdk/applovin/MaxSdk.h"
#include "sdk/core/Secret.h"

namespace TorvaskAssets::AppLovin {

using sdk::applovin::AdInfo;
using sdk::applovin::ErrorInfo;
using sdk::applovin::MaxSdk;

// True means the caller must stop. With 3 units, indexes 0 to 2 pass, while -1 and 3 are logged
// and refused, which keeps the casts to size_t that follow in range.
bool BannerrAd::Refuse(int i, const char* what) const {
  if (i >= 0 && i < static_cast<int>(_bannerAdUnits.size())) return false;
  engine::Log::Warning(std::string("Applovin - Banner ") + what + ": no banner unit at index " +
                       std::to_string(i) + " (" + std::to_string(_bannerAdUnits.size()) +
                       " units)");
  return true;
}

// Gives -1 for an id outside this list, and the event handlers drop such events.
int BannerrAd::IndexOf(const std::string& id) const {
  auto it = _bannerAdIndexes.find(id);
  return it == _bannerAdIndexes.end() ? -1 : it->second;
}

void BannerrAd::Register() {
  // A second registration would add each listener again and run the caller's actions twice per
  // event.
  if (_initialized) return;
  auto& events = MaxSdk::Of(world()).Banner;
  // The handlers hold a Ref and test it, so an event that finds the component gone is ignored.
  engine::Ref<BannerrAd> self(this);
  subscriptions_.push_back(events.OnAdLoadedEvent.Add([self](const std::string& id, const AdInfo&) {
    BannerrAd* b = self.get();
    const int i = b ? b->IndexOf(id) : -1;
    if (i < 0) return;
    engine::Log::Info("Applovin - Banner ad loaded at index : " + std::to_string(i));
    // MAX keeps a created banner hidden until it is shown, so the show is asked for here, ahead of
    // the caller's success action.
    MaxSdk::Of(b->world()).ShowBanner(id);
    if (auto& success = b->_bannerAdUnits[static_cast<std::size_t>(i)]._onBannerAdLoadSuccess) {
      success();
    }
  }));
  subscriptions_.push_back(
      events.OnAdLoadFailedEvent.Add([self](const std::string& id, const ErrorInfo& error) {
        BannerrAd* b = self.get();
        const int i = b ? b->IndexOf(id) : -1;
        if (i < 0) return;
        engine::Log::Warning("Applovin - Banner ad failed to load at index : " + std::to_string(i) +
                             " with error code: " + sdk::applovin::NameOf(error.Code));
        if (auto& fail = b->_bannerAdUnits[static_cast<std::size_t>(i)]._onBannerAdLoadFail) fail();
      }));
  subscriptions_.push_back(
      events.OnAdRevenuePaidEvent.Add([self](const std::string& id, const AdInfo& info) {
        BannerrAd* b = self.get();
        const int i = b ? b->IndexOf(id) : -1;
        if (i < 0) return;
        engine::Log::Info("Applovin - Banner ad paid at index : " + std::to_string(i));
        SendRevenueEvent(b->world(), info);
        SolarEngineManager::trackMaxImpression(info);
      }));
  for (std::size_t i = 0; i < _bannerAdUnits.size(); ++i) {
    // emplace keeps the first entry for a repeated id: if units 0 and 2 share one, its events go
    // to unit 0. The map is built once, so a unit added or moved after the first load is not
    // followed.
    _bannerAdIndexes.emplace(_bannerAdUnits[i].AdUnitID, static_cast<int>(i));
  }
  _initialized = true;
}

void BannerrAd::LoadBannerAd(int adIndex, engine::Action onBannerAdLoadSuccess,
                             engine::Action onBannerAdLoadFail) {
  Register();
  if (Refuse(adIndex, "load")) return;
  BannerAdUnit& unit = _bannerAdUnits[static_cast<std::size_t>(adIndex)];
  engine::Log::Info("Applovin - Loading Banner ad at index : " + std::to_string(adIndex) +
                    " with ID : " + sdk::Masked(unit.AdUnitID));
  // Stored before CreateBanner so that its events find the actions of this load; those of an
  // earlier load are replaced.
  unit._onBannerAdLoadSuccess = std::move(onBannerAdLoadSuccess);
  unit._onBannerAdLoadFail = std::move(onBannerAdLoadFail);
  int position = unit._bannerPosition;
  // Checked before the cast to the SDK's enum. A configured 7 is sent as 1, and the unit keeps its
  // own value, so the warning returns at each load.
  if (position < 0 || position > 6) {
    engine::Log::Warning("Applovin - Banner ad at index : " + std::to_string(adIndex) +
                         " has position " + std::to_string(position) +
                         ", not 0 to 6; using 1 (bottom)");
    position = 1;
  }
  auto& sdk = MaxSdk::Of(world());
  sdk.CreateBanner(unit.AdUnitID, static_cast<sdk::ads::BannerPosition>(position));
  sdk.SetBannerBackgroundColor(unit.AdUnitID, unit._backgroundColor);
}

void BannerrAd::ShowBannerAd(int adIndex) {
  if (Refuse(adIndex, "show")) return;
  const std::string& id = _bannerAdUnits[static_cast<std::size_t>(adIndex)].AdUnitID;
  engine::Log::Info("Applovin - Showing Banner ad at index : " + std::to_string(adIndex) +
                    " with ID : " + sdk::Masked(id));
  MaxSdk::Of(world()).ShowBanner(id);
}

void BannerrAd::ToggleBannerAd(int adIndex, bool show) {
  auto& sdk = MaxSdk::Of(world());
  auto toggle = [&](const BannerAdUnit& unit) {
    if (show) {
      sdk.ShowBanner(unit.AdUnitID);
    } else {
      sdk.HideBanner(unit.AdUnitID);
    }
  };
  // Any negative index means the whole list here, whereas DestroyBannerAd takes only -1 that way
  // and refuses -2.
  if (adIndex < 0) {
    for (const BannerAdUnit& unit : _bannerAdUnits) {
      toggle(unit);
    }
    return;
  }
  if (Refuse(adIndex, "toggle")) return;
  toggle(_bannerAdUnits[static_cast<std::size_t>(adIndex)]);
}

// Expects an index already checked. The actions are cleared first so that a late SDK event cannot
// run them; the listeners and the id map stay, so the unit can be loaded again.
void BannerrAd::Destroy(int i) {
  BannerAdUnit& unit = _bannerAdUnits[static_cast<std::size_t>(i)];
  unit._onBannerAdLoadSuccess = nullptr;
  unit._onBannerAdLoadFail = nullptr;
  MaxSdk::Of(world()).DestroyBanner(unit.AdUnitID);
}

void BannerrAd::DestroyBannerAd(int adIndex) {
  if (adIndex == -1) {
    engine::Log::Info("Applovin - Destroying all Banner ads");
    for (std::size_t i = 0; i < _bannerAdUnits.size(); ++i) {
      Destroy(static_cast<int>(i));
    }
    return;
  }
  if (Refuse(adIndex, "destroy")) return;
  engine::Log::Info("Applovin - Destroying Banner ad at index : " + std::to_string(adIndex));
  Destroy(adIndex);
}

ORCHARD_REFLECT(BannerrAd) {
  r.Field("_bannerAdUnits", &BannerrAd::_bannerAdUnits);
  // LoadBannerAd is overloaded, so the cast is needed to pick the version that takes only an
  // index.
  r.Method("LoadBannerAd", static_cast<void (BannerrAd::*)(int)>(&BannerrAd::LoadBannerAd));
}

}  // namespace TorvaskAssets::AppLovin
