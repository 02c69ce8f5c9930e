// Frames per second of the renderer with 2,000 objects at 540 x 960, on whatever OpenGL the
// machine offers (Mesa's software rasteriser here). Each frame is finished (glFinish) before
// the clock stops, so the figure is the real cost, not the queueing.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "frontend/platform/GlWindow.h"
#include "frontend/render/Renderer.h"
#include "frontend/render/SceneCollector.h"

namespace {

using engine::Primitive;

constexpr glm::ivec2 kSize{540, 960};

// The window is opened on the first call and shared by every benchmark after it. A failed opening
// leaves a null pointer that is kept, not retried, so callers must test it before any GL work.
std::unique_ptr<frontend::GlWindow>& Window() {
  static std::unique_ptr<frontend::GlWindow> window = [] {
    frontend::WindowSettings s;
    s.hidden = true;
    s.vsync = false;
    s.videoDriver = "offscreen";
    std::string error;
    return frontend::GlWindow::Open(s, error);
  }();
  return window;
}

void AddLabel(engine::World& world, glm::vec3 at, const char* words) {
  auto& plate = world.CreateObject("Label");
  plate.transform().SetPosition(at);
  // The rect is measured in canvas units, so this scale makes the 260 x 90 plate 2.6 x 0.9 in the
  // world.
  plate.transform().SetLocalScale(glm::vec3(0.01f));
  plate.transform().SetEulerAngles({40, 0, 0});
  plate.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::WorldSpace;
  plate.AddComponent<engine::RectTransform>().sizeDelta = {260, 90};
  plate.AddComponent<engine::Image>().color = {0.1f, 0.1f, 0.15f, 0.5f};
  auto& text = world.CreateObject("Text", &plate.transform());
  text.AddComponent<engine::RectTransform>().Stretch();
  text.AddComponent<engine::Text>().text = words;
}

// A town-sized crowd of shapes: the kinds a game model is built from, in bright colours.
void BuildTown(engine::World& world, int objects) {
  // The screen gets the size the frames are rendered at, so that the canvases and the camera's
  // picture agree.
  world.GetOrEmplace<engine::Screen>().SetSize(glm::vec2(kSize));
  auto& cam = world.CreateObject("Camera");
  cam.transform().SetPosition({0, 22, -24});
  cam.transform().LookAt({0, 0, 4});
  cam.AddComponent<engine::Camera>();
  world.CreateObject("Sun").AddComponent<engine::Light>().transform().SetEulerAngles({50, -30, 0});
  auto& ground = world.CreateObject("Ground").AddComponent<engine::MeshRenderer>();
  ground.primitive = Primitive::Plane;
  ground.color = {0.42f, 0.74f, 0.33f, 1};
  ground.transform().SetLocalScale({8, 1, 8});

  // A fixed seed gives the same town on every run with the same standard library, which keeps
  // timings comparable. Adding or reordering draws below changes everything placed after them.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-26.0f, 26.0f), size(0.4f, 1.4f), hue(0.2f, 1.0f);
  const Primitive kinds[] = {Primitive::Box, Primitive::Sphere, Primitive::Cylinder,
                             Primitive::Capsule, Primitive::Cone};
  for (int i = 0; i < objects; ++i) {
    auto& o = world.CreateObject("Thing");
    float s = size(random);
    // Raising the centre by half the scale stands a shape one unit tall on the ground: s = 1.2
    // gives y = 0.6.
    o.transform().SetPosition({across(random), s * 0.5f, across(random) + 10.0f});
    o.transform().SetLocalScale(glm::vec3(s));
    o.transform().SetEulerAngles({0, across(random) * 7, 0});
    auto& r = o.AddComponent<engine::MeshRenderer>();
    // The kinds take turns, so 2,000 objects are 400 of each. The 5 has to match the length of the
    // array.
    r.primitive = kinds[i % 5];
    r.color = {hue(random), hue(random), hue(random), 1};
  }
  // The number of labels does not depend on `objects`, so even an empty town draws text.
  for (int i = 0; i < 12; ++i)
    AddLabel(world, {across(random), 3, across(random) + 10}, "$ 120");
}

// The window check comes first because the renderer needs a GL context. The town, the renderer and
// its start all lie outside the timed loop, and `samples` is the only thing that differs between
// the callers.
void RenderFrames(benchmark::State& state, int samples) {
  if (!Window()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  engine::World world;
  BuildTown(world, static_cast<int>(state.range(0)));
  frontend::Renderer renderer(frontend::RendererSettings{
      samples, std::string(ORCHARD_BENCH_SOURCE_DIR) + "/assets/fonts/DejaVuSans-Bold.ttf", {}});
  if (!renderer.Init()) {
    state.SkipWithError("renderer failed to start");
    return;
  }
  // The world steps once so that its components have run before the first picture, then stands
  // still. Every timed frame therefore draws the same scene, and no simulation time gets into the
  // figure.
  world.Step();
  for (auto _ : state) {
    renderer.Render(world, kSize);
    glFinish();
  }
  // A rate counter is divided by the measured time: 120 iterations in 2 seconds show as 60.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshes"] = static_cast<double>(renderer.stats().meshInstances);
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}

void BM_Frame(benchmark::State& state) {
  RenderFrames(state, 0);
}
void BM_FrameMsaa4(benchmark::State& state) {
  RenderFrames(state, 4);
}

}  // namespace

// Zero objects leave the ground and the labels, which gives the base cost of a frame. Real time is
// used because drawing may happen outside the benchmark's own thread, where its CPU time would
// miss it.
BENCHMARK(BM_Frame)->Arg(2000)->Arg(500)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameMsaa4)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {
// Measures only the gathering of the render list, with no window or GL context. The list lives
// outside the loop, so later passes can reuse what it holds.
void BM_CollectOnly(benchmark::State& state) {
  engine::World world;
  BuildTown(world, static_cast<int>(state.range(0)));
  world.Step();
  frontend::SceneCollector collector;
  frontend::RenderList list;
  for (auto _ : state)
    collector.Collect(world, glm::vec2(kSize), list);
}
}  // namespace
BENCHMARK(BM_CollectOnly)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
