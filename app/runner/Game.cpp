#include "app/runner/Game.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "app/runner/GameCommands.h"
#include "app/runner/GameInspectors.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/Scenes.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsCommands.h"
#include "engine/ui/Joystick.h"
#include "engine/web/WebClient.h"

namespace app {
namespace {
std::atomic<bool> gInterrupted{false};  // set from the signal handler only
extern "C" void OnInterrupt(int) {
  gInterrupted = true;
}
}  // namespace

Game::Game(const Options& options, std::string assets, std::ostream& out)
    : options_(options),
      assets_(std::move(assets)),
      world_(std::make_unique<engine::World>(options.seed)),
      automation_(std::make_unique<Automation>(*world_, out)) {
  AddGameInspectors(*automation_);
  AddGameCommands(*automation_, *world_);
  // `stick` moves every on-screen joystick, as a thumb on the screen would.
  automation_->SetStickSink([this](float x, float z) {
    for (auto* stick : world_->FindObjectsOfType<engine::Joystick>(true))
      stick->SetAxes(x, z);
  });
}

Game::~Game() {
  world_->Quit();
  automation_.reset();
  world_.reset();
}

void Game::InstallPlatform() {
  engine::DeviceSettings device;
  device.memoryMb = options_.memoryMb;
  if (options_.devBuild) device.developmentBuild = true;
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
  world_->Emplace<engine::WebClient>(world_->mainThread());

  automation_->Register("prefs", "prefs KEY", [&store](const Automation::Call& c, std::string& e) {
    return engine::PrefsGetCommand(store, c.rest, e);
  });
  automation_->Register("prefs-set", "prefs-set KEY int|float|string VALUE",
                        [&store](const Automation::Call& c, std::string& e) {
                          return engine::PrefsSetCommand(store, c.rest, e);
                        });
  automation_->Register("prefs-delete", "prefs-delete KEY",
                        [&store](const Automation::Call& c, std::string& e) {
                          return engine::PrefsDeleteCommand(store, c.rest, e);
                        });
}

std::optional<int> Game::Boot() {
  InstallPlatform();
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
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  engine::World& w = *world_;
  if (script) {
    std::string line;
    int number = 0;
    while (!gInterrupted && !automation_->quitRequested() && std::getline(*script, line)) {
      ++number;
      if (!automation_->Execute(line, number) && options_.strict) return kExitBadInput;
    }
    if (automation_->quitRequested() || !options_.seconds) return kExitOk;
  }
  // With no script and no --seconds the game runs until it is interrupted.
  const double limit = options_.seconds.value_or(-1);
  while (!gInterrupted && !automation_->quitRequested() &&
         (limit < 0 || w.time().unscaledTime() + 1e-9 < limit)) {
    w.Step();
  }
  return kExitOk;
}

}  // namespace app
