// Runs the navigation benchmarks and then prints, per agent count, our crowd's step time next to
// the stock crowd's (at its default and set to our work) and the ratios, and how the cost grows
// from 100 to 1000 agents.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Prints the usual console output while keeping one time per benchmark and agent count, which
// PrintRatios compares once the runs are over.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With --benchmark_repetitions the median is taken, otherwise the single run.
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      // With repetitions the single runs pass too, but the library reports aggregates after them,
      // so the median overwrites their figure.
      if ((r.run_type != Run::RT_Iteration && !median) || r.error_occurred) continue;
      const std::string name = r.run_name.function_name;
      auto table = tables_.find(name);
      if (r.run_name.args.empty() || table == tables_.end()) continue;
      // The agent count is the benchmark's first argument. The time comes in the benchmark's own
      // unit, and the table prints it as microseconds, so these benchmarks must be set to that
      // unit.
      table->second[std::stoi(r.run_name.args)] = r.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    const auto& ours = tables_.at("BM_OurCrowd");
    const auto& stock = tables_.at("BM_StockCrowd");
    const auto& same = tables_.at("BM_StockCrowdSameWork");
    std::printf("\n%8s %14s %14s %8s %18s %8s\n", "agents", "ours us/step", "stock us/step",
                "ratio", "stock same work", "ratio");
    for (const auto& [agents, us] : ours) {
      auto s = stock.find(agents);
      auto w = same.find(agents);
      // A filtered or failed run leaves a gap, and a row needs all three figures.
      if (s == stock.end() || w == same.end()) continue;
      // Ratios are stock over ours: 300 us against 100 us prints 3.0x, so above 1 ours is faster.
      std::printf("%8d %14.1f %14.1f %7.1fx %18.1f %7.1fx\n", agents, us, s->second, s->second / us,
                  w->second, w->second / us);
    }
    // Returns 0 for a count that was not measured; the tests below then skip the line and avoid
    // dividing by it.
    auto at = [](const std::map<int, double>& t, int n) {
      auto it = t.find(n);
      return it == t.end() ? 0.0 : it->second;
    };
    const double small = at(ours, 100), large = at(ours, 1000);
    const double squares = at(tables_.at("BM_OurCrowdTenSquares"), 1000);
    if (small > 0 && large > 0) {
      std::printf("\n1000 agents: %.1f us per step (budget 150)\n", large);
      std::printf("1000 / 100 agents in the same square: %.1fx (linear: 10x)\n", large / small);
    }
    if (small > 0 && squares > 0) {
      std::printf("1000 agents in ten squares, 100 in each / 100 in one square: %.1fx\n",
                  squares / small);
    }
  }

 private:
  // The keys decide which benchmarks are recorded, and having them from the start lets PrintRatios
  // use at() even when none of them ran.
  std::map<std::string, std::map<int, double>> tables_{{"BM_OurCrowd", {}},
                                                       {"BM_OurCrowdTenSquares", {}},
                                                       {"BM_StockCrowd", {}},
                                                       {"BM_StockCrowdSameWork", {}}};
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
