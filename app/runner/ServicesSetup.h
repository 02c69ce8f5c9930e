#pragma once
// Installs the outside services' stand-ins for a run: the configuration from --services FILE, or
// assets/config/services.json (the documented defaults, with an info line, when that file is
// missing), recording into the run's data folder.
#include <optional>
#include <string>

#include "app/runner/Options.h"
#include "engine/core/World.h"

namespace app {

// The configuration file a run reads: --services, else the assets' services.json.
std::string ServicesFile(const Options& options, const std::string& assets);

// Returns an exit code on bad input (the message, naming the file and field, is on stderr).
// Needs the world's Device (for the data folder).
std::optional<int> InstallServices(engine::World& world, const Options& options,
                                   const std::string& assets);

// True once for every request of the game's debug manager to show the log console; the window
// opens its console then.
bool TakeConsoleOpenRequest(engine::World& world);

}  // namespace app
