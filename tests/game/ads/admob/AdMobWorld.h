#pragma once
// A headless world for the AdMob adapter: a device (memory, build flavour, reachability as the
// test sets them), the stand-ins from a services.json text over a simulated internet, the
// connectivity detector, and the adapter object with the format components the test gives
// units to. The log is captured; time is stepped on the fixed clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/ads/admob/AdManager.h"
#include "game/ads/admob/AdMobInitialization.h"
#include "game/ads/admob/AppOpenedAd.h"
#include "game/ads/admob/BannerAd.h"
#include "game/ads/admob/FullScreenFamily.h"
#include "game/services/ConnectionDetector.h"
#include "sdk/core/Services.h"
#include "sdk/solarengine/SolarEngine.h"
#include "tests/support/TempFolder.h"

namespace TorvaskAssets::AdMob::testing {

struct Units {
  std::vector<FullScreenAdUnit> interstitial, rewarded, rewardedInterstitial;
  std::vector<AppOpenAdUnit> appOpen;
  std::vector<BannerAdUnit> banner;
};

inline FullScreenAdUnit Unit(std::string id, bool excluded = false) {
  FullScreenAdUnit u;
  u.AdUnitID = std::move(id);
  u.ExcludeFromAutoplay = excluded;
  return u;
}

class AdMobWorld : public ::testing::Test {
 protected:
  ~AdMobWorld() override { engine::Log::SetEnabled(true); }

  // `admob`: the fields of the "admob" section (without braces). Consent is not required and
  // initialisation immediate unless the test says otherwise.
  void Install(const std::string& admob = "", bool developmentBuild = false, bool reachable = true,
               int memoryMb = 4096) {
    engine::DeviceSettings device;
    device.developmentBuild = developmentBuild;
    device.memoryMb = memoryMb;
    device.reachability = reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                    : engine::NetworkReachability::NotReachable;
    device.dataDir = data_ / "data";
    device_ = &world_.Emplace<engine::Device>(device);
    const std::string config =
        R"({"connectivity": {"internet": "yes", "simulatedLatencySeconds": 0},
            "admob": {)" +
        (admob.empty()
             ? std::string(R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0})")
             : admob) +
        "}}";
    sdk::ConfigError error;
    auto parsed = sdk::ServicesConfig::Parse(config, "test.json", error);
    ASSERT_TRUE(parsed) << error.ToString();
    sdk::ServicesSetup setup;
    setup.config = std::move(*parsed);
    setup.headless = true;
    world_.Emplace<sdk::Services>(world_, std::move(setup));
    sdk::solarengine::SolarEngine::Of(world_);  // paid impressions reach attribution
    auto& net = world_.CreateObject("connectivity");
    net.AddComponent<Networking::ConnectionDetector>()._networkCheckDelay = 5;
  }

  AdManager& MakeAdapter(const Units& units, int minimumRamMb = 0, float loadRequestsDelay = 1) {
    engine::SceneObject& root = world_.CreateDormant("AdMob");
    auto& manager = root.AddComponent<AdManager>();
    manager._minimumRamRequired = minimumRamMb;
    manager._loadRequestsDelay = loadRequestsDelay;
    init_ = &root.AddComponent<AdMobInitialization>();
    if (!units.interstitial.empty()) {
      interstitial_ = &root.AddComponent<InterstitiallAd>();
      interstitial_->_adUnits = units.interstitial;
    }
    if (!units.rewarded.empty()) {
      rewarded_ = &root.AddComponent<RewardeddAd>();
      rewarded_->_adUnits = units.rewarded;
    }
    if (!units.rewardedInterstitial.empty()) {
      rewardedInterstitial_ = &root.AddComponent<InterstitialRewardedAd>();
      rewardedInterstitial_->_adUnits = units.rewardedInterstitial;
    }
    if (!units.appOpen.empty()) {
      appOpen_ = &root.AddComponent<AppOpenedAd>();
      appOpen_->_appOpenAdUnits = units.appOpen;
    }
    if (!units.banner.empty()) {
      banner_ = &root.AddComponent<BannerAd>();
      banner_->_bannerAdUnits = units.banner;
    }
    world_.FinishBuilding(root);
    manager_ = &manager;
    return manager;
  }

  // Steps until the adapter can serve ads (at most `seconds`).
  bool StepUntilReady(double seconds = 10) {
    for (double t = 0; t < seconds; t += engine::Time::kDefaultStep) {
      if (manager_->CanShowAd()) return true;
      world_.Step();
    }
    return manager_->CanShowAd();
  }
  void SetReachable(bool reachable) {
    device_->OverrideReachability(reachable
                                      ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                      : engine::NetworkReachability::NotReachable);
  }
  sdk::Journal& Journal(const char* name) { return sdk::Services::Of(world_).journal(name); }
  // An action writing `what` (and the time) into the record.
  engine::Action Note(std::string what) {
    return [this, what = std::move(what)] {
      notes_.push_back(what);
      noteTimes_.push_back(world_.time().time());
    };
  }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(notes_.begin(), notes_.end(), what));
  }

  engine::testing::TempFolder data_;
  engine::LogCapture log_;
  engine::World world_;
  engine::Device* device_ = nullptr;
  AdManager* manager_ = nullptr;
  AdMobInitialization* init_ = nullptr;
  InterstitiallAd* interstitial_ = nullptr;
  RewardeddAd* rewarded_ = nullptr;
  InterstitialRewardedAd* rewardedInterstitial_ = nullptr;
  AppOpenedAd* appOpen_ = nullptr;
  BannerAd* banner_ = nullptr;
  std::vector<std::string> notes_;
  std::vector<double> noteTimes_;
};

}  // namespace TorvaskAssets::AdMob::testing
