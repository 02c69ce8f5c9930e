// The debug console switch: a release build logs nothing until a long press opens the console
// (once), also with the game paused at time scale 0; a development build logs from the start;
// test mode treats it as a release build; a later scene's switch carries on what was opened.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "game/services/DebugManager.h"
#include "sdk/console/ConsoleHost.h"
#include "sdk/console/LogConsole.h"
#include "tests/game/services/ServicesWorld.h"

namespace {

using TorvaskAssets::DebugConsole::DebugManager;

class DebugManagerTest : public services::testing::ServicesWorld {
 protected:
  // The console template under an inactive holder, as the scenes keep it, and a manager set to
  // `hold` seconds (added to an inactive object so its fields are set before Awake).
  DebugManager& MakeManager(bool developmentBuild, float hold = 2, bool testMode = false) {
    Install("{}", developmentBuild);
    engine::SceneObject& holder = world_.CreateObject("ConsoleTemplates");
    holder.SetActive(false);
    engine::SceneObject& console = world_.CreateObject("LogConsole", &holder.transform());
    console.AddComponent<sdk::console::LogConsole>();
    engine::SceneObject& corner = world_.CreateObject("ConsoleCorner");
    corner.SetActive(false);
    auto& manager = corner.AddComponent<DebugManager>();
    manager._logConsoleTemplate = &console;
    manager._holdDuration = hold;
    manager._testMode = testMode;
    corner.SetActive(true);
    return manager;
  }
  int Consoles() {
    return static_cast<int>(world_.FindObjectsOfType<sdk::console::LogConsole>().size());
  }
  sdk::console::ConsoleHost& Host() { return sdk::console::ConsoleHost::Of(world_); }
};

TEST_F(DebugManagerTest, AReleaseBuildLogsNothingUntilTheHoldOpensTheConsoleOnce) {
  DebugManager& manager = MakeManager(/*developmentBuild=*/false, 2);
  EXPECT_FALSE(engine::Log::Enabled());
  engine::Log::Warning("a line of another part");
  manager.PointerDown();
  world_.StepSeconds(1.5);
  manager.PointerUp();  // let go early: the count starts again
  manager.PointerDown();
  world_.StepSeconds(1.5);
  EXPECT_FALSE(manager.isDebugging());
  EXPECT_EQ(Consoles(), 0);
  world_.StepSeconds(0.6);
  EXPECT_TRUE(manager.isDebugging());
  EXPECT_TRUE(engine::Log::Enabled());
  EXPECT_EQ(Consoles(), 1);
  EXPECT_TRUE(Host().TakeOpenRequest());
  manager.PointerUp();
  manager.PointerDown();
  world_.StepSeconds(3);
  EXPECT_EQ(Consoles(), 1) << "later holds do nothing";
  EXPECT_FALSE(log_.Contains("a line of another part"));
}

TEST_F(DebugManagerTest, AHoldOpensTheConsoleWhileTheGameIsPaused) {
  DebugManager& manager = MakeManager(false, 2);
  world_.time().SetTimeScale(0);
  manager.PointerDown();
  world_.StepFrames(119);
  EXPECT_FALSE(manager.isDebugging());
  world_.StepFrames(2);
  EXPECT_TRUE(manager.isDebugging()) << "the hold counts real seconds, not game seconds";
  EXPECT_EQ(Consoles(), 1);
}

TEST_F(DebugManagerTest, ADevelopmentBuildLogsAndShowsTheConsoleFromTheStart) {
  DebugManager& manager = MakeManager(/*developmentBuild=*/true);
  EXPECT_TRUE(manager.isDebugging());
  EXPECT_TRUE(engine::Log::Enabled());
  EXPECT_EQ(Consoles(), 1);
}

TEST_F(DebugManagerTest, TestModeStartsADevelopmentBuildSilent) {
  DebugManager& manager = MakeManager(true, 2, /*testMode=*/true);
  EXPECT_FALSE(manager.isDebugging());
  EXPECT_FALSE(engine::Log::Enabled());
  EXPECT_EQ(Consoles(), 0);
}

TEST_F(DebugManagerTest, ALaterScenesSwitchCarriesOnWhatWasOpened) {
  DebugManager& first = MakeManager(false, 0.5f);
  first.PointerDown();
  world_.StepSeconds(1);
  ASSERT_TRUE(first.isDebugging());
  engine::SceneObject& corner = world_.CreateObject("ConsoleCorner (2)");
  auto& later = corner.AddComponent<DebugManager>();
  EXPECT_TRUE(later.isDebugging());
  EXPECT_TRUE(engine::Log::Enabled()) << "a later scene does not silence the log again";
}

TEST_F(DebugManagerTest, AHoldDurationThatIsNoDurationIsReplacedWithAWarning) {
  DebugManager& manager = MakeManager(false, -1);
  EXPECT_EQ(manager._holdDuration, DebugManager::kDefaultHold);
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Warning, "_holdDuration -1.000000 is not a duration"));
  manager.PointerDown();
  world_.Step();
  EXPECT_FALSE(manager.isDebugging()) << "a negative hold would open at the first touch";
}

// The press comes through the UI like a finger: down on the corner's graphic, up anywhere.
TEST_F(DebugManagerTest, APressOnTheCornersGraphicReachesTheSwitch) {
  DebugManager& manager = MakeManager(false, 1);
  engine::SceneObject& canvas = world_.CreateObject("DebugConsole");
  canvas.AddComponent<engine::Canvas>().sortingOrder = 100;
  auto& rect = canvas.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  engine::SceneObject& corner = manager.gameObject();
  corner.transform().SetParent(&canvas.transform(), false);
  auto& cornerRect = corner.AddComponent<engine::RectTransform>();
  cornerRect.anchorMin = cornerRect.anchorMax = cornerRect.pivot = {1, 1};
  cornerRect.sizeDelta = {160, 160};
  corner.AddComponent<engine::Image>().color = {1, 1, 1, 0};
  auto& input = world_.GetOrEmplace<engine::UIInput>();
  world_.Step();
  input.PointerDown({1070, 1910});  // the top-right corner of the default 1080 x 1920 screen
  world_.Step();
  EXPECT_TRUE(manager.isPressed());
  world_.StepSeconds(1.1);
  EXPECT_TRUE(manager.isDebugging());
  input.PointerUp({500, 500});
  world_.Step();
  EXPECT_FALSE(manager.isPressed());
}

}  // namespace
