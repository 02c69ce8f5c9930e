#pragma once
// A world with the services installed from a configuration text, recording in memory only.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "sdk/core/Services.h"

namespace sdk::testing {

class StandInWorld : public ::testing::Test {
 protected:
  // `config`: the text of a services.json; it must be valid.
  sdk::Services& Install(const std::string& config = "{}", bool headless = false) {
    sdk::ConfigError error;
    auto parsed = sdk::ServicesConfig::Parse(config, "test.json", error);
    EXPECT_TRUE(parsed) << error.ToString();
    sdk::ServicesSetup setup;
    if (parsed) setup.config = std::move(*parsed);
    setup.headless = headless;
    return world_.Emplace<sdk::Services>(world_, std::move(setup));
  }
  sdk::Journal& Journal(const char* name) { return sdk::Services::Of(world_).journal(name); }

  engine::World world_;
};

}  // namespace sdk::testing
