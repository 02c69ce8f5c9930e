// The debug console in the real window (hidden, software OpenGL), with the game scene started
// as the program starts it: a press on the top-right corner, held, switches the log on and
// opens the window's log console, as the program wires it. The hold is set to 0 so that the
// first frame of the press completes it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/runner/Game.h"
#include "app/runner/ServicesSetup.h"
#include "engine/core/Log.h"
#include "frontend/Frontend.h"
#include "frontend/WindowedSession.h"
#include "game/services/DebugManager.h"
#include "tests/frontend/GlTestWindow.h"
#include "tests/support/TempFolder.h"

namespace frontend::tests {
namespace {

constexpr glm::ivec2 kWindow{270, 480};

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

TEST(DebugConsoleInWindow, AHeldCornerSwitchesTheLogOnAndOpensTheConsole) {
  GlWindow* shared = GlTestWindow::Get();
  if (!shared) GTEST_SKIP() << GlTestWindow::Reason();
  engine::Log::SetEcho(false);
  engine::testing::TempFolder temp;
  app::Options options;
  options.scene = SourcePath("assets/scenes/game.json");
  options.dataDir = (temp / "data").string();
  options.releaseBuild = true;  // also where the build type is Debug
  std::ostringstream out;
  app::Game game(options, SourcePath("assets"), out);

  WindowOptions window;
  window.size = kWindow;
  window.hidden = true;
  window.vsync = false;
  window.samples = 0;
  window.videoDriver = shared->driver();
  window.assets = SourcePath("assets");
  window.consoleRequested = [&game] { return app::TakeConsoleOpenRequest(game.world()); };
  WindowedSession* running = nullptr;
  std::vector<bool> logOn, consoleOpen;
  int frame = 0;
  window.beforeFrame = [&](engine::World& world) {
    ++frame;
    if (frame == 2) {
      auto* manager = world.FindObjectOfType<TorvaskAssets::DebugConsole::DebugManager>();
      if (!manager) return false;
      manager->_holdDuration = 0;
      PushMouse(SDL_MOUSEBUTTONDOWN, kWindow.x - 4, 4);  // the top-right corner
    }
    if (frame == 6) PushMouse(SDL_MOUSEBUTTONUP, kWindow.x - 4, 4);
    logOn.push_back(engine::Log::Enabled());
    consoleOpen.push_back(running->console() && running->console()->open());
    return frame < 8;
  };
  std::string error;
  auto session = OpenWindow(game.world(), window, error);
  ASSERT_TRUE(session) << error;
  running = session.get();
  ASSERT_FALSE(game.Boot().has_value());
  ASSERT_EQ(frontend::Run(*session), 0);
  const bool hasConsole = running->console() != nullptr;
  session.reset();
  engine::Log::SetEcho(true);
  ASSERT_EQ(logOn.size(), 8u) << "the scene has no debug manager";
  EXPECT_FALSE(logOn[1]) << "a release build starts silent";
  EXPECT_TRUE(logOn.back()) << "the hold switched the log on";
  if (!hasConsole) GTEST_SKIP() << "no log console on this OpenGL context";
  EXPECT_FALSE(consoleOpen[1]);
  EXPECT_TRUE(consoleOpen.back()) << "the window opened its console";
}

}  // namespace
}  // namespace frontend::tests
