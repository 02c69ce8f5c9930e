// The outside services in the real scenes, booted as orchard boots them: one of each app-wide
// service survives the loading scene's hand-over (the game scene's duplicates destroy
// themselves), the game's events reach analytics.jsonl in the data folder in the order they were
// logged, a release build is silent until the console corner is held, and connectivity follows
// the platform's flag.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/UIInput.h"
#include "game/services/ConnectionDetector.h"
#include "game/services/DebugManager.h"
#include "game/services/FirebaseManager.h"
#include "sdk/console/ConsoleHost.h"
#include "sdk/core/Services.h"
#include "tests/scenario/GameRun.h"

namespace {

using TorvaskAssets::Firebase::FirebaseManager;
using TorvaskAssets::Networking::ConnectionDetector;

// Release builds unless a case asks for a development build: Debug builds (the asan preset) are
// development builds by default.
class ServicesScene : public scenario::GameRun {
 protected:
  ServicesScene() { options_.releaseBuild = true; }
  // The names of the events in analytics.jsonl that were sent, in file order.
  std::vector<std::string> SentInFile() {
    EXPECT_TRUE(sdk::Services::Of(world()).Flush());
    std::ifstream in(data_ / "data" / "analytics.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
      auto record = engine::Json::parse(line, nullptr, false);
      if (record.value("op", "") == "logEvent" && record.value("sent", false)) {
        names.push_back(record["name"]);
      }
    }
    return names;
  }
};

TEST_F(ServicesScene, OneOfEachServiceSurvivesTheLoadingScenesHandOver) {
  Boot("");  // the build list: the loading scene, which brings in the game scene
  Run("wait 2");
  ASSERT_NE(FirebaseManager::Main, nullptr);
  ASSERT_NE(ConnectionDetector::Main, nullptr);
  EXPECT_EQ(world().FindObjectsOfType<FirebaseManager>().size(), 1u);
  EXPECT_EQ(world().FindObjectsOfType<ConnectionDetector>().size(), 1u);
  EXPECT_EQ(world().FindObjectsOfType<TorvaskAssets::DebugConsole::DebugManager>().size(), 1u);
  EXPECT_NE(world().Find("#counter"), nullptr) << "the game scene is up";
  auto& services = sdk::Services::Of(world());
  EXPECT_EQ(services.journal("firebase").Count("checkAndFixDependencies"), 1u);
  EXPECT_EQ(services.journal("attribution").Count("init"), 1u) << "the SDK starts once a run";
  EXPECT_TRUE(FirebaseManager::Main->Initialized());
  EXPECT_TRUE(ConnectionDetector::Main->Available());
}

// Upgrades bought in the first frames are logged before analytics is ready; the first cash
// collection comes long after. All reach the file in the order they were logged.
TEST_F(ServicesScene, TheGamesEventsReachTheDataFolderInTheOrderTheyWereLogged) {
  Boot(scenario::GameScene());
  Run("prefs-set cash int 1000");
  Run("call #player Player BlitzSpeed");
  Run("call #player Player FarmersCarry");
  EXPECT_FALSE(FirebaseManager::Main->Initialized()) << "logged before the SDK was ready";
  Run("walkto #tree0");
  Run("wait 3");
  Run("walkto #appleStall0");
  Run("wait 15");
  Run("walkto #counter");
  Run("wait 10");
  Run("call #player Player BlitzSpeed");
  EXPECT_EQ(SentInFile(),
            (std::vector<std::string>{"upgrade_player_speed_1", "upgrade_player_capacity_1",
                                      "counter_cash_collect", "upgrade_player_speed_2"}));
}

TEST_F(ServicesScene, AReleaseBuildIsSilentUntilTheConsoleCornerIsHeld) {
  Boot(scenario::GameScene());
  EXPECT_FALSE(engine::Log::Enabled());
  auto& input = world().GetOrEmplace<engine::UIInput>();
  input.PointerDown({1075, 1915});  // the top-right corner of the 1080 x 1920 screen
  Run("wait 2.9");
  EXPECT_FALSE(engine::Log::Enabled());
  Run("wait 0.2");
  EXPECT_TRUE(engine::Log::Enabled());
  EXPECT_TRUE(sdk::console::ConsoleHost::Of(world()).TakeOpenRequest());
  input.PointerUp({1075, 1915});
  Run("step 1");
}

TEST_F(ServicesScene, ADevelopmentBuildLogsFromTheStart) {
  options_.devBuild = true;
  Boot(scenario::GameScene());
  EXPECT_TRUE(engine::Log::Enabled());
  EXPECT_EQ(sdk::console::ConsoleHost::Of(world()).requests(), 1);
}

TEST_F(ServicesScene, NetFollowsThePlatformsFlagAndTheSimulatedInternet) {
  Boot(scenario::GameScene());
  EXPECT_EQ(Run("wait 0.5")["ok"], "wait");
  EXPECT_EQ(Run("net")["Available"], true);
  auto off = Run("net reachable no");
  EXPECT_EQ(off["InternetReachable"], false);
  EXPECT_EQ(Run("step 1")["ok"], "step");
  EXPECT_EQ(Run("net")["Available"], false);
  Run("net reachable yes");
  Run("net internet no");
  Run("wait 1");
  const auto net = Run("net");
  EXPECT_EQ(net["Available"], false);
  EXPECT_EQ(net["InternetReachable"], true);
  EXPECT_EQ(net["internet"], "no");
}

TEST_F(ServicesScene, OfflineTheDetectorIsNeverAvailableAndNothingIsRequested) {
  options_.offline = true;
  Boot(scenario::GameScene());
  Run("wait 10");
  const auto net = Run("net");
  EXPECT_EQ(net["Available"], false);
  EXPECT_EQ(net["InternetReachable"], false);
  EXPECT_EQ(net["probes"], 0);
  EXPECT_EQ(sdk::Services::Of(world()).journal("network").Count("get"), 0u);
}

}  // namespace
