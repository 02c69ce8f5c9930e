#include "app/runner/Game.h"

#include <filesystem>
#include <iostream>

#include "app/runner/GameProtocol.h"
#include "app/runner/Interrupt.h"
#include "app/runner/ScriptRun.h"
#include "app/runner/ServicesSetup.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/Scenes.h"
#include "engine/store/Prefs.h"
#include "engine/web/WebClient.h"
#include "game/ads/mediation/adapters/AdapterPorts.h"
#include "sdk/ads/AdOverlay.h"

namespace app {

Game::Game(const Options& options, std::string assets, std::ostream& out)
    : options_(options),
      assets_(std::move(assets)),
      world_(std::make_unique<engine::World>(options.seed)),
      automation_(std::make_unique<Automation>(*world_, out)) {
  InstallGameProtocol(*automation_, *world_);
}

Game::~Game() {
  world_->Quit();
  automation_.reset();
  world_.reset();
  // The release-build silence (the debug manager's) belongs to this run, not to the process.
  engine::Log::SetEnabled(true);
}

std::optional<int> Game::InstallPlatform() {
  engine::DeviceSettings device;
  device.memoryMb = options_.memoryMb;
  if (options_.devBuild) {
    device.developmentBuild = true;
  } else if (options_.releaseBuild) {
    device.developmentBuild = false;
  }
  // Headless runs are reproducible: connectivity is whatever the options say, never the host's.
  if (options_.offline) {
    device.reachability = engine::NetworkReachability::NotReachable;
  } else if (options_.headless) {
    device.reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  device.dataDir = options_.dataDir;
  world_->Emplace<engine::Device>(device);
  engine::PrefsSettings prefs;
  // The store applies the same folder rules itself, so a refused --data-dir never falls back to
  // the default folder.
  prefs.dataDir = options_.dataDir;
  auto& store = world_->Emplace<engine::Prefs>(prefs);
  // Nobody answers the loading scene's privacy question in a headless run: it counts as agreed.
  if (options_.headless && !options_.askPrivacy && !store.HasKey("PrivacyPolicy")) {
    store.SetString("PrivacyPolicy", "Agree");
  }
  world_->Emplace<engine::WebClient>(world_->mainThread());
  if (auto code = InstallServices(*world_, options_, assets_)) return code;
  Drevanto::InstallAdapterPorts(*world_);
  // A window shows the ads' overlays; headless runs answer them by configuration and automation.
  if (!options_.headless) world_->Emplace<sdk::ads::AdOverlay>(*world_);
  return std::nullopt;
}

std::optional<int> Game::Boot() {
  if (auto code = InstallPlatform()) return code;
  auto& scenes = world_->Emplace<engine::Scenes>(*world_);
  std::error_code ec;
  if (!assets_.empty() && std::filesystem::is_directory(assets_ + "/audio", ec)) {
    world_->GetOrEmplace<engine::AudioLibrary>().LoadFolder(assets_ + "/audio");
  }
  engine::SceneError error;
  if (!options_.scene.empty()) {
    if (!scenes.LoadFileNow(options_.scene, error)) {
      std::cerr << "orchard: cannot load scene: " << error.ToString() << '\n';
      return kExitBadInput;
    }
    return std::nullopt;
  }
  if (assets_.empty()) {
    std::cerr << "orchard: no assets folder found (use --assets DIR or set ORCHARD_ASSETS)\n";
    return kExitRuntime;
  }
  if (!scenes.LoadBuildList(assets_ + "/scenes/build.json", error) || !scenes.LoadNow(0, error)) {
    std::cerr << "orchard: cannot load scene: " << error.ToString() << '\n';
    return kExitBadInput;
  }
  return std::nullopt;
}

int Game::RunHeadless(std::istream* script) {
  InstallInterruptHandlers();
  ScriptSettings settings;
  settings.strict = options_.strict;
  settings.seconds = options_.seconds;
  settings.interrupt = PendingInterrupt;
  settings.failure = [this] { return Failure(); };
  return RunScript(*automation_, *world_, script, settings).exitCode;
}

std::string Game::Failure() {
  const auto* scenes = world_->Get<engine::Scenes>();
  const engine::SceneError* error = scenes ? scenes->lastLoadFailure() : nullptr;
  if (!error) return {};
  std::string message = "cannot load scene: " + error->ToString();
  if (!failureSaid_) std::cerr << "orchard: " << message << '\n';
  failureSaid_ = true;
  return message;
}

}  // namespace app
