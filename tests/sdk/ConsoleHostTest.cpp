// The log console stand-in: a console that comes into the scene asks to be shown, and the
// window takes each request once.
#include <gtest/gtest.h>

#include "sdk/console/ConsoleHost.h"
#include "sdk/console/LogConsole.h"
#include "tests/sdk/StandInWorld.h"

namespace {

class ConsoleHostTest : public sdk::testing::StandInWorld {};

TEST_F(ConsoleHostTest, AConsoleComingIntoTheSceneAsksOnceToBeShown) {
  Install();
  auto& host = sdk::console::ConsoleHost::Of(world_);
  EXPECT_FALSE(host.TakeOpenRequest());
  world_.CreateObject("Console").AddComponent<sdk::console::LogConsole>();
  EXPECT_TRUE(host.TakeOpenRequest());
  EXPECT_FALSE(host.TakeOpenRequest()) << "a request is taken once";
  EXPECT_EQ(host.requests(), 1);
  EXPECT_EQ(Journal("console").Count("open"), 1u);
}

}  // namespace
