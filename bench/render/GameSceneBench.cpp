// Frames per second of the game scene in a real window: the first town with everything bought,
// the cashier and ten workers hired, played for a minute first so that customers and workers
// are about. 540 x 960, vsync off, on whatever OpenGL the display offers (Mesa llvmpipe under
// Xvfb here; a private Xvfb is started when DISPLAY is unset). The frame loop is the program's
// own (events, World::Step with the measured delta, draw, swap). Besides the frame times, the
// renderer's own CPU cost per frame is split into collect, upload and draw, and a second pass
// finishes every frame (glFinish) to show how long the rasteriser takes after the draw calls.
// Never fails on speed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

#include "app/runner/Game.h"
#include "bench/render/FirstTown.h"
#include "bench/render/XvfbDisplay.h"
#include "engine/core/Log.h"
#include "frontend/Frontend.h"
#include "frontend/WindowedSession.h"
#include "tests/support/TempFolder.h"

namespace renderbench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kPlayFirst = 60.0;  // simulated seconds before the window's first frame
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 900;

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v)
    sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

struct FrameSamples {
  std::vector<double> frame, collect, upload, draw, finish;
  double mainCpuMs = 0, processCpuMs = 0;  // over the measured frames
};

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void GameScene(benchmark::State& state, bool finishEachFrame) {
  static XvfbDisplay display;
  std::string error;
  if (!display.Ensure(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::Log::SetEcho(false);
  engine::testing::TempFolder temp;
  app::Options options;
  options.scene = Assets() + "/scenes/game.json";
  options.dataDir = (temp / "data").string();
  if (!SeedFirstTown(options.scene, options.dataDir, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::ostringstream out;
  app::Game game(options, Assets(), out);

  frontend::WindowOptions window;
  window.vsync = false;
  window.videoDriver = "x11";
  window.assets = Assets();
  FrameSamples samples;
  int frame = 0;
  Clock::time_point last;
  double mainCpuStart = 0, processCpuStart = 0;
  frontend::WindowedSession* sessionPtr = nullptr;
  window.beforeFrame = [&](engine::World&) {
    auto now = Clock::now();
    if (frame == kWarmUpFrames) {
      mainCpuStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
      processCpuStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    }
    if (frame == kWarmUpFrames + kMeasuredFrames) {
      samples.mainCpuMs = CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainCpuStart;
      samples.processCpuMs = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart;
    }
    if (frame > kWarmUpFrames) {
      samples.frame.push_back(std::chrono::duration<double, std::milli>(now - last).count());
      const frontend::FrameStats& s = sessionPtr->renderer().stats();
      samples.collect.push_back(s.collectMs);
      samples.upload.push_back(s.uploadMs);
      samples.draw.push_back(s.drawMs);
      samples.finish.push_back(s.finishMs);
    }
    last = now;
    return ++frame <= kWarmUpFrames + kMeasuredFrames;
  };
  auto session = frontend::OpenWindow(game.world(), window, error);
  if (!session) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  sessionPtr = session.get();
  session->renderer().SetFinishEachFrame(finishEachFrame);
  if (game.Boot().has_value()) {
    state.SkipWithError("the game did not boot");
    return;
  }
  game.world().StepSeconds(kPlayFirst);
  for (auto _ : state) {
    auto start = Clock::now();
    frontend::Run(*session);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  const frontend::FrameStats& s = session->renderer().stats();
  double meanFrame = Mean(samples.frame);
  state.counters["fps"] = meanFrame > 0 ? 1000.0 / meanFrame : 0;
  state.counters["frame_p50_ms"] = Percentile(samples.frame, 0.5);
  state.counters["frame_p99_ms"] = Percentile(samples.frame, 0.99);
  // CPU per frame: the main thread (step, collect, draw calls, which include the software
  // rasteriser's vertex work) and the whole process (its raster threads too). With cores to
  // spare a frame takes about the larger of the main thread and the raster threads' share.
  state.counters["cpu_main_ms"] = samples.mainCpuMs / kMeasuredFrames;
  state.counters["cpu_all_ms"] = samples.processCpuMs / kMeasuredFrames;
  state.counters["collect_ms"] = Mean(samples.collect);
  state.counters["upload_ms"] = Mean(samples.upload);
  state.counters["draw_ms"] = Mean(samples.draw);
  if (finishEachFrame) state.counters["finish_ms"] = Mean(samples.finish);
  state.counters["instances"] = static_cast<double>(s.meshInstances);
  state.counters["static"] = static_cast<double>(s.staticInstances);
  state.counters["draws"] = static_cast<double>(s.meshDraws);
  state.counters["triangles"] = static_cast<double>(s.triangles);
  state.counters["ui_quads"] = static_cast<double>(s.uiQuads);
  session.reset();
  engine::Log::SetEcho(true);
}

void BM_GameSceneWindow(benchmark::State& state) {
  GameScene(state, false);
}
void BM_GameSceneWindowFinished(benchmark::State& state) {
  GameScene(state, true);
}

BENCHMARK(BM_GameSceneWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_GameSceneWindowFinished)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace renderbench

BENCHMARK_MAIN();
