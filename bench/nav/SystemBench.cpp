// A world step with walking NavAgent components: the crowd plus reading and writing transforms;
// and what a purchase (a stall-sized obstacle appearing or going) costs the main thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// The town with `count` agents walking between random points, warmed up.
class WalkingTown {
 public:
  WalkingTown(int count, engine::NavBuildSettings settings = {}) : world_(42) {
    world_.Emplace<engine::NavSystem>(world_, settings);
    AddTown(world_);
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& o = world_.CreateObject("Customer");
      agents_.push_back(&o.AddComponent<engine::NavAgent>());
    }
    world_.NotifySceneLoaded();
    nav_ = world_.Get<engine::NavSystem>();
    for (engine::NavAgent* a : agents_) {
      engine::NavPoint p;
      nav_->mesh().RandomPoint(world_.random(), p);
      a->Warp(p.position);
    }
    for (int i = 0; i < 300; ++i)
      Step();
  }
  void Step() {
    for (engine::NavAgent* a : agents_) {
      if (a->pathPending() || a->velocity() != glm::vec3(0.0f)) continue;
      engine::NavPoint p;
      nav_->mesh().RandomPoint(world_.random(), p);
      a->SetDestination(p.position);
    }
    world_.Step();
  }
  engine::World& world() { return world_; }
  engine::NavSystem& nav() { return *nav_; }

 private:
  engine::World world_;
  std::vector<engine::NavAgent*> agents_;
  engine::NavSystem* nav_ = nullptr;
};

void BM_WorldStepWithAgents(benchmark::State& state) {
  WalkingTown town(static_cast<int>(state.range(0)));
  for (auto _ : state)
    town.Step();
}

// A stall-sized obstacle appears (or goes) in a town of 100 walkers; every frame from the change
// to its tiles going live is timed and the slowest is the figure: what the purchase cost the main
// thread in its worst frame. Arg 0: tileSwapFrames; arg 1: 1 lets the worker finish before each
// frame, as the 16 ms of a displayed frame do, 0 steps back to back as a headless run does (the
// swap frame then waits for the worker). tileSwapFrames 0 is the build done on the main thread.
void BM_PurchaseMainThread(benchmark::State& state) {
  engine::NavBuildSettings settings;
  settings.tileSwapFrames = static_cast<int>(state.range(0));
  const bool workerKeepsUp = state.range(1) != 0;
  WalkingTown town(100, settings);
  engine::SceneObject& stall = town.world().CreateObject("NewStall");
  stall.transform().SetPosition({15, 1, 15});
  stall.AddComponent<engine::NavObstacle>().size = {4, 2, 3};
  stall.SetActive(false);
  for (int i = 0; i < settings.tileSwapFrames + 2; ++i)
    town.Step();
  using Clock = std::chrono::steady_clock;
  double worst = 0, plain = 0, changeFrame = 0, swapFrame = 0;
  for (auto _ : state) {
    stall.SetActive(!stall.activeSelf());
    const std::uint32_t revision = town.nav().mesh().revision();
    double slowest = 0;
    for (int frame = 0; frame <= settings.tileSwapFrames; ++frame) {
      if (workerKeepsUp) town.nav().WaitForTileBuild();
      const auto start = Clock::now();
      town.Step();
      const double s = std::chrono::duration<double>(Clock::now() - start).count();
      slowest = std::max(slowest, s);
      if (frame == 0) changeFrame += s;
      if (town.nav().mesh().revision() != revision && frame == settings.tileSwapFrames) {
        swapFrame += s;
      }
    }
    const auto start = Clock::now();
    town.Step();
    plain += std::chrono::duration<double>(Clock::now() - start).count();
    worst = std::max(worst, slowest);
    state.SetIterationTime(slowest);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["worst_us"] = worst * 1e6;
  state.counters["change_frame_us"] = changeFrame / n * 1e6;
  state.counters["swap_frame_us"] = swapFrame / n * 1e6;
  state.counters["plain_frame_us"] = plain / n * 1e6;
}

}  // namespace

BENCHMARK(BM_WorldStepWithAgents)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PurchaseMainThread)
    ->ArgNames({"swapFrames", "workerKeepsUp"})
    ->Args({0, 1})
    ->Args({4, 1})
    ->Args({4, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
