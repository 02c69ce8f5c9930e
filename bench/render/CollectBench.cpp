// What gathering a frame's draw lists costs on the CPU (SceneCollector::Collect: cull, level of
// detail, blob shadows, batching), with no window: 2,000 mesh renderers spread over a town,
// as single shapes or as models of five parts, all moving or mostly static scenery. The moving
// ones are moved every frame, as walking actors are. Never fails on speed.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Screen.h"
#include "frontend/render/RenderList.h"
#include "frontend/render/SceneCollector.h"

namespace renderbench {
namespace {

using engine::Primitive;

constexpr glm::vec2 kScreen{540, 960};

struct Town {
  engine::World world;
  std::vector<engine::Transform*> movers;
};

// `renderers` shapes in models of `parts` (a root shape and parts - 1 children); a model is
// static scenery with probability `staticShare`.
void Build(Town& town, int renderers, int parts, float staticShare) {
  engine::World& world = town.world;
  world.GetOrEmplace<engine::Screen>().SetSize(kScreen);
  auto& cam = world.CreateObject("Camera");
  cam.transform().SetPosition({0, 22, -24});
  cam.transform().LookAt({0, 0, 4});
  cam.AddComponent<engine::Camera>();
  world.CreateObject("Sun").AddComponent<engine::Light>().transform().SetEulerAngles({50, -30, 0});

  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-26.0f, 26.0f), size(0.4f, 1.4f), hue(0.2f, 1.0f),
      unit(0.0f, 1.0f);
  const Primitive kinds[] = {Primitive::Box, Primitive::Sphere, Primitive::Cylinder,
                             Primitive::Capsule, Primitive::Cone};
  for (int i = 0; i < renderers; i += parts) {
    auto& model = world.CreateObject("Model");
    float s = size(random);
    model.transform().SetPosition({across(random), s * 0.5f, across(random) + 10.0f});
    model.transform().SetEulerAngles({0, across(random) * 7, 0});
    bool isStatic = unit(random) < staticShare;
    model.SetStatic(isStatic);
    if (!isStatic) town.movers.push_back(&model.transform());
    for (int p = 0; p < parts && i + p < renderers; ++p) {
      engine::SceneObject& part = p == 0 ? model : world.CreateObject("Part", &model.transform());
      if (p > 0) part.transform().SetLocalPosition({0, 0.3f * static_cast<float>(p), 0});
      part.transform().SetLocalScale(glm::vec3(s));
      auto& r = part.AddComponent<engine::MeshRenderer>();
      r.primitive = kinds[(i + p) % 5];
      r.color = {hue(random), hue(random), hue(random), 1};
    }
  }
  world.Step();
}

void Collect(benchmark::State& state, int parts, float staticShare) {
  Town town;
  Build(town, static_cast<int>(state.range(0)), parts, staticShare);
  frontend::SceneCollector collector;
  frontend::RenderList list;
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    for (engine::Transform* m : town.movers)
      m->SetLocalPosition(m->localPosition() + glm::vec3(0.01f * std::sin(t), 0, 0));
    collector.Collect(town.world, kScreen, list);
    benchmark::DoNotOptimize(list.opaque.data());
  }
  state.counters["drawn"] = static_cast<double>(list.InstanceCount());
  state.counters["static"] = static_cast<double>(list.StaticInstanceCount());
  state.counters["moving_models"] = static_cast<double>(town.movers.size());
}

// The budget's case: every shape its own object, all of them moving.
void BM_CollectMoving(benchmark::State& state) {
  Collect(state, 1, 0.0f);
}
// A town as the game builds one: models of five parts, nine in ten of them static scenery.
void BM_CollectModelsMostlyStatic(benchmark::State& state) {
  Collect(state, 5, 0.9f);
}
// The same models, all moving.
void BM_CollectModelsMoving(benchmark::State& state) {
  Collect(state, 5, 0.0f);
}

BENCHMARK(BM_CollectMoving)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectModelsMostlyStatic)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectModelsMoving)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace renderbench

BENCHMARK_MAIN();
