// Cost of one physics step (sync, broadphase, trigger events) as a town grows at constant
// density. BM_TriggerStep: 70% static colliders (walls, trees, facility triggers), 30% moving
// actors with a solid body and a trigger each, all walking every step. BM_TenPercentMoving:
// the budget's town, where a tenth of the colliders move each step and the rest stand still,
// half of them on objects not marked static (facility parts, resting actors), which cost
// nothing beyond the broadphase. BM_AtRest: that town with nobody walking. Per-step time should
// grow linearly with the collider count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

struct Listener : Component {
  void OnTriggerEnter(Collider&) override { ++calls; }
  void OnTriggerStay(Collider&) override { ++calls; }
  void OnTriggerExit(Collider&) override { ++calls; }
  long calls = 0;
};

struct Town {
  explicit Town(int count) : rng(5) {
    side = std::sqrt(static_cast<float>(count)) * 3.0f;  // one collider per 9 square units
    std::uniform_real_distribution<float> at(0, side), unit(0, 1);
    for (int i = 0; i < count; ++i) {
      SceneObject& o = world.CreateObject("c" + std::to_string(i));
      o.transform().SetPosition({at(rng), 0, at(rng)});
      o.AddComponent<Listener>();
      if (i % 10 < 7) {
        o.SetStatic(true);
        if (unit(rng) < 0.3f) {
          auto& stall = o.AddComponent<BoxCollider>();
          stall.size = {3, 2, 3};
          stall.isTrigger = true;
        } else {
          o.AddComponent<BoxCollider>().size = {1, 3, 1 + 3 * unit(rng)};
        }
      } else {
        auto& body = o.AddComponent<CapsuleCollider>();
        body.radius = 0.4f;
        body.height = 1.8f;
        o.AddComponent<SphereCollider>().isTrigger = true;
        walkers.push_back(&o.transform());
        headings.push_back(unit(rng) * 6.2831853f);
      }
    }
    world.Step();
  }

  // Actors walk and turn at the town's edges, as customers and workers do.
  void Walk() {
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      glm::vec3 p = walkers[i]->position();
      p += glm::vec3(std::cos(headings[i]), 0, std::sin(headings[i])) * 0.08f;
      if (p.x < 0 || p.x > side || p.z < 0 || p.z > side) headings[i] += 3.1415926f;
      walkers[i]->SetPosition(p);
    }
  }

  World world;
  std::mt19937 rng;
  float side;
  std::vector<Transform*> walkers;
  std::vector<float> headings;
};

void BM_TriggerStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Town town(count);
  PhysicsWorld& physics = *town.world.Get<PhysicsWorld>();
  for (auto _ : state) {
    town.Walk();
    physics.Step();
  }
  state.SetComplexityN(count);
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  state.counters["contacts"] = static_cast<double>(physics.contactCount());
  state.counters["ns_per_collider"] = benchmark::Counter(
      static_cast<double>(physics.colliderCount()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_TriggerStep)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// Exactly `count` colliders, one per object: half static (stall triggers and walls), two fifths
// standing still on moving objects, one tenth walking.
struct StillTown {
  explicit StillTown(int count) : rng(9) {
    side = std::sqrt(static_cast<float>(count)) * 3.0f;
    std::uniform_real_distribution<float> at(0, side), unit(0, 1);
    for (int i = 0; i < count; ++i) {
      SceneObject& o = world.CreateObject("c" + std::to_string(i));
      o.transform().SetPosition({at(rng), 0, at(rng)});
      o.AddComponent<Listener>();
      const int kind = i % 10;
      if (kind < 5) {
        o.SetStatic(true);
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = kind < 2;
        box.size = box.isTrigger ? glm::vec3(3, 2, 3) : glm::vec3(1, 3, 1 + 3 * unit(rng));
      } else if (kind < 9) {
        auto& part = o.AddComponent<BoxCollider>();  // a facility part or a resting actor
        part.size = {1, 2, 1};
        part.isTrigger = kind % 2 == 0;
      } else {
        o.AddComponent<SphereCollider>().isTrigger = true;
        walkers.push_back(&o.transform());
        headings.push_back(unit(rng) * 6.2831853f);
      }
    }
    world.Step();
  }

  void Walk() {
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      glm::vec3 p = walkers[i]->position();
      p += glm::vec3(std::cos(headings[i]), 0, std::sin(headings[i])) * 0.08f;
      if (p.x < 0 || p.x > side || p.z < 0 || p.z > side) headings[i] += 3.1415926f;
      walkers[i]->SetPosition(p);
    }
  }

  World world;
  std::mt19937 rng;
  float side;
  std::vector<Transform*> walkers;
  std::vector<float> headings;
};

// Microseconds per step of each town size, for the budget line printed at the end.
std::map<int, double>& StepUs() {
  static std::map<int, double> figures;
  return figures;
}

void BM_TenPercentMoving(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  StillTown town(count);
  PhysicsWorld& physics = *town.world.Get<PhysicsWorld>();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    town.Walk();
    physics.Step();
  }
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  StepUs()[count] = took.count() / static_cast<double>(state.iterations());
  state.SetComplexityN(count);
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  state.counters["moving"] = static_cast<double>(town.walkers.size());
  state.counters["contacts"] = static_cast<double>(physics.contactCount());
  state.counters["ns_per_collider"] = benchmark::Counter(
      static_cast<double>(physics.colliderCount()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_TenPercentMoving)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The same town with nobody walking: what colliders at rest cost (a look at each, and the Stay
// events of the contacts that stay open).
void BM_AtRest(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  StillTown town(count);
  PhysicsWorld& physics = *town.world.Get<PhysicsWorld>();
  for (auto _ : state)
    physics.Step();
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  state.counters["contacts"] = static_cast<double>(physics.contactCount());
  state.counters["ns_per_collider"] = benchmark::Counter(
      static_cast<double>(physics.colliderCount()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AtRest)->Arg(250)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void PrintBudget() {
  const auto& figures = StepUs();
  if (figures.empty()) return;
  std::printf("\nBM_TenPercentMoving, per collider:");
  for (const auto& [count, us] : figures)
    std::printf("  %d: %.1f ns", count, 1e3 * us / count);
  std::printf("\n");
  if (auto it = figures.find(2000); it != figures.end()) {
    std::printf("Budget: 2,000 colliders with 10%% moving <= 100 us per step: %.1f us, %s\n",
                it->second, it->second <= 100 ? "met" : "NOT met");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  PrintBudget();
  benchmark::Shutdown();
  return 0;
}
