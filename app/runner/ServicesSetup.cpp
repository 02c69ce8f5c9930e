/*
 * Chooses and loads the services' configuration, then places one sdk::Services in the world. A
 * file that does not load ends InstallServices before that last step, so the world gets no
 * half-configured services.
 */
#include "app/runner/ServicesSetup.h"

#include <filesystem>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "sdk/console/ConsoleHost.h"
#include "sdk/core/Services.h"

namespace app {

// Empty when there is neither an option nor an assets folder, which the caller takes as "use the
// defaults".
std::string ServicesFile(const Options& options, const std::string& assets) {
  if (!options.services.empty()) return options.services;
  if (assets.empty()) return {};
  return (std::filesystem::path(assets) / "config" / "services.json").string();
}

std::optional<int> InstallServices(engine::World& world, const Options& options,
                                   const std::string& assets) {
  sdk::ServicesSetup setup;
  setup.headless = options.headless;
  if (const auto* device = world.Get<engine::Device>()) {
    setup.dataDir = device->PersistentDataPath();
  }
  const std::string file = ServicesFile(options, assets);
  std::error_code ec;
  // Only the default file may be missing. A file named with --services goes to Load even if it
  // does not exist, so a mistyped path stops the run instead of quietly using defaults.
  const bool optional = options.services.empty();
  if (file.empty() || (optional && !std::filesystem::exists(file, ec))) {
    engine::Log::Info("Services: no " + (file.empty() ? std::string("services.json") : file) +
                      "; the stand-ins use their built-in defaults");
  } else {
    sdk::ConfigError error;
    auto config = sdk::ServicesConfig::Load(file, error);
    if (!config) {
      std::cerr << "orchard: " << error.ToString() << '\n';
      return kExitBadInput;
    }
    setup.config = std::move(*config);
  }
  world.Emplace<sdk::Services>(world, std::move(setup));
  return std::nullopt;
}

bool TakeConsoleOpenRequest(engine::World& world) {
  auto* host = world.Get<sdk::console::ConsoleHost>();
  return host && host->TakeOpenRequest();
}

}  // namespace app
