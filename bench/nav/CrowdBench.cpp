// Crowd step cost: our NavCrowd beside a stock dtCrowd at its default avoidance quality, with
// the same agents walking between the same random points of the same mesh.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchTown.h"
#include "engine/core/Random.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmupSteps = 300;  // everyone has a path and is under way
constexpr std::uint64_t kSeed = 42;

const engine::NavMesh& TownMesh() {
  static const auto mesh = [] {
    auto m = std::make_unique<engine::NavMesh>();
    m->Build(navbench::Town(), {});
    return m;
  }();
  return *mesh;
}

engine::NavPoint RandomPoint(engine::Random& random) {
  engine::NavPoint p;
  TownMesh().RandomPoint(random, p);
  return p;
}

class OurCrowd {
 public:
  explicit OurCrowd(int agents) : crowd_(TownMesh()), random_(kSeed) {
    for (int i = 0; i < agents; ++i) {
      ids_.push_back(crowd_.Add(RandomPoint(random_).position, {}));
      crowd_.SetDestination(ids_.back(), RandomPoint(random_).position);
    }
  }
  void Step() {
    for (engine::NavAgentId id : ids_) {
      const engine::NavCrowdAgent* a = crowd_.Find(id);
      if (!a->walking && !a->pathPending) crowd_.SetDestination(id, RandomPoint(random_).position);
    }
    crowd_.Step(kStep);
  }
  std::size_t walking() const { return crowd_.walkingCount(); }

 private:
  engine::NavCrowd crowd_;
  engine::Random random_;
  std::vector<engine::NavAgentId> ids_;
};

class StockCrowd {
 public:
  explicit StockCrowd(int agents) : random_(kSeed) {
    crowd_ = dtAllocCrowd();
    crowd_->init(agents, 0.5f, const_cast<dtNavMesh*>(TownMesh().detour()));
    // The stock defaults: the agent set-up of the Recast demo, avoidance type 0 as dtCrowd
    // initialises it (adaptive sampling, 7 divisions, 2 rings, depth 5).
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    filter_ = crowd_->getEditableFilter(0);
    filter_->setIncludeFlags(engine::ToBits(engine::NavPolyFlag::Walk));
    for (int i = 0; i < agents; ++i) {
      engine::NavPoint start = RandomPoint(random_);
      const int id = crowd_->addAgent(&start.position.x, &p);
      engine::NavPoint goal = RandomPoint(random_);
      crowd_->requestMoveTarget(id, goal.poly, &goal.position.x);
    }
  }
  ~StockCrowd() { dtFreeCrowd(crowd_); }
  StockCrowd(const StockCrowd&) = delete;
  StockCrowd& operator=(const StockCrowd&) = delete;

  void Step() {
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
      const dtCrowdAgent* a = crowd_->getAgent(i);
      if (!a->active) continue;
      const float dx = a->npos[0] - a->targetPos[0], dz = a->npos[2] - a->targetPos[2];
      if (a->targetState == DT_CROWDAGENT_TARGET_VALID && dx * dx + dz * dz < 0.25f) {
        engine::NavPoint goal = RandomPoint(random_);
        crowd_->requestMoveTarget(i, goal.poly, &goal.position.x);
      }
    }
    crowd_->update(kStep, nullptr);
  }

 private:
  dtCrowd* crowd_ = nullptr;
  dtQueryFilter* filter_ = nullptr;
  engine::Random random_;
};

template <class Crowd>
void BM_CrowdStep(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmupSteps; ++i)
    crowd.Step();
  for (auto _ : state)
    crowd.Step();
  state.counters["agents"] = static_cast<double>(state.range(0));
}

void BM_OurCrowd(benchmark::State& state) {
  BM_CrowdStep<OurCrowd>(state);
  OurCrowd probe(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmupSteps; ++i)
    probe.Step();
  state.counters["walking"] = static_cast<double>(probe.walking());
}

void BM_StockCrowd(benchmark::State& state) {
  BM_CrowdStep<StockCrowd>(state);
}

}  // namespace

BENCHMARK(BM_OurCrowd)->Arg(50)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StockCrowd)->Arg(50)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
