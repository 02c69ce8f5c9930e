/*
 * Sets up the per-world core that ad objects work through, and answers initialisation and
 * next-update actions by timer. The constructor reads the settings, seeds the dice, forwards pause
 * changes as app states and registers a lister of showable ads. Timer callbacks that use `this`
 * first check `alive_`, while the lister holds the core weakly.
 */
#include "sdk/admob/MobileAds.h"

#include "sdk/admob/FullScreenAds.h"
#include "sdk/ads/AdInventory.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/core/Secret.h"

namespace sdk::admob {

std::string MobileAdsCore::AdSource(sdk::ads::AdFormat format) const {
  const std::string& source = Behaviour(format).adSource;
  return source.empty() ? "AdMob Network" : source;
}

MobileAds::MobileAds(engine::World& world) {
  Services& services = Services::Of(world);
  AdmobSettings settings = services.config().Read("admob", &ReadAdmobSettings);
  // Copied out first because the settings are moved into the core in the same expression that
  // seeds the dice.
  const std::uint64_t seed = settings.ads.seed;
  core_ = std::make_shared<MobileAdsCore>(
      MobileAdsCore{world, services, services.SharedJournal("admob"), std::move(settings),
                    sdk::ads::AdDice(seed)});
  screenState_ = sdk::ads::AdScreen::Of(world).OnAppStateChanged([this](bool paused) {
    appState_.Raise(paused ? AppState::Background : AppState::Foreground);
  });
  std::weak_ptr<MobileAdsCore> weak = core_;
  inventory_ = sdk::ads::AdInventory::Of(world).Register("AdMob", [weak] {
    Record loaded = Record::object();
    auto core = weak.lock();
    if (!core) return loaded;
    // Gives each format an array up front, so one with nothing loaded is listed as empty rather
    // than left out.
    for (auto name : sdk::ads::kAdFormatNames) {
      loaded[std::string(name)] = Record::array();
    }
    for (const auto& w : core->loaded) {
      auto ad = w.lock();
      // An ad that was shown or destroyed stays in the core's list while the game holds it, so it
      // is filtered out here.
      if (ad && ad->CanShowAd()) {
        loaded[std::string(sdk::ads::NameOf(ad->format()))].push_back(Masked(ad->GetAdUnitID()));
      }
    }
    return loaded;
  });
}

MobileAds::~MobileAds() = default;

void MobileAds::SetRaiseAdEventsOnMainThread(bool on) {
  raiseOnMainThread_ = on;
  core_->journal->Record({{"op", "raiseAdEventsOnMainThread"}, {"on", on}});
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  ++initializeCalls_;
  const AdmobSettings& s = core_->settings;
  core_->journal->Record({{"op", "initialize"}, {"call", initializeCalls_}});
  if (!s.initCompletes) return;  // the configured fault: the completion never comes
  std::weak_ptr<bool> alive = alive_;
  // Each call starts its own timer, so two calls give two completions. `this` is used only after
  // `alive` shows that the SDK still exists.
  core_->services.After(s.initSeconds, [this, alive, done = std::move(onComplete)] {
    if (alive.expired()) return;
    std::vector<std::pair<std::string, AdapterStatus>> adapters;
    Record states = Record::object();
    for (const AdapterSetting& a : core_->settings.adapters) {
      AdapterStatus status;
      status.InitializationState = a.ready ? AdapterState::Ready : AdapterState::NotReady;
      status.Description = a.ready ? "Ready" : "The adapter did not start.";
      adapters.emplace_back(a.name, status);
      states[a.name] = a.ready ? "Ready" : "NotReady";
    }
    // Set before `done` runs, so the callback already sees initialized() as true. Adapters that
    // are not ready do not hold it back.
    initialized_ = true;
    core_->journal->Record({{"op", "initialized"}, {"adapters", states}});
    if (done) done(InitializationStatus(std::move(adapters)));
  });
}

// The action is dropped if the SDK is destroyed before its turn, and an empty action is ignored.
void MobileAds::ExecuteInUpdate(std::function<void()> action) {
  std::weak_ptr<bool> alive = alive_;
  core_->services.After(0, [alive, action = std::move(action)] {
    if (!alive.expired() && action) action();
  });
}

}  // namespace sdk::admob
