// Workers at work in a walkable town: trees grow apples, hired workers carry them to the stalls,
// a shopper takes one from every stall at a steady pace so that jobs keep coming. Time per frame
// for N workers, and heap allocations per worker job cycle (a gather and a delivery), counted by
// a replaced global operator new once the town runs steadily.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Prefs.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/estates/RealEstateManager.h"
#include "game/estates/Warehouse.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "game/population/ActorManager.h"
#include "game/population/Worker.h"
#include "tests/support/CountingAllocator.h"

using orchard::testing::Allocations;

namespace {

// Takes one ready item from every stall that has one every `period` seconds, as customers would,
// and asks for the refill. Allocates nothing.
struct Shopper : engine::Component {
  std::vector<Warehouse*> stalls;
  float period = 1;
  float wait = 0;
  long taken = 0;
  void Update() override {
    wait -= time().deltaTime();
    if (wait > 0) return;
    wait = period;
    for (Warehouse* stall : stalls) {
      if (Item* item = stall->RetrieveItem(true)) {
        ItemManager::instance->Forsake(item);
        ++taken;
        stall->RequestRefill();
      }
    }
  }
};

std::string Facility(const char* use, int i, float x, float z) {
  return R"({"id": ")" + std::string(use) + std::to_string(i) + R"(", "use": "$)" + use +
         R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) + "]},";
}

std::string TownJson(int trees, int stalls) {
  std::string facilities;
  for (int i = 0; i < trees; ++i)
    facilities += Facility("Tree", i, -10.0f + 4.0f * static_cast<float>(i % 2),
                           -12.0f + 3.0f * static_cast<float>(i / 2));
  for (int i = 0; i < stalls; ++i)
    facilities += Facility("Stall", i, 10.0f - 4.0f * static_cast<float>(i % 2),
                           -12.0f + 3.0f * static_cast<float>(i / 2));
  facilities.pop_back();
  const std::string slots =
      R"("children": [{"name": "Inventory", "children": [{"name": "S0"}, {"name": "S1"},
        {"name": "S2"}, {"name": "S3"}, {"name": "S4"}, {"name": "S5"}]}])";
  return R"({
 "templates": {
  "Item": {"name": "Item", "components": [{"type": "Item", "gfx": "#gfx"}],
           "children": [{"id": "gfx", "name": "Gfx"}]},
  "Model": {"name": "Model"},
  "Tree": {"name": "Tree", "tag": "RealEstate", "components": [
     {"type": "Manufacturer", "realEstateManager": "#registry", "initialAmount": 6,
      "manufactureType": "Apple_Fruit", "productionPerSecond": 2}], )" +
         slots + R"(},
  "Stall": {"name": "Stall", "tag": "RealEstate", "components": [
     {"type": "Warehouse", "realEstateManager": "#registry", "storageType": "Apple_Fruit"}], )" +
         slots + R"(},
  "Worker": {"id": "self", "name": "Worker", "tag": "Worker", "components": [
     {"type": "Worker", "pathAgent": "#self:NavAgent", "delayBetweenContinuousRequests": 0.5},
     {"type": "NavAgent", "radius": 0.3}],
   "children": [{"name": "Inventory"}]}},
 "objects": [
  {"id": "items", "components": [{"type": "ItemManager", "ItemTemplate": "$Item", "itemData": [
    {"itemType": "Cash", "template": "$Model", "topBound": 0.1},
    {"itemType": "Apple_Fruit", "template": "$Model", "topBound": 0.3}]}]},
  {"id": "finance", "components": [{"type": "FinanceMinister", "inititalAmount": 1000000}]},
  {"name": "Ground", "scale": [60, 1, 60], "components": [{"type": "NavSurface"}]},
  {"id": "lands", "components": [{"type": "Lands", "landEntrances": ["#door"],
    "towns": [{"land": "#town", "key": "town1", "conquered": true}]}]},
  {"id": "door", "position": [0, 0, -20]},
  {"id": "town", "name": "Town", "components": [{"type": "Town", "lands": "#lands",
     "realEstateManager": "#registry", "actorManager": "#manager"}],
   "children": [
    {"id": "registry", "components": [{"type": "RealEstateManager", "town": "#town"}]},
    {"id": "manager", "name": "Manager", "components": [{"type": "ActorManager",
       "town": "#town", "customersPerStall": 0, "workerParent": "#staff",
       "workerTemplate": "$Worker", "hirePrice": 1, "maxWorkers": 1000,
       "workersBeforeAds": 1000, "workerLevels": [{"capacity": 3, "movingSpeed": 5,
         "turningSpeed": 360, "acceleration": 30, "fetchDuration": 0.1, "fetchFrequency": 8,
         "releaseDuration": 0.1, "releaseFrequency": 8}]}]},
    {"id": "staff", "name": "Staff"},
    )" + facilities +
         R"(]}]})";
}

class WorkerTown {
 public:
  explicit WorkerTown(int workers) {
    engine::Log::SetEcho(false);
    world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    const int facilities = std::max(2, workers / 2);
    engine::SceneError error;
    if (!engine::SceneLoader::LoadText(world, TownJson(facilities, facilities), "bench.json",
                                       error)) {
      engine::Log::SetEcho(true);
      engine::Log::Error(error.ToString());
      return;
    }
    world.Step();
    auto* manager = world.Find("#manager")->GetComponent<ActorManager>();
    auto& shopper = world.CreateObject("Shopper").AddComponent<Shopper>();
    for (int i = 0; i < facilities; ++i)
      shopper.stalls.push_back(world.Find("#Stall" + std::to_string(i))->GetComponent<Warehouse>());
    // Each stall loses an item about as fast as a worker brings three.
    shopper.period = 1.2f * static_cast<float>(facilities) / static_cast<float>(workers);
    for (int i = 0; i < workers; ++i)
      manager->HireWorker({});
    for (Worker* w : world.Find("#staff")->GetComponentsInChildren<Worker>())
      staff.push_back(w);
    last.assign(staff.size(), WorkerState::Idle);
    world.StepSeconds(60);  // pools, path caches and lists reach their steady size
  }

  // Steps one frame and counts the deliveries that ended in it.
  void Step() {
    world.Step();
    for (std::size_t i = 0; i < staff.size(); ++i) {
      const WorkerState now = staff[i]->workerState;
      if (last[i] == WorkerState::Deliver && now != WorkerState::Deliver) ++cycles;
      last[i] = now;
    }
  }

  engine::World world{3};
  std::vector<Worker*> staff;
  std::vector<WorkerState> last;
  long cycles = 0;
};

void BM_WorkersStep(benchmark::State& state) {
  WorkerTown town(static_cast<int>(state.range(0)));
  const long before = Allocations();
  long frames = 0;
  for (auto _ : state) {
    town.Step();
    ++frames;
  }
  const long allocations = Allocations() - before;
  state.counters["cycles/s"] =
      static_cast<double>(town.cycles) / (static_cast<double>(frames) / 60.0);
  state.counters["allocs/cycle"] =
      town.cycles ? static_cast<double>(allocations) / static_cast<double>(town.cycles) : 0;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_WorkersStep)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// The registry hands a job out into the worker's own task, whose provider list keeps its
// storage from one job to the next.
void BM_DestinationToRefill(benchmark::State& state) {
  WorkerTown town(1);
  auto* registry = town.world.Find("#registry")->GetComponent<RealEstateManager>();
  auto* stall = town.world.Find("#Stall0")->GetComponent<Warehouse>();
  RealEstateManager::RefillTask task;
  registry->refills.emplace_back(stall);
  registry->DestinationToRefill(task);  // the task's storage, once
  const long before = Allocations();
  long calls = 0;
  for (auto _ : state) {
    registry->refills.emplace_back(stall);
    registry->DestinationToRefill(task);
    benchmark::DoNotOptimize(task);
    ++calls;
  }
  state.counters["allocs/call"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_DestinationToRefill);

}  // namespace

BENCHMARK_MAIN();
