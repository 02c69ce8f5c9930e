// What collecting a frame of the game scene costs on the CPU, without a window: the first town
// with everything bought, played for a minute headless, then the 3D list (SceneCollector) and
// the UI quads (UiCollector, with the game's font) gathered again and again from the same
// world. The part of a windowed frame that does not depend on the GPU or the machine's load.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/runner/Game.h"
#include "bench/render/FirstTown.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "frontend/render/RenderList.h"
#include "frontend/render/SceneCollector.h"
#include "frontend/text/FontAtlas.h"
#include "frontend/ui/SpriteCatalog.h"
#include "frontend/ui/UiCollector.h"
#include "tests/support/TempFolder.h"

namespace renderbench {
namespace {

constexpr glm::vec2 kScreen{540, 960};

void BM_CollectGameScene(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::testing::TempFolder temp;
  app::Options options;
  options.headless = true;
  options.scene = Assets() + "/scenes/game.json";
  options.dataDir = (temp / "data").string();
  std::string error;
  if (!SeedFirstTown(options.scene, options.dataDir, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::ostringstream out;
  app::Game game(options, Assets(), out);
  if (game.Boot().has_value()) {
    state.SkipWithError("the game did not boot");
    return;
  }
  game.world().GetOrEmplace<engine::Screen>().SetSize(kScreen);
  game.world().StepSeconds(60.0);
  auto font = frontend::FontAtlas::Load(Assets() + "/fonts/DejaVuSans-Bold.ttf");
  frontend::SpriteCatalog sprites(Assets() + "/sprites");
  frontend::UiCollector ui(font ? &*font : nullptr, sprites);
  frontend::SceneCollector collector;
  frontend::RenderList list;
  frontend::UiFrame frame;
  for (auto _ : state) {
    collector.Collect(game.world(), kScreen, list);
    ui.Collect(game.world(), list.view, frame);
    benchmark::DoNotOptimize(frame);
  }
  state.counters["instances"] = static_cast<double>(list.InstanceCount());
  state.counters["objects"] = static_cast<double>(game.world().ObjectCount());
  engine::Log::SetEcho(true);
}

BENCHMARK(BM_CollectGameScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace renderbench
