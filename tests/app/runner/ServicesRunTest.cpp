// A run of the game scene against a loopback probe page on the host's network: online the probe
// reaches it; with --offline the platform reports no network and no request leaves the program.
#include <gtest/gtest.h>

#ifdef ORCHARD_HAVE_HTTPLIB
#include <chrono>
#include <fstream>
#include <sstream>

#include "app/runner/Game.h"
#include "engine/core/Log.h"
#include "game/services/ConnectionDetector.h"
#include "sdk/core/Services.h"
#include "tests/game/services/ProbeServer.h"
#include "tests/support/TempFolder.h"

namespace {

using TorvaskAssets::Networking::ConnectionDetector;

// Runs one headless game per test, with its own probe server and temp folder. Log echo is shared
// by the whole process, so the destructor drops the game while echo is still off and turns it back
// on last.
class ServicesRun : public ::testing::Test {
 protected:
  ServicesRun() { engine::Log::SetEcho(false); }
  ~ServicesRun() override {
    game_.reset();
    engine::Log::SetEcho(true);
  }
  // Has to return void because ASSERT_FALSE returns from the function it stands in.
  void Boot(bool offline) {
    const char* src = std::getenv("ORCHARD_SOURCE_DIR");
    const std::string assets = std::string(src ? src : ".") + "/assets";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the game gets its path.
    std::ofstream(temp_ / "services.json")
        << R"({"connectivity": {"internet": "host", "probeUrl": ")" << server_.url() << "\"}}";
    app::Options options;
    options.headless = true;
    options.offline = offline;
    options.scene = assets + "/scenes/game.json";
    options.dataDir = (temp_ / "data").string();
    options.services = (temp_ / "services.json").string();
    game_ = std::make_unique<app::Game>(options, assets, out_);
    ASSERT_FALSE(game_->Boot().has_value());
  }
  engine::World& world() { return game_->world(); }

  services::testing::ProbeServer server_;
  engine::testing::TempFolder temp_;
  std::ostringstream out_;
  std::unique_ptr<app::Game> game_;
};

TEST_F(ServicesRun, OnlineTheProbeReachesThePage) {
  Boot(false);
  // The answer comes over a real socket in wall time while Step advances world time, so the wait
  // is bounded by a steady clock and not by a number of steps.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // failure limit
  while (!(ConnectionDetector::Main && ConnectionDetector::Main->Available()) &&
         std::chrono::steady_clock::now() < limit) {
    world().Step();
  }
  EXPECT_TRUE(ConnectionDetector::Main && ConnectionDetector::Main->Available());
  EXPECT_GE(server_.requests(), 1);
}

TEST_F(ServicesRun, OfflineNoRequestLeavesTheProgram) {
  Boot(true);
  // Twenty simulated seconds give the detector time to probe. Silence is then checked in three
  // places: its own count, the server's count and the network journal.
  world().StepSeconds(20);
  ASSERT_NE(ConnectionDetector::Main, nullptr);
  EXPECT_FALSE(ConnectionDetector::Main->Available());
  EXPECT_EQ(ConnectionDetector::Main->probes(), 0);
  EXPECT_EQ(server_.requests(), 0);
  EXPECT_EQ(sdk::Services::Of(world()).journal("network").Count("get"), 0u);
}

}  // namespace
#endif
