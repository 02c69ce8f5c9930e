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
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string name = r.benchmark_name();
      const std::size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const int agents = std::stoi(name.substr(slash + 1));
      const double us = r.GetAdjustedRealTime();
      if (name.rfind("BM_OurCrowd", 0) == 0) ours_[agents] = us;
      if (name.rfind("BM_StockCrowd", 0) == 0) stock_[agents] = us;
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
