// A purchase in the real game: booted headless as `orchard` boots it, the player buys the first
// juice factory (whose machine is a navigation obstacle), and every frame from the payment to
// the rebuilt tiles going live is timed. The figure is the slowest of those frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/runner/Game.h"
#include "engine/core/Log.h"
#include "engine/nav/NavSceneGeometry.h"
#include "engine/nav/NavSystem.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kMaxFrames = 60 * 12;  // the payment takes a few seconds of standing on the point
constexpr int kFramesAfterSwap = 10;

// CPU time of the calling thread: a frame the machine held up still shows what it cost.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A frame's cost by the wall clock and by the stepping thread's CPU time.
struct FrameCost {
  double wall = 0;
  double cpu = 0;
  void Max(const FrameCost& o) { wall = std::max(wall, o.wall), cpu = std::max(cpu, o.cpu); }
};

struct PurchaseFrames {
  FrameCost request;      // the frame whose updates toggled the obstacle (snapshot, hand-over)
  FrameCost swap;         // the frame whose end put the tiles in (the same frame with 0)
  FrameCost slowest;      // any frame from the walk's end to ten frames after the swap
  double median = 0;      // wall, the median frame of that stretch
  double snapshot = 0;    // collecting the world's navigation geometry once, on its own
  bool complete = false;  // the factory was bought and its tiles went live
};

// swapFrames: the frames from the change to the swap (0: built and swapped in the frame of the
// change, on the main thread, as before the worker); workerKeepsUp: see BM_GamePurchase.
PurchaseFrames BuyTheJuiceFactory(int swapFrames, bool workerKeepsUp) {
  PurchaseFrames out;
  engine::testing::TempFolder data;
  std::ostringstream log;
  app::Options options;
  options.headless = true;
  options.dataDir = (data / "data").string();
  options.scene = std::string(ORCHARD_BENCH_SOURCE_DIR) + "/assets/scenes/game.json";
  app::Game game(options, std::string(ORCHARD_BENCH_SOURCE_DIR) + "/assets", log);
  if (game.Boot().has_value()) return out;
  engine::World& world = game.world();
  auto* nav = world.Get<engine::NavSystem>();
  if (nav && nav->buildSettings().tileSwapFrames != swapFrames) {
    engine::NavBuildSettings settings = nav->buildSettings();
    settings.tileSwapFrames = swapFrames;
    nav->SetBuildSettings(settings);
    nav->Rebuild();
  }
  if (!nav || !game.automation().Execute("prefs-set cash int 100000", 1) ||
      !game.automation().Execute("walkto #juiceFactory0Buy", 2)) {
    return out;
  }
  using Clock = std::chrono::steady_clock;
  {
    constexpr int kRepeats = 20;
    engine::NavGeometry geometry;
    const auto start = Clock::now();
    for (int i = 0; i < kRepeats; ++i)
      engine::CollectNavGeometry(world, geometry);
    out.snapshot = std::chrono::duration<double>(Clock::now() - start).count() / kRepeats;
  }
  const std::uint32_t revision = nav->mesh().revision();
  std::vector<double> frames;
  int afterSwap = -1;
  for (int i = 0; i < kMaxFrames && afterSwap < kFramesAfterSwap; ++i) {
    if (workerKeepsUp) nav->WaitForTileBuild();  // a displayed frame gives it 16 ms
    const bool pendingBefore = nav->tilesPending();
    const auto start = Clock::now();
    const double cpuStart = ThreadSeconds();
    world.Step();
    const FrameCost cost{std::chrono::duration<double>(Clock::now() - start).count(),
                         ThreadSeconds() - cpuStart};
    frames.push_back(cost.wall);
    out.slowest.Max(cost);
    if (!pendingBefore && nav->tilesPending()) out.request = cost;
    if (afterSwap < 0 && nav->mesh().revision() != revision) {
      out.swap = cost;
      if (swapFrames == 0) out.request = cost;
      afterSwap = 0;
    } else if (afterSwap >= 0) {
      ++afterSwap;
    }
  }
  std::sort(frames.begin(), frames.end());
  out.median = frames.empty() ? 0 : frames[frames.size() / 2];
  engine::SceneObject* factory = world.Find("#juiceFactory0");
  out.complete = afterSwap >= 0 && factory && factory->activeInHierarchy();
  return out;
}

// The worst of each set-up's purchases, for the summary: (swapFrames, workerKeepsUp) -> costs.
struct Worst {
  FrameCost purchase;  // the request and the swap frame
  FrameCost any;       // any frame of the stretch
};
std::map<std::pair<int, int>, Worst> worstFrames;

// workerKeepsUp 1: the worker is given its time before each frame, as on screen; 0: frames back
// to back, as headless runs step them (the swap frame waits for the worker). Manual time: the
// slower of the request and the swap frame.
void BM_GamePurchase(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const int swapFrames = static_cast<int>(state.range(0));
  const bool workerKeepsUp = state.range(1) != 0;
  Worst worst;
  double request = 0, swap = 0, median = 0, snapshot = 0;
  for (auto _ : state) {
    const PurchaseFrames f = BuyTheJuiceFactory(swapFrames, workerKeepsUp);
    if (!f.complete) {
      state.SkipWithError("the juice factory was not bought, or its tiles never went live");
      break;
    }
    state.SetIterationTime(std::max(f.request.wall, f.swap.wall));
    worst.purchase.Max(f.request);
    worst.purchase.Max(f.swap);
    worst.any.Max(f.slowest);
    request += f.request.wall;
    swap += f.swap.wall;
    median += f.median;
    snapshot += f.snapshot;
  }
  engine::Log::SetEcho(true);
  const double n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  worstFrames[{swapFrames, workerKeepsUp ? 1 : 0}] = worst;
  state.counters["request_frame_us"] = request / n * 1e6;
  state.counters["swap_frame_us"] = swap / n * 1e6;
  state.counters["median_frame_us"] = median / n * 1e6;
  state.counters["snapshot_us"] = snapshot / n * 1e6;
  state.counters["worst_purchase_cpu_us"] = worst.purchase.cpu * 1e6;
  state.counters["worst_any_cpu_us"] = worst.any.cpu * 1e6;
}

}  // namespace

BENCHMARK(BM_GamePurchase)
    ->ArgNames({"swapFrames", "workerKeepsUp"})
    ->Args({0, 1})
    ->Args({4, 1})
    ->Args({4, 0})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  auto print = [](const char* what, std::pair<int, int> key) {
    auto it = worstFrames.find(key);
    if (it == worstFrames.end()) return;
    const Worst& w = it->second;
    std::printf("%-52s %7.0f %7.0f %9.0f %7.0f\n", what, w.purchase.wall * 1e6,
                w.purchase.cpu * 1e6, w.any.wall * 1e6, w.any.cpu * 1e6);
  };
  std::printf("\nworst of 5 purchases, us (budget: 500 on screen)\n");
  std::printf("%-52s %7s %7s %9s %7s\n", "", "purchase frames", "", "any frame", "");
  std::printf("%-52s %7s %7s %9s %7s\n", "", "wall", "CPU", "wall", "CPU");
  print("tiles built on the worker, swapped 4 frames later", {4, 1});
  print("the same, frames back to back (headless: swap waits)", {4, 0});
  print("tiles built on the main thread (as before)", {0, 1});
  benchmark::Shutdown();
  return 0;
}
