// The store's cost per frame as the game uses it: many reads from the mirror, some writes, and
// the end-of-frame commit to a real file. Aim: at most 0.1 ms per frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/store/Prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;
constexpr int kReadsPerFrame = 1000;
constexpr int kWritesPerFrame = 100;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "orchard-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  keys.reserve(kKeys);
  for (int i = 0; i < kKeys; ++i) {
    keys.push_back("town1Estate" + std::to_string(i));
  }
  return keys;
}

// Frame-time spread, since a checkpoint now and then costs more than the typical frame.
void ReportSpread(benchmark::State& state, std::vector<double>& frameUs) {
  if (frameUs.empty()) return;
  std::sort(frameUs.begin(), frameUs.end());
  auto last = static_cast<double>(frameUs.size() - 1);
  auto at = [&](double q) { return frameUs[static_cast<std::size_t>(q * last)]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = frameUs.back();
  state.counters["over_1ms"] =
      static_cast<double>(frameUs.end() - std::upper_bound(frameUs.begin(), frameUs.end(), 1000.0));
}

// Per frame: 1,000 int reads, 100 int writes, the commit. `distinctKeys` is how many different
// keys the writes of one frame touch: 100 is the worst case (every write a new row to update),
// 5 is how the game writes (the balance and a purchase point's deposits, many times a frame).
void BM_FrameReadsWritesCommit(benchmark::State& state) {
  const int distinctKeys = static_cast<int>(state.range(0));
  ScratchFolder folder;
  engine::Prefs prefs(engine::PrefsSettings{folder.path()});
  const std::vector<std::string> keys = Keys();
  for (int i = 0; i < kKeys; ++i) {
    prefs.SetInt(keys[i], i);
  }
  prefs.Save();

  std::vector<double> frameUs;
  frameUs.reserve(static_cast<std::size_t>(state.max_iterations));
  int frame = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    long sum = 0;
    for (int r = 0; r < kReadsPerFrame; ++r) {
      sum += prefs.GetInt(keys[(r * 7 + frame) % kKeys]);
    }
    benchmark::DoNotOptimize(sum);
    for (int w = 0; w < kWritesPerFrame; ++w) {
      prefs.SetInt(keys[(frame * distinctKeys + w % distinctKeys) % kKeys],
                   frame * kWritesPerFrame + w);
    }
    prefs.FrameEnd();
    ++frame;
    frameUs.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  ReportSpread(state, frameUs);
  prefs.DrainCheckpoints();
  engine::PrefsStats stats = prefs.Stats();
  state.counters["bg_checkpoints"] = stats.checkpoints.rounds;
  state.counters["restarts"] = stats.checkpoints.restarts;
  state.counters["deferred"] = stats.deferred;
}
BENCHMARK(BM_FrameReadsWritesCommit)
    ->ArgName("distinctKeys")
    ->Arg(100)
    ->Arg(5)
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

// Another process holds a read transaction for the whole run, so the journal cannot start
// over: frames go on writing (about a page each) far past the size at which the journal is
// restarted. No frame may wait for that reader.
void BM_FramesWhileAReaderHoldsASnapshot(benchmark::State& state) {
  ScratchFolder folder;
  engine::Prefs prefs(engine::PrefsSettings{folder.path()});
  prefs.SetInt("cash", 0);
  prefs.Save();
  prefs.DrainCheckpoints();
  sqlite3* reader = nullptr;
  sqlite3_open_v2((folder.path() / engine::Prefs::kFileName).c_str(), &reader, SQLITE_OPEN_READONLY,
                  nullptr);
  sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr);

  const std::string blob(3000, 'r');
  std::vector<double> frameUs;
  frameUs.reserve(static_cast<std::size_t>(state.max_iterations));
  int frame = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    prefs.SetInt("cash", ++frame);
    prefs.SetString("blob", blob + std::to_string(frame));
    prefs.FrameEnd();
    frameUs.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  ReportSpread(state, frameUs);
  prefs.DrainCheckpoints();
  engine::PrefsStats stats = prefs.Stats();
  state.counters["commits"] = stats.commits;
  state.counters["deferred"] = stats.deferred;
  state.counters["held_back"] = stats.checkpoints.heldBack;
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
}
BENCHMARK(BM_FramesWhileAReaderHoldsASnapshot)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The reads alone: the mirror's share of the frame.
void BM_ThousandReads(benchmark::State& state) {
  engine::Prefs prefs(engine::PrefsSettings{.inMemory = true});
  const std::vector<std::string> keys = Keys();
  for (int i = 0; i < kKeys; ++i) {
    prefs.SetInt(keys[i], i);
  }
  int frame = 0;
  for (auto _ : state) {
    long sum = 0;
    for (int r = 0; r < kReadsPerFrame; ++r) {
      sum += prefs.GetInt(keys[(r * 7 + frame) % kKeys]);
    }
    benchmark::DoNotOptimize(sum);
    ++frame;
  }
}
BENCHMARK(BM_ThousandReads)->Unit(benchmark::kMicrosecond);

// A frame that writes nothing: the commit must cost next to nothing.
void BM_IdleFrameCommit(benchmark::State& state) {
  ScratchFolder folder;
  engine::Prefs prefs(engine::PrefsSettings{folder.path()});
  prefs.SetInt("cash", 1);
  prefs.FrameEnd();
  for (auto _ : state) {
    prefs.FrameEnd();
  }
}
BENCHMARK(BM_IdleFrameCommit);

// Pause: commit with a full sync and checkpoint (the rare expensive case).
void BM_PauseFlush(benchmark::State& state) {
  ScratchFolder folder;
  engine::Prefs prefs(engine::PrefsSettings{folder.path()});
  int n = 0;
  for (auto _ : state) {
    prefs.SetInt("cash", ++n);
    prefs.ApplicationPause(true);
  }
}
BENCHMARK(BM_PauseFlush)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
