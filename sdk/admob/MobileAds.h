#pragma once
// The stand-in of the mobile-ads SDK, one per world: initialisation with the map of mediation
// adapters and their states (after "admob.initialize.seconds"), the main-thread executor that
// runs an action in the next frame's update, the app-state notification, and the loads of the
// ad objects (FullScreenAds.h, BannerView.h), answered after the format's latency with an ad
// or a no-fill error as "admob.ads" says. Ads show on the shared ad screen (sdk/ads). Every
// event reaches the game on the main thread. Journal: "admob".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/admob/AdTypes.h"
#include "sdk/admob/AdmobSettings.h"
#include "sdk/ads/AdBehaviour.h"
#include "sdk/core/Listeners.h"
#include "sdk/core/Services.h"

namespace sdk::admob {

class FullScreenAdBase;

// What the SDK's ad objects reach it through; they hold it weakly, so an ad that outlives the
// SDK finds it gone.
struct MobileAdsCore {
  engine::World& world;
  Services& services;
  std::shared_ptr<Journal> journal;
  AdmobSettings settings;
  sdk::ads::AdDice dice;
  std::vector<std::weak_ptr<FullScreenAdBase>> loaded;  // for the `ads` listing
  int responses = 0;

  const sdk::ads::AdBehaviour& Behaviour(sdk::ads::AdFormat format) const {
    return settings.ads.Of(format);
  }
  std::string AdSource(sdk::ads::AdFormat format) const;
};

class MobileAds : public engine::WorldSystem {
 public:
  explicit MobileAds(engine::World& world);
  ~MobileAds() override;
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;
  static MobileAds& Of(engine::World& world) { return world.GetOrEmplace<MobileAds>(); }

  // The SDK option that raises ad events on the main thread; this stand-in always does, and
  // records what the game asked for.
  void SetRaiseAdEventsOnMainThread(bool on);
  bool raiseAdEventsOnMainThread() const { return raiseOnMainThread_; }

  // A second call while one runs or after completion is recorded and answered the same way.
  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  bool initialized() const { return initialized_; }
  int initializeCalls() const { return initializeCalls_; }

  // The main-thread executor: `action` runs at the start of the next frame's update.
  void ExecuteInUpdate(std::function<void()> action);

  // The app came to the foreground or went to the background.
  Subscription OnAppStateChanged(std::function<void(AppState)> listener) {
    return appState_.Add(std::move(listener));
  }

  const AdmobSettings& settings() const { return core_->settings; }
  const std::shared_ptr<MobileAdsCore>& core() const { return core_; }

 private:
  std::shared_ptr<MobileAdsCore> core_;
  Subscription screenState_, inventory_;
  Listeners<AppState> appState_;
  bool raiseOnMainThread_ = false;
  bool initialized_ = false;
  int initializeCalls_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk::admob
