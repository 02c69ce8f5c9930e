// Customers coming into being: the game scene booted headless as `orchard` boots it, on a store
// that already owns every facility of the first town, its cashier and ten workers. The town
// makes its pool of customers when its stalls register and then releases them one at a time.
// Per frame (fixed 1/60 s step) of the first simulated minute the step's wall and thread CPU
// time are taken, with the customers made in that frame; the figures are the slowest frame, the
// slowest frame that made customers, and the most customers made in one frame. Never fails on
// speed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/Game.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/population/ActorManager.h"
#include "game/population/Customer.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TempFolder.h"

using orchard::testing::Allocations;

namespace {

constexpr int kFrames = 60 * 60;  // the first simulated minute
constexpr int kWorkers = 10;

std::string Assets() {
  const char* src = std::getenv("ORCHARD_SOURCE_DIR");
  return std::string(src ? src : ORCHARD_BENCH_SOURCE_DIR) + "/assets";
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const nlohmann::json* FindById(const nlohmann::json& object, const std::string& id) {
  if (!object.is_object()) return nullptr;
  if (object.contains("id") && object["id"].is_string() && object["id"] == id) return &object;
  if (!object.contains("children")) return nullptr;
  for (const auto& child : object["children"]) {
    if (const nlohmann::json* found = FindById(child, id)) return found;
  }
  return nullptr;
}

const nlohmann::json* Component(const nlohmann::json* object, const std::string& type) {
  if (!object || !object->contains("components")) return nullptr;
  for (const auto& c : (*object)["components"]) {
    if (c.is_object() && c.value("type", "") == type) return &c;
  }
  return nullptr;
}

// Writes every purchase of the first town, its cashier and the hires into a fresh store. The
// keys come from the scene: the registry's properties and the first town's key.
std::string SeedStore(const std::string& scenePath, const std::filesystem::path& dataDir) {
  std::ifstream in(scenePath);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json scene = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || scene.is_discarded()) return scenePath + ": cannot read the scene";
  const nlohmann::json* estates = nullptr;
  const nlohmann::json* lands = nullptr;
  if (!scene.contains("objects")) return scenePath + ": no objects";
  for (const auto& root : scene["objects"]) {
    estates = estates ? estates : Component(FindById(root, "registry"), "RealEstateManager");
    lands = lands ? lands : Component(FindById(root, "lands"), "Lands");
  }
  if (!estates || !lands) return scenePath + ": no #registry RealEstateManager or #lands Lands";
  std::string townKey;
  for (const auto& town : lands->value("towns", nlohmann::json::array())) {
    if (town.value("land", "") == "#town1") townKey = town.value("key", "");
  }
  if (townKey.empty()) return scenePath + ": #lands names no key for #town1";
  engine::PrefsSettings settings;
  settings.dataDir = dataDir;
  engine::Prefs prefs(settings);
  for (const auto& property : estates->value("realEstates", nlohmann::json::array()))
    prefs.SetInt(townKey + property.value("key", ""), 1);
  prefs.SetInt(townKey + "Cashier", 1);
  prefs.SetInt(townKey + "Workers", kWorkers);
  prefs.Save();
  return "";
}

void BM_CustomersFromBoot(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::testing::TempFolder data;
  const std::string scenePath = Assets() + "/scenes/game.json";
  if (std::string failure = SeedStore(scenePath, data / "data"); !failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  app::Options options;
  options.headless = true;
  options.dataDir = (data / "data").string();
  options.scene = scenePath;
  std::ostringstream out;
  auto game = std::make_unique<app::Game>(options, Assets(), out);
  if (game->Boot().has_value()) {
    state.SkipWithError("the game did not boot");
    return;
  }
  engine::World& world = game->world();

  struct Frame {
    double ms, cpuMs;
    long made, allocations;
  };
  std::vector<Frame> frames;
  frames.reserve(kFrames);
  long customers = static_cast<long>(world.FindObjectsOfType<Customer>(true).size());
  for (auto _ : state) {
    const long allocationsBefore = Allocations();
    const double cpuBefore = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    world.Step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double cpuMs = (ThreadSeconds() - cpuBefore) * 1e3;
    const long allocations = Allocations() - allocationsBefore;
    state.SetIterationTime(took.count());
    const long now = static_cast<long>(world.FindObjectsOfType<Customer>(true).size());
    frames.push_back({took.count() * 1e3, cpuMs, now - customers, allocations});
    customers = now;
  }
  // The first frame starts every component of the scene (and rebuilds the navigation mesh
  // around the bought facilities); the later ones are play.
  auto& c = state.counters;
  c["customers"] = static_cast<double>(customers);
  c["first_ms"] = frames.front().cpuMs;
  c["first_made"] = static_cast<double>(frames.front().made);
  double laterMax = 0, laterMakingMax = 0;
  long laterMade = 0, laterMakingFrames = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    laterMax = std::max(laterMax, frames[i].cpuMs);
    if (frames[i].made <= 0) continue;
    laterMade += frames[i].made;
    ++laterMakingFrames;
    laterMakingMax = std::max(laterMakingMax, frames[i].cpuMs);
  }
  c["later_max_cpu_ms"] = laterMax;
  c["later_made"] = static_cast<double>(laterMade);
  c["later_making_frames"] = static_cast<double>(laterMakingFrames);
  c["later_making_max_cpu_ms"] = laterMakingMax;
  game.reset();
  engine::Log::SetEcho(true);
}
BENCHMARK(BM_CustomersFromBoot)
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
