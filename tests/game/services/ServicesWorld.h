#pragma once
// A headless world for the services' components: a device (release or development build,
// reachability as the test sets it), the stand-ins configured from a services.json text,
// recording in memory, and the log captured.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "sdk/core/Services.h"
#include "tests/support/TempFolder.h"

namespace services::testing {

class ServicesWorld : public ::testing::Test {
 protected:
  ~ServicesWorld() override { engine::Log::SetEnabled(true); }

  void Install(const std::string& config = "{}", bool developmentBuild = false,
               bool reachable = true) {
    engine::DeviceSettings device;
    device.developmentBuild = developmentBuild;
    device.reachability = reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                    : engine::NetworkReachability::NotReachable;
    device.dataDir = data_ / "data";  // the journals stay in memory all the same
    device_ = &world_.Emplace<engine::Device>(device);
    sdk::ConfigError error;
    auto parsed = sdk::ServicesConfig::Parse(config, "test.json", error);
    ASSERT_TRUE(parsed) << error.ToString();
    sdk::ServicesSetup setup;
    setup.config = std::move(*parsed);
    world_.Emplace<sdk::Services>(world_, std::move(setup));
  }
  template <class T>
  T& Make(const std::string& name) {
    return world_.CreateObject(name).AddComponent<T>();
  }
  sdk::Journal& Journal(const char* name) { return sdk::Services::Of(world_).journal(name); }
  // The names of the events the analytics service was sent, in order.
  std::vector<std::string> Sent() {
    std::vector<std::string> names;
    for (const auto& e : Journal("analytics").Entries("logEvent")) {
      if (e["sent"].get<bool>()) names.push_back(e["name"]);
    }
    return names;
  }

  engine::testing::TempFolder data_;
  engine::LogCapture log_;
  engine::World world_;
  engine::Device* device_ = nullptr;
};

}  // namespace services::testing
