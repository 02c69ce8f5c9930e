#include "app/runner/Game.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Joystick.h"

namespace app {
namespace {
std::atomic<bool> gInterrupted{false};  // set from the signal handler only
extern "C" void OnInterrupt(int) { gInterrupted = true; }
}  // namespace

Game::Game(const Options& options, std::string assets, std::ostream& out)
    : options_(options),
      assets_(std::move(assets)),
      world_(std::make_unique<engine::World>(options.seed)),
      automation_(std::make_unique<Automation>(*world_, out)) {
  // `stick` moves every on-screen joystick, as a thumb on the screen would.
  automation_->SetStickSink([this](float x, float z) {
    for (auto* stick : world_->FindObjectsOfType<engine::Joystick>(true)) stick->SetAxes(x, z);
  });
}

Game::~Game() {
  world_->Quit();
  automation_.reset();
  world_.reset();
}

std::optional<int> Game::Boot() {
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
