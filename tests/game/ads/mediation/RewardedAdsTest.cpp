// Rewarded ads without an ad network: a development build grants the reward at once, every other
// build (and a world without a Device) fails the view; empty callbacks are skipped.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/ads/mediation/RewardedAds.h"
#include "tests/support/TempFolder.h"

namespace {

// One build situation and the callbacks expected from it, in order. PrintTo gives GoogleTest the
// case name to print instead of the raw bytes of the struct.
struct AdCase {
  const char* name;
  std::optional<bool> developmentBuild;  // none: no Device in the world
  std::vector<std::string> calls;
  friend void PrintTo(const AdCase& c, std::ostream* os) { *os << c.name; }
};

class Rewarded : public ::testing::TestWithParam<AdCase> {
 protected:
  // Declared before the world so that it is destroyed after it: a Device in the world has its data
  // directory inside this folder.
  engine::testing::TempFolder folder;
  engine::World world;
};

TEST_P(Rewarded, DecidesAtOnceByTheBuild) {
  const AdCase& k = GetParam();
  // Tests whether a value is present, not whether it is true. The release case holds false and
  // still gets a Device; only the empty optional leaves the world without one.
  if (k.developmentBuild) {
    engine::DeviceSettings settings;
    settings.dataDir = folder / "data";
    settings.developmentBuild = *k.developmentBuild;
    world.Emplace<engine::Device>(settings);
  }
  std::vector<std::string> calls;
  // Builds a callback that appends its label to `calls`, so the comparison below checks order and
  // repeats as well as presence.
  auto note = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
  // Has to exist before the request, whose log line it must catch.
  engine::LogCapture log;
  Drevanto::RequestRewarded(world, {.onViewSuccess = note("success"),
                                    .onAdClose = note("close"),
                                    .onViewFail = note("fail"),
                                    .onRewardGranted = note("reward")});
  // The world is never stepped, so callbacks that arrived a frame later would be missing here.
  EXPECT_EQ(calls, k.calls);
  EXPECT_TRUE(log.Contains("rewarded ad: no ad network"));
}

INSTANTIATE_TEST_SUITE_P(Ads, Rewarded,
                         ::testing::Values(AdCase{"DevelopmentBuildGrantsTheReward",
                                                  true,
                                                  {"success", "reward", "close"}},
                                           AdCase{"ReleaseBuildFailsTheView", false, {"fail"}},
                                           AdCase{"NoDeviceFailsTheView", std::nullopt, {"fail"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A development build takes the path that runs the most callbacks. The first request sets only the
// reward, the second sets none, so the count must end at exactly 1.
TEST(RewardedCallbacks, EmptyOnesAreSkipped) {
  engine::testing::TempFolder folder;
  engine::World world;
  engine::DeviceSettings settings;
  settings.dataDir = folder / "data";
  settings.developmentBuild = true;
  world.Emplace<engine::Device>(settings);
  int rewards = 0;
  Drevanto::RequestRewarded(world, {.onRewardGranted = [&] { ++rewards; }});
  Drevanto::RequestRewarded(world, {});
  EXPECT_EQ(rewards, 1);
}

}  // namespace
