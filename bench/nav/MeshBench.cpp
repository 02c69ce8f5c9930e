// Mesh build costs: the whole town at scene load, and the tiles around one stall-sized obstacle
// when it is toggled during play.
#include <benchmark/benchmark.h>

#include "BenchTown.h"
#include "engine/nav/NavMesh.h"

namespace {

void BM_MeshBuild(benchmark::State& state) {
  const engine::NavGeometry town = navbench::Town();
  for (auto _ : state) {
    engine::NavMesh mesh;
    benchmark::DoNotOptimize(mesh.Build(town, {}).ok);
  }
}

void BM_ObstacleToggle(benchmark::State& state) {
  const engine::NavGeometry town = navbench::Town();
  engine::NavGeometry withStall = town;
  withStall.AddObstacleBox({15, 1, 15}, {2.0f, 1, 1.5f});
  engine::NavMesh mesh;
  mesh.Build(town, {});
  bool present = false;
  int tiles = 0;
  for (auto _ : state) {
    present = !present;
    tiles = mesh.RebuildArea(present ? withStall : town, {13, 13.5f}, {17, 16.5f}).tiles;
  }
  state.counters["tiles"] = tiles;
}

}  // namespace

BENCHMARK(BM_MeshBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObstacleToggle)->Unit(benchmark::kMillisecond);
