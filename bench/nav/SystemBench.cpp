// A world step with walking NavAgent components: the crowd plus reading and writing transforms.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchTown.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"

namespace {

void AddTown(engine::World& world) {
  engine::SceneObject& ground = world.CreateObject("Ground");
  ground.transform().SetLocalScale({80, 1, 80});
  ground.AddComponent<engine::NavSurface>();
  for (int x = -3; x <= 3; ++x) {
    for (int z = -3; z <= 3; ++z) {
      engine::SceneObject& o = world.CreateObject("Stall");
      o.transform().SetPosition({static_cast<float>(x) * 10.0f, 1, static_cast<float>(z) * 10.0f});
      o.AddComponent<engine::NavObstacle>().size = {4, 2, 3};
    }
  }
}

void BM_WorldStepWithAgents(benchmark::State& state) {
  engine::World world(42);
  AddTown(world);
  std::vector<engine::NavAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject& o = world.CreateObject("Customer");
    agents.push_back(&o.AddComponent<engine::NavAgent>());
  }
  world.NotifySceneLoaded();
  engine::NavSystem& nav = *world.Get<engine::NavSystem>();
  for (engine::NavAgent* a : agents) {
    engine::NavPoint p;
    nav.mesh().RandomPoint(world.random(), p);
    a->Warp(p.position);
  }
  auto retarget = [&] {
    for (engine::NavAgent* a : agents) {
      if (a->pathPending() || a->velocity() != glm::vec3(0.0f)) continue;
      engine::NavPoint p;
      nav.mesh().RandomPoint(world.random(), p);
      a->SetDestination(p.position);
    }
  };
  for (int i = 0; i < 300; ++i) {
    retarget();
    world.Step();
  }
  for (auto _ : state) {
    retarget();
    world.Step();
  }
}

}  // namespace

BENCHMARK(BM_WorldStepWithAgents)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
