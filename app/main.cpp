// The `orchard` program: the game window, or a headless run for tests, bots and scripts.
#include <fstream>
#include <iostream>

#include "app/runner/Game.h"
#include "app/runner/Options.h"
#include "engine/core/Log.h"

#ifdef ORCHARD_HAS_FRONTEND
#include "frontend/Frontend.h"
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

  app::Game game(options, app::FindAssets(options, argv[0]), std::cout);
  if (auto code = game.Boot()) return *code;
  if (options.headless) return game.RunHeadless(script);
#ifdef ORCHARD_HAS_FRONTEND
  return frontend::RunWindowed(game, script);
#else
  std::cerr << "orchard: this build has no window; run with --headless\n";
  return app::kExitRuntime;
#endif
}
