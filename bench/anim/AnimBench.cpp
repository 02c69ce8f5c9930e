// Cost of the animation paths the game hits every frame: running tweens, restarting a prepared
// "jiggle" (every item landing does it), evaluating easing curves and simulating particles.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/anim/Curve.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/TransformTweens.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/core/World.h"
#include "tests/support/CountingAllocator.h"


namespace {

using namespace engine;

// Allocations since `start`, per item per iteration.
void AllocationsPer(benchmark::State& state, double items, long start) {
  // kAvgIterations divides by the iteration count: 3000 allocations for 100 items over 10
  // iterations give 3. Call it straight after the timed loop, because the allocation total is read
  // here.
  const double made = static_cast<double>(orchard::testing::Allocations() - start);
  state.counters["allocs_per_item"] = benchmark::Counter(made / items,
                                                         benchmark::Counter::kAvgIterations);
}

// Seconds per tween (or particle, or call) per frame, printed with an SI prefix.
void PerItem(benchmark::State& state, double items) {
  // The rate flag multiplies by the iterations and divides by the time, and kInvert flips the
  // result: 100 items over 1000 iterations in 0.5 s are 200,000 per second, shown as 5
  // microseconds each.
  state.counters["per_item"] = benchmark::Counter(
      items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void TweensStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world;
  for (int i = 0; i < n; ++i) {
    Transform& t = world.CreateObject("o").transform();
    // Endless loops keep all n tweens running however many iterations the benchmark takes.
    DOScale(t, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
  }
  // Takes the first frame, with any one-time setup, out of both the timing and the allocation
  // count.
  world.Step();
  const long allocationsAtStart = orchard::testing::Allocations();
  for (auto _ : state)
    world.Step();
  AllocationsPer(state, n, allocationsAtStart);
  PerItem(state, n);
}
// Two sizes show whether the cost per tween stays level as their number grows.
BENCHMARK(TweensStep)->Arg(100)->Arg(1000);

void SequencesStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World world;
  int calls = 0;
  for (int i = 0; i < n; ++i) {
    Transform& t = world.CreateObject("o").transform();
    Sequence s = Tweens::Of(world).NewSequence();
    // One pass lasts 1.5 s (0.25 + 1 + 0.25, the callback taking no time) and repeats for ever, so
    // tweens of both kinds, the callback and the loop restart all fall within a long enough run.
    s.Append(DOScale(t, 1.0f, 0.25f))
        .Append(DOPunchRotation(t, {0, 0, 15}, 1.0f))
        .AppendCallback([&calls] { ++calls; })
        .Append(DOScale(t, 0.0f, 0.25f))
        .SetLoops(-1);
  }
  world.Step();
  for (auto _ : state)
    world.Step();
  benchmark::DoNotOptimize(calls);
  PerItem(state, n);
}
BENCHMARK(SequencesStep)->Arg(100);

// One stall wobbling: restart its punch, then run the frame (100 stalls per iteration).
void JiggleRestart(benchmark::State& state) {
  constexpr int kStalls = 100;
  World world;
  std::vector<TweenAnimation*> stalls;
  for (int i = 0; i < kStalls; ++i) {
    auto& a = world.CreateObject("stall").AddComponent<TweenAnimation>();
    a.id = "jiggle";
    a.autoPlay = false;
    a.duration = 0.3f;
    a.endValue = glm::vec3(0.2f);
    stalls.push_back(&a);
  }
  const std::string jiggle = "jiggle";
  for (TweenAnimation* a : stalls)
    a->DORestartById(jiggle);  // builds each tween once
  world.Step();
  // The baseline is read after the tweens are built and stepped once, so only the cost of
  // restarting and running them is counted.
  const long allocationsAtStart = orchard::testing::Allocations();
  for (auto _ : state) {
    for (TweenAnimation* a : stalls)
      a->DORestartById(jiggle);
    world.Step();
  }
  AllocationsPer(state, kStalls, allocationsAtStart);
  PerItem(state, kStalls);
}
BENCHMARK(JiggleRestart);

void CurveEvaluate(benchmark::State& state) {
  // The keys are unevenly spaced, and `t` sweeps from 0 to just past 1 in steps of 0.001, so the
  // segments and the stretch beyond the last key are all evaluated.
  Curve c({{0, 0, 0, 2}, {0.3f, 0.8f, 1, 1}, {0.7f, 0.9f, 0, 0}, {1, 1, 0.5f, 0}});
  float t = 0, sum = 0;
  for (auto _ : state) {
    sum += c.Evaluate(t);
    t = t > 1 ? 0 : t + 0.001f;
  }
  // Using the sum keeps the compiler from dropping the evaluations.
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(CurveEvaluate);

void ParticlesStep(benchmark::State& state) {
  constexpr int kEffects = 10;
  World world;
  for (int i = 0; i < kEffects; ++i) {
    auto& fx = world.CreateObject("fx").AddComponent<ParticleEffect>();
    // 200 particles a second living 1 s settle at 200 alive, which is also the cap; PerItem below
    // relies on that product.
    fx.rate = 200;
    fx.lifetime = 1;
    fx.maxParticles = 200;
  }
  // One second of simulation fills the effects before timing starts, so the loop measures a steady
  // 10 * 200 = 2000 particles.
  world.StepSeconds(1.0);
  for (auto _ : state)
    world.Step();
  PerItem(state, kEffects * 200);
}
BENCHMARK(ParticlesStep);

}  // namespace

BENCHMARK_MAIN();
