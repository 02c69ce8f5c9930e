// Cost of the frame loop's two hot paths: resuming routines and calling Update, each with
// 10,000 components. Figures are per resumption / per call.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

constexpr int kComponents = 10000;

struct Ticker : engine::Component {
  int ticks = 0;
  void Update() override { benchmark::DoNotOptimize(++ticks); }
};

struct Idle : engine::Component {};

struct Looper : engine::Component {
  int ticks = 0;
  engine::Routine Loop() {
    for (;;) {
      benchmark::DoNotOptimize(++ticks);
      co_await engine::NextFrame();
    }
  }
  void Start() override { StartRoutine(Loop(), "loop"); }
};

template <class T>
void Frame(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < kComponents; ++i)
    world.CreateObject("o").AddComponent<T>();
  world.Step();
  for (auto _ : state)
    world.Step();
  state.SetItemsProcessed(state.iterations() * kComponents);
  // Seconds per component per frame (printed with an SI prefix, e.g. 25n = 25 ns).
  state.counters["per_component"] = benchmark::Counter(
      kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdateCalls(benchmark::State& s) {
  Frame<Ticker>(s);
}
void BM_RoutineResumptions(benchmark::State& s) {
  Frame<Looper>(s);
}
void BM_ComponentsWithoutUpdate(benchmark::State& s) {
  Frame<Idle>(s);
}

BENCHMARK(BM_UpdateCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutineResumptions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComponentsWithoutUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
