/*
 * Brings the LevelPlay SDK up in stages and keeps the flag that opens it for ads. Awake claims
 * Main, Start launches a coroutine that checks memory, waits for consent and a delay, subscribes
 * and calls Init, and the completion event then sets _initialized and wires Rewarded and
 * Interstitial. A run that stops at the memory check leaves _initialized false, so CanShowAd keeps
 * answering no. The delayed reloads are coroutines of this component, started through ReloadAd and
 * cancelled through StopReloading.
 */
#include "game/ads/ironsource/IronSourceManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/ads/admob/AdManager.h"
#include "game/ads/ironsource/Interstitial.h"
#include "game/ads/ironsource/Rewarded.h"
#include "game/services/ConnectionDetector.h"
#include "game/services/SolarEngineManager.h"
#include "sdk/firebase/Firebase.h"
#include "sdk/ironsource/LevelPlay.h"

namespace TorvaskAssets::IronSource {

IronSourceManager* IronSourceManager::Main = nullptr;

void IronSourceManager::Awake() {
  // The first instance keeps Main. A later one returns before it touches Main or the object's
  // lifetime across scenes.
  if (Main && Main != this) {
    world().Destroy(&gameObject());
    return;
  }
  Main = this;
  // Written as a negated comparison because NaN fails every comparison: NaN >= 0 is false, so NaN
  // is caught here together with negative values. Infinity passes that test and needs isfinite.
  if (!(_loadRequestsDelay >= 0) || !std::isfinite(_loadRequestsDelay)) {
    engine::Log::Warning("IronSourceManager: _loadRequestsDelay " +
                         std::to_string(_loadRequestsDelay) + " is not a duration; using 1 s");
    _loadRequestsDelay = 1;
  }
  if (_bannerPosition < 0 || _bannerPosition > 6) {
    engine::Log::Warning("IronSourceManager: BannerPosition " + std::to_string(_bannerPosition) +
                         " is not a banner position (0 to 6); using 1 (bottom)");
    _bannerPosition = 1;
  }
  world().DontDestroyOnLoad(gameObject());
}

void IronSourceManager::Start() {
  // A duplicate that Awake has marked for destruction must not initialise the network a second
  // time, should Start still reach it.
  if (Main != this) return;
  StartRoutine(StartRoutineBody(), "IronSourceManager.Start");
}

void IronSourceManager::OnDestroy() {
  // A duplicate being destroyed must leave the kept instance in Main.
  if (Main == this) Main = nullptr;
  subscriptions.clear();
}

// A missing detector counts as offline. This tells whether the network may be asked at all, not
// whether an ad is loaded; Ready in the facilities answers that.
bool IronSourceManager::CanShowAd() const {
  using TorvaskAssets::Networking::ConnectionDetector;
  return ConnectionDetector::Main && ConnectionDetector::Main->Available() && _initialized;
}

engine::Routine IronSourceManager::StartRoutineBody() {
  const auto* device = world().Get<engine::Device>();
  const int memory = device ? device->SystemMemorySize() : 0;
  // Without a Device the memory counts as 0 MB, so a positive minimum keeps the network off, while
  // the default minimum of 0 lets it start (0 < 0 is false).
  if (memory < _minimumRamRequired) {
    engine::Log::Info("ironSource: " + std::to_string(memory) + " MB of memory is below the " +
                      std::to_string(_minimumRamRequired) + " MB it needs; it stays off");
    co_return;
  }
  // Main is tested at each poll because the AdMob manager may not exist yet. There is no timeout:
  // as long as consent is not concluded, the network stays uninitialised.
  co_await engine::WaitUntil(
      [] { return AdMob::AdManager::Main != nullptr && AdMob::AdManager::Main->gdprConcluded(); });
  co_await engine::WaitForSeconds(_loadRequestsDelay);
  auto& sdk = sdk::ironsource::LevelPlay::Of(world());
  sdk.ShouldTrackNetworkState(true);
  engine::Ref<IronSourceManager> self(this);
  // Both subscriptions come before Init, so a completion reported during that call is not missed.
  // The handlers hold a Ref and test it, since they can be called at a time this component does
  // not control.
  subscriptions.push_back(sdk.OnImpressionDataReady.Add([self](const auto& data) {
    if (IronSourceManager* m = self.get()) m->ImpressionDataReady(data);
  }));
  subscriptions.push_back(sdk.OnSdkInitializationCompletedEvent.Add([self] {
    if (IronSourceManager* m = self.get()) m->InitializationCompleted();
  }));
  // The app key is a secret of the services configuration, not of the scene.
  sdk.Init(sdk.settings().appKey,
           {sdk::ironsource::AdUnit::RewardedVideo, sdk::ironsource::AdUnit::Interstitial});
}

void IronSourceManager::InitializationCompleted() {
  // Set before the facilities are wired, so code reached from their Init already finds CanShowAd
  // depending on the connection alone.
  _initialized = true;
  Rewarded::Init();
  Interstitial::Init(true);
  const auto* device = world().Get<engine::Device>();
  if (device && device->IsDevelopmentBuild()) {
    sdk::ironsource::LevelPlay::Of(world()).LaunchTestSuite();
  }
  engine::Log::Info("Level Play Initialized Successfully");
}

void IronSourceManager::ImpressionDataReady(const sdk::ironsource::ImpressionData& data) {
  SolarEngineManager::trackIronsourceImpression(data);
  // An impression without a revenue figure is still logged, with value 0.
  const double revenue = data.revenue.value_or(0.0);
  sdk::firebase::Firebase::Of(world()).analytics().LogEvent(
      "ad_impression", {{"ad_platform", std::string("ironSource")},
                        {"ad_source", data.adNetwork},
                        {"ad_unit_name", data.instanceName},
                        {"ad_format", data.adUnit},
                        {"currency", std::string("USD")},
                        {"value", revenue}});
}

void IronSourceManager::OnApplicationPause(bool paused) {
  if (Main != this) return;
  sdk::ironsource::LevelPlay::Of(world()).OnApplicationPause(paused);
}

// An empty method starts nothing and gives an empty handle. Otherwise the caller keeps the handle,
// which StopReloading needs to cancel the wait.
engine::RoutineHandle IronSourceManager::ReloadAd(float reloadDelay, engine::Action reloadMethod) {
  if (!reloadMethod) return {};
  return StartRoutine(ReloadRoutine(reloadDelay, std::move(reloadMethod)),
                      "IronSourceManager.ReloadAd");
}

// The parameters are taken by value so that they live in the coroutine's frame; a reference to the
// caller's action could dangle after the wait.
engine::Routine IronSourceManager::ReloadRoutine(float delay, engine::Action reloadMethod) {
  co_await engine::WaitForSeconds(delay);
  reloadMethod();
}

void IronSourceManager::StopReloading(engine::RoutineHandle& reloadRoutine) {
  StopRoutine(reloadRoutine);
}

// The strings are the names reflection knows the fields by. The banner's has no leading
// underscore, unlike its member, so renaming either needs care.
ORCHARD_REFLECT(IronSourceManager) {
  r.Field("_minimumRamRequired", &IronSourceManager::_minimumRamRequired);
  r.Field("_loadRequestsDelay", &IronSourceManager::_loadRequestsDelay);
  r.Field("_onAdNotAvailable", &IronSourceManager::_onAdNotAvailable);
  r.Field("BannerPosition", &IronSourceManager::_bannerPosition);
}

}  // namespace TorvaskAssets::IronSource
