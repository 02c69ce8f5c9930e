// The `orchard` program: the game window, or a headless run for tests, bots and scripts.
#include <fstream>
#include <iostream>

#include "app/runner/Game.h"
#include "app/runner/Options.h"
#include "app/runner/ServicesSetup.h"
#include "engine/core/Log.h"

#ifdef ORCHARD_HAS_FRONTEND
#include "frontend/Frontend.h"
#endif

#ifdef ORCHARD_HAS_FRONTEND
namespace {
// The window opens before the first scene loads so that its sounds reach the device. A script
// runs one line per frame while the window shows the game.
int RunInWindow(app::Game& game, const app::Options& options, const std::string& assets,
                std::istream* script) {
  frontend::WindowOptions window;
  window.assets = assets;
  window.screenshot = options.screenshot;
  window.seconds = options.seconds;
  // The game's debug manager opens the log console with a long press (or at start in a
  // development build).
  window.consoleRequested = [&game] { return app::TakeConsoleOpenRequest(game.world()); };
  int lineNumber = 0;
  bool badLine = false;
  bool failed = false;
  window.beforeFrame = [&](engine::World&) {
    if (!game.Failure().empty()) failed = true;  // the window closes; stderr says why
    if (failed) return false;
    if (!script || game.automation().quitRequested()) return !game.automation().quitRequested();
    std::string line;
    if (std::getline(*script, line)) {
      if (!game.automation().Execute(line, ++lineNumber) && options.strict) badLine = true;
    }
    return !badLine && !game.automation().quitRequested();
  };
  std::string error;
  auto session = frontend::OpenWindow(game.world(), window, error);
  if (!session) {
    std::cerr << "orchard: cannot open the game window: " << error
              << " (run with --headless to play without one)\n";
    return app::kExitRuntime;
  }
  if (auto code = game.Boot()) return *code;
  int code = frontend::Run(*session);
  session.reset();
  return badLine || failed ? app::kExitBadInput : code;
}
}  // namespace
#endif

int main(int argc, char** argv) {
  app::Options options;
  if (auto code = app::ParseOptions(argc, argv, options)) return *code;

  std::ifstream file;
  std::istream* script = nullptr;
  if (options.script == "-") {
    script = &std::cin;
  } else if (!options.script.empty()) {
    file.open(options.script);
    if (!file) {
      std::cerr << "orchard: cannot open script '" << options.script << "'\n";
      return app::kExitBadInput;
    }
    script = &file;
  }

  const std::string assets = app::FindAssets(options, argv[0]);
  app::Game game(options, assets, std::cout);
  if (options.headless) {
    if (auto code = game.Boot()) return *code;
    return game.RunHeadless(script);
  }
#ifdef ORCHARD_HAS_FRONTEND
  return RunInWindow(game, options, assets, script);
#else
  std::cerr << "orchard: this build has no window; run with --headless\n";
  return app::kExitRuntime;
#endif
}
