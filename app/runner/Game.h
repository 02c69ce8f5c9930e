#pragma once
// Sets up a world for a run (scene systems, the first scene) and drives it headless: a fixed
// step, the automation script, and the stop conditions. The windowed frontend reuses the setup.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/automation/Automation.h"
#include "app/runner/Options.h"
#include "engine/core/World.h"

namespace app {

class Game {
 public:
  Game(const Options& options, std::string assets, std::ostream& out);
  ~Game();

  // Loads the first scene (--scene, else build index 0). Returns an exit code on failure.
  std::optional<int> Boot();
  // Runs headless until the script and --seconds are done. Returns the exit code.
  int RunHeadless(std::istream* script);
  // Why the run cannot go on, or "": a scene that a later load (the loading scene's) could not
  // bring in. Also said on stderr, once.
  std::string Failure();

  engine::World& world() { return *world_; }
  Automation& automation() { return *automation_; }
  const Options& options() const { return options_; }

 private:
  // Returns an exit code on bad input (the services' configuration).
  std::optional<int> InstallPlatform();

  Options options_;
  bool failureSaid_ = false;
  std::string assets_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<Automation> automation_;
};

}  // namespace app
