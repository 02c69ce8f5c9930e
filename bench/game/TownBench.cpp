// The game's first town at full population, booted headless as `orchard` boots it, in steady
// play: every facility bought, the cashier and the workers hired, customers up to the town's
// cap. Per frame (fixed 1/60 s step) the simulation step's time is taken; the figures are its
// median, 99th percentile and maximum over ten simulated minutes, the heap allocations per frame
// (a replaced global operator new), and the step's cost per agent (workers plus customers). The
// tenfold town has ten times the workers, factories and customers. Every other frame is timed
// system by system (the world's frame timer); the step's p50 and p99 come from the frames in
// between, so the timer's clock reads stay out of them, its max from all frames. After the
// towns, `orchard --headless --seconds 3600` runs on the full first town as a program. The
// tables and the budgets are printed at the end. Never fails on speed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/game/FrameSplit.h"
#include "bench/game/GameTown.h"
#include "bench/game/HeadlessRun.h"
#include "bench/game/TownPlan.h"
#include "engine/core/Log.h"
#include "tests/support/CountingAllocator.h"

using orchard::testing::Allocations;

namespace townbench {
namespace {

constexpr int kMeasuredFrames = 10 * 60 * 60;  // ten simulated minutes
constexpr double kFillLimit = 10 * 60;         // seconds of game time to reach the cap
// Seconds of play between the town filling up and the measurement: the item and model pools
// grow for about eight minutes at either scale before they hold everything in circulation.
constexpr double kWarmUp = 10 * 60;
constexpr int kCensusFrames = 30;          // frames between two looks at the workers and factories
constexpr double kHeadlessSeconds = 3600;  // the headless run's game time
constexpr int kHeadlessRuns = 3;

// What the population did over the measured frames: customers in town every frame, the rest
// sampled every kCensusFrames frames.
struct Census {
  double customerFrames = 0;
  int customersMin = 1 << 30;
  long looks = 0, customers = 0, customersWalking = 0, queued = 0;
  long workersBusy = 0, workersWalking = 0, factoriesWorking = 0;

  void Count(const GameTown& town, long frame) {
    const int inTown = town.CustomersInTown();
    customerFrames += inTown;
    customersMin = std::min(customersMin, inTown);
    if (frame % kCensusFrames != 0) return;
    ++looks;
    customers += inTown;
    customersWalking += town.CustomersWalking();
    queued += town.CustomersQueued();
    workersBusy += town.WorkersBusy();
    workersWalking += town.WorkersWalking();
    factoriesWorking += town.FactoriesWorking();
  }
};

// Warnings and errors logged while the sink lives; the first few are kept to be shown.
class LogTally {
 public:
  LogTally()
      : id_(engine::Log::AddSink([this](const engine::LogLine& line) {
          if (line.level == engine::LogLevel::Info) return;
          if (++lines_ <= 3) first_.push_back(line.text);
        })) {}
  ~LogTally() { engine::Log::RemoveSink(id_); }
  long lines() const { return lines_; }
  const std::vector<std::string>& first() const { return first_; }

 private:
  long lines_ = 0;
  std::vector<std::string> first_;
  int id_;
};

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
  return values[std::min(at, values.size()) - 1];
}

// This thread's CPU time: unlike the wall clock it stops while the thread is not running, so a
// frame whose wall time far exceeds it was held up by the machine, not by the step.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double Ratio(long part, long whole) {
  return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0;
}

double Share(long part, long whole) {
  return 100.0 * Ratio(part, whole);
}

// Per-agent median step cost of each plan run so far, so the larger town can say how it
// compares with the full first one.
std::map<std::string, double>& PerAgentByPlan() {
  static std::map<std::string, double> figures;
  return figures;
}

// One measured run: the step's wall time per frame and what came with it.
struct Measurement {
  std::vector<double> stepMs;     // every frame
  std::vector<double> untimedMs;  // the frames the frame timer was off
  FrameSplit split;               // the frames it was on
  // Each frame's CPU time and allocations, to tell what the slowest frames do.
  std::vector<std::pair<double, long>> cpuMsAndAllocations;
  double mostCpuMs = 0;
  long allocations = 0, framesAllocating = 0, mostInAFrame = 0;
  int cash = 0;  // paid at the counter during the run
  Census census;
};

void Measure(benchmark::State& state, GameTown& town, Measurement& m) {
  m.stepMs.reserve(static_cast<std::size_t>(state.max_iterations));
  m.cpuMsAndAllocations.reserve(static_cast<std::size_t>(state.max_iterations));
  m.untimedMs.reserve(static_cast<std::size_t>(state.max_iterations));
  const int cashBefore = town.CashAtCounter();
  long frame = 0;
  for (auto _ : state) {
    const bool timed = frame++ % 2 == 1;
    town.world().SetFrameTiming(timed);
    const long allocationsBefore = Allocations();
    const double cpuBefore = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    town.Step();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double cpuMs = (ThreadSeconds() - cpuBefore) * 1e3;
    m.mostCpuMs = std::max(m.mostCpuMs, cpuMs);
    const long made = Allocations() - allocationsBefore;
    state.SetIterationTime(took.count());
    m.stepMs.push_back(took.count() * 1e3);
    if (timed) {
      m.split.Record(*town.world().frameTimings(), static_cast<std::int64_t>(cpuMs * 1e6));
    } else {
      m.untimedMs.push_back(took.count() * 1e3);
    }
    m.allocations += made;
    m.framesAllocating += made > 0;
    m.cpuMsAndAllocations.emplace_back(cpuMs, made);
    m.mostInAFrame = std::max(m.mostInAFrame, made);
    m.census.Count(town, static_cast<long>(m.stepMs.size()));
  }
  m.cash = town.CashAtCounter() - cashBefore;
  town.world().SetFrameTiming(false);
}

// What is printed after all benchmarks ran: each town's split and the budgets.
struct TownResult {
  std::string name;
  double p50Ms = 0, p99Ms = 0, maxMs = 0, maxCpuMs = 0;
  FrameSplit split;
  // The frames that took the most CPU time: their mean CPU time and allocations, and the
  // allocations of all frames, for comparison.
  double slowestCpuUs = 0, slowestAllocations = 0, allocationsPerFrame = 0;
};

constexpr std::size_t kSlowestFrames = 20;
std::vector<TownResult>& Results() {
  static std::vector<TownResult> results;
  return results;
}
struct HeadlessResult {
  bool ran = false;
  double simulated = 0;
  std::vector<double> wall, cpu;
  std::string failure;
};
HeadlessResult& Headless() {
  static HeadlessResult result;
  return result;
}

void Report(benchmark::State& state, const TownPlan& plan, GameTown& town, const Measurement& m) {
  const long frames = static_cast<long>(m.stepMs.size());
  const double minutes = static_cast<double>(frames) / 3600.0;
  const Census& census = m.census;
  const long workers = static_cast<long>(town.workers().size());
  const long factories = static_cast<long>(town.factories().size());
  const double customers = census.customerFrames / static_cast<double>(frames);
  const double p50 = Percentile(m.untimedMs, 0.50);
  auto& c = state.counters;
  c["p50_ms"] = p50;
  c["p99_ms"] = Percentile(m.untimedMs, 0.99);
  c["max_ms"] = *std::max_element(m.stepMs.begin(), m.stepMs.end());
  TownResult result{plan.name, p50, c["p99_ms"], c["max_ms"], m.mostCpuMs, m.split};
  auto byCpu = m.cpuMsAndAllocations;
  const std::size_t slowest = std::min(kSlowestFrames, byCpu.size());
  std::partial_sort(byCpu.begin(), byCpu.begin() + static_cast<std::ptrdiff_t>(slowest),
                    byCpu.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < slowest; ++i) {
    result.slowestCpuUs += 1e3 * byCpu[i].first / static_cast<double>(slowest);
    result.slowestAllocations +=
        static_cast<double>(byCpu[i].second) / static_cast<double>(slowest);
  }
  result.allocationsPerFrame = static_cast<double>(m.allocations) / static_cast<double>(frames);
  Results().push_back(std::move(result));
  c["max_cpu_ms"] = m.mostCpuMs;
  c["allocs/frame"] = static_cast<double>(m.allocations) / static_cast<double>(frames);
  c["alloc_frames%"] = Share(m.framesAllocating, frames);
  c["allocs_max"] = static_cast<double>(m.mostInAFrame);
  c["workers"] = static_cast<double>(workers);
  c["worker_busy%"] = Share(census.workersBusy, census.looks * workers);
  c["worker_walk%"] = Share(census.workersWalking, census.looks * workers);
  c["customers"] = customers;
  c["cust_min"] = census.customersMin;
  c["cust_cap"] = town.AllowedCustomers();
  c["cust_walk%"] = Share(census.customersWalking, census.customers);
  c["queue"] = Ratio(census.queued, census.looks);
  c["factories"] = static_cast<double>(factories);
  c["factory_work%"] = Share(census.factoriesWorking, census.looks * factories);
  c["cash/min"] = m.cash / minutes;
  const double perAgentUs = 1e3 * p50 / (static_cast<double>(workers) + customers);
  c["us/agent"] = perAgentUs;
  auto& figures = PerAgentByPlan();
  figures[plan.name] = perAgentUs;
  const std::string first = FullFirstTown().name;
  if (plan.scale > 1 && figures.count(first)) c["agent_vs_1x"] = perAgentUs / figures[first];
}

void BM_GameTown(benchmark::State& state, const TownPlan& plan) {
  GameTown town(plan);
  if (!town.failure().empty()) {
    state.SkipWithError(town.failure().c_str());
    return;
  }
  const bool full = town.FillWithCustomers(kFillLimit);
  state.counters["cap_at_s"] = full ? town.world().time().time() : -1;
  if (static_cast<int>(town.factories().size()) != plan.factories ||
      static_cast<int>(town.workers().size()) != plan.workers) {
    const std::string why = "the town runs " + std::to_string(town.factories().size()) +
                            " factories and " + std::to_string(town.workers().size()) +
                            " workers, not " + std::to_string(plan.factories) + " and " +
                            std::to_string(plan.workers);
    state.SkipWithError(why.c_str());
    return;
  }
  town.world().StepSeconds(kWarmUp);
  // One timed frame before the measurement makes the timer's slots, so no measured frame
  // allocates them.
  town.world().SetFrameTiming(true);
  town.Step();
  town.world().SetFrameTiming(false);

  Measurement m;
  LogTally log;
  Measure(state, town, m);
  Report(state, plan, town, m);
  state.counters["log_lines"] = static_cast<double>(log.lines());
  for (const std::string& line : log.first())
    std::fprintf(stderr, "%s: warned in steady play: %s\n", plan.name.c_str(), line.c_str());
}

// The program this build made; ORCHARD_BINARY in the environment runs another (an older build,
// to compare).
std::string OrchardBinary() {
  const char* other = std::getenv("ORCHARD_BINARY");
  return other && *other ? other : ORCHARD_BINARY;
}

// The full first town as the `orchard` program plays it headless for an hour of game time.
void BM_HeadlessHour(benchmark::State& state) {
  engine::testing::TempFolder folder;
  std::string failure;
  auto files = PrepareTown(FullFirstTown(), folder.path(), failure);
  if (!files) {
    state.SkipWithError(failure.c_str());
    return;
  }
  HeadlessResult& result = Headless();
  result.simulated = kHeadlessSeconds;
  for (auto _ : state) {
    // Each run starts from the same store, as the budget's town does.
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    files = PrepareTown(FullFirstTown(), folder.path(), failure);
    const HeadlessRun run = RunOrchardHeadless(OrchardBinary(), *files, kHeadlessSeconds);
    if (!run.failure.empty()) {
      result.failure = run.failure;
      state.SkipWithError(run.failure.c_str());
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    result.wall.push_back(run.wallSeconds);
    result.cpu.push_back(run.cpuSeconds);
  }
  result.ran = true;
  const double median = Percentile(result.wall, 0.5);
  state.counters["wall_s"] = median;
  state.counters["cpu_s"] = Percentile(result.cpu, 0.5);
  state.counters["x_real_time"] = kHeadlessSeconds / median;
}

void PrintSummary() {
  for (const TownResult& r : Results()) {
    std::printf("\n%s: step p50 %.1f us, p99 %.1f us, max %.3f ms (wall), %.3f ms (CPU)\n",
                r.name.c_str(), 1e3 * r.p50Ms, 1e3 * r.p99Ms, r.maxMs, r.maxCpuMs);
    r.split.Print(stdout);
    std::printf(
        "  the %zu frames that took the most CPU time: %.1f us and %.1f allocations each "
        "on average (all frames: %.2f allocations)\n",
        kSlowestFrames, r.slowestCpuUs, r.slowestAllocations, r.allocationsPerFrame);
  }
  std::printf("\nBudgets\n");
  for (const TownResult& r : Results()) {
    if (r.name != FullFirstTown().name) continue;
    std::printf("  full first town, step p50 <= 30 us: %.1f us, %s\n", 1e3 * r.p50Ms,
                1e3 * r.p50Ms <= 30 ? "met" : "NOT met");
    std::printf(
        "  full first town, step max <= 0.5 ms over ten minutes: %.3f ms wall (%.3f ms "
        "CPU), %s\n",
        r.maxMs, r.maxCpuMs, r.maxMs <= 0.5 ? "met" : "NOT met");
  }
  const HeadlessResult& h = Headless();
  if (h.ran) {
    const double median = Percentile(h.wall, 0.5);
    std::printf(
        "  orchard --headless --seconds %.0f on the full first town <= %.2f s wall "
        "(10,000x real time): %.2f s (%.0fx real time, median of %zu), %s\n",
        h.simulated, h.simulated / 1e4, median, h.simulated / median, h.wall.size(),
        median <= h.simulated / 1e4 ? "met" : "NOT met");
  } else if (!h.failure.empty()) {
    std::printf("  orchard --headless: could not run: %s\n", h.failure.c_str());
  }
}

void Register(const char* name, const TownPlan& plan) {
  benchmark::RegisterBenchmark(name, BM_GameTown, plan)
      ->Iterations(kMeasuredFrames)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace townbench

int main(int argc, char** argv) {
  using namespace townbench;
  Register("BM_GameTown/first_town_as_shipped", FirstTownAsShipped());
  Register("BM_GameTown/full_first_town", FullFirstTown());
  Register("BM_GameTown/tenfold_town", TenfoldTown());
  benchmark::RegisterBenchmark("BM_HeadlessHour/full_first_town", BM_HeadlessHour)
      ->Iterations(kHeadlessRuns)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  benchmark::Shutdown();
  return 0;
}
