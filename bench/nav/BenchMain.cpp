// Runs the navigation benchmarks and then prints, per agent count, our crowd's step time next to
// the stock crowd's and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With --benchmark_repetitions the median is taken, otherwise the single run.
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if ((r.run_type != Run::RT_Iteration && !median) || r.error_occurred) continue;
      const std::string name = r.run_name.function_name;
      if (r.run_name.args.empty() || (name != "BM_OurCrowd" && name != "BM_StockCrowd")) continue;
      const int agents = std::stoi(r.run_name.args);
      const double us = r.GetAdjustedRealTime();
      if (name == "BM_OurCrowd") ours_[agents] = us;
      if (name == "BM_StockCrowd") stock_[agents] = us;
    }
  }
  void PrintRatios() const {
    std::printf("\n%8s %14s %14s %8s\n", "agents", "ours us/step", "stock us/step", "ratio");
    for (const auto& [agents, ours] : ours_) {
      auto it = stock_.find(agents);
      if (it == stock_.end()) continue;
      std::printf("%8d %14.1f %14.1f %7.1fx\n", agents, ours, it->second, it->second / ours);
    }
  }

 private:
  std::map<int, double> ours_, stock_;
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
