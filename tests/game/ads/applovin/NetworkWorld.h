#pragma once
// A headless world for the AppLovin and ironSource adapters: a device (memory, build flavour,
// reachability as the test sets them), the stand-ins from a services.json text over a simulated
// internet, the connectivity detector, the analytics and attribution managers, and the AdMob
// adapter whose consent gate both networks wait on (consent not required, so it opens at
// once). The log is captured; time is stepped on the fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/ads/admob/AdManager.h"
#include "game/ads/admob/AdMobInitialization.h"
#include "game/services/ConnectionDetector.h"
#include "game/services/FirebaseManager.h"
#include "game/services/SolarEngineManager.h"
#include "sdk/core/Services.h"
#include "tests/support/TempFolder.h"

namespace TorvaskAssets::testing {

struct NetworkSetup {
  std::string appLovin;    // fields of the "appLovin" section, without braces
  std::string ironSource;  // fields of the "ironSource" section
  int memoryMb = 4096;
  bool reachable = true;
  bool developmentBuild = false;
};

class NetworkWorld : public ::testing::Test {
 protected:
  ~NetworkWorld() override { engine::Log::SetEnabled(true); }

  void Install(const NetworkSetup& setup) {
    engine::DeviceSettings device;
    device.developmentBuild = setup.developmentBuild;
    device.memoryMb = setup.memoryMb;
    device.reachability = setup.reachable
                              ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                              : engine::NetworkReachability::NotReachable;
    device.dataDir = data_ / "data";
    device_ = &world_.Emplace<engine::Device>(device);
    const std::string config =
        R"({"connectivity": {"internet": "yes", "simulatedLatencySeconds": 0},
            "firebase": {"dependencyCheckSeconds": 0},
            "solarEngine": {"initSeconds": 0},
            "admob": {"consent": {"status": "NotRequired"}, "initialize": {"seconds": 0}},
            "appLovin": {)" +
        setup.appLovin + R"(}, "ironSource": {)" + setup.ironSource + "}}";
    sdk::ConfigError error;
    auto parsed = sdk::ServicesConfig::Parse(config, "test.json", error);
    ASSERT_TRUE(parsed) << error.ToString();
    sdk::ServicesSetup services;
    services.config = std::move(*parsed);
    services.headless = true;
    world_.Emplace<sdk::Services>(world_, std::move(services));
    auto& net = world_.CreateObject("connectivity");
    net.AddComponent<Networking::ConnectionDetector>()._networkCheckDelay = 5;
    auto& analytics = world_.CreateObject("analytics");
    analytics.AddComponent<Firebase::FirebaseManager>();
    analytics.AddComponent<SolarEngineManager>();
    engine::SceneObject& admob = world_.CreateDormant("AdMob");
    admob.AddComponent<AdMob::AdManager>();
    admob.AddComponent<AdMob::AdMobInitialization>();
    world_.FinishBuilding(admob);
  }

  void SetReachable(bool reachable) {
    device_->OverrideReachability(reachable
                                      ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                      : engine::NetworkReachability::NotReachable);
  }
  sdk::Journal& Journal(const char* name) { return sdk::Services::Of(world_).journal(name); }
  // Steps until `ready` holds (at most `seconds`).
  template <class P>
  bool StepUntil(P ready, double seconds = 10) {
    for (double t = 0; t < seconds; t += engine::Time::kDefaultStep) {
      if (ready()) return true;
      world_.Step();
    }
    return ready();
  }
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
  // The times of a journal's records of `op`.
  std::vector<double> TimesOf(const char* journal, const char* op) {
    std::vector<double> times;
    for (const auto& e : Journal(journal).Entries(op))
      times.push_back(e["time"].get<double>());
    return times;
  }

  engine::testing::TempFolder data_;
  engine::LogCapture log_;
  engine::World world_;
  engine::Device* device_ = nullptr;
  std::vector<std::string> notes_;
  std::vector<double> noteTimes_;
};

}  // namespace TorvaskAssets::testing
