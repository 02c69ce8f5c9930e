// Crowd step cost: our NavCrowd beside a stock dtCrowd, at its default avoidance quality and set
// to our crowd's work (separation within the same range, corridor following, no velocity-obstacle
// avoidance), with the same agents walking between the same random points of the same mesh; and
// our crowd in ten squares at once, a hundred agents in each.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>

#include <map>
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

const engine::NavMesh& TownMesh(int squares = 1) {
  static std::map<int, std::unique_ptr<engine::NavMesh>> meshes;
  std::unique_ptr<engine::NavMesh>& mesh = meshes[squares];
  if (!mesh) {
    mesh = std::make_unique<engine::NavMesh>();
    mesh->Build(navbench::Town(squares), {});
  }
  return *mesh;
}

engine::NavPoint RandomPoint(const engine::NavMesh& mesh, engine::Random& random) {
  engine::NavPoint p;
  mesh.RandomPoint(random, p);
  return p;
}

// Agent i walks in square i % squares, between points drawn in the first square and moved there.
class OurCrowd {
 public:
  explicit OurCrowd(int agents, int squares = 1)
      : crowd_(TownMesh(squares)), random_(kSeed), squares_(squares) {
    for (int i = 0; i < agents; ++i) {
      ids_.push_back(crowd_.Add(PointIn(i), {}));
      crowd_.SetDestination(ids_.back(), PointIn(i));
    }
  }
  void Step() {
    for (std::size_t i = 0; i < ids_.size(); ++i) {
      const engine::NavCrowdAgent* a = crowd_.Find(ids_[i]);
      if (!a->walking && !a->pathPending) crowd_.SetDestination(ids_[i], PointIn(i));
    }
    crowd_.Step(kStep);
  }
  std::size_t walking() const { return crowd_.walkingCount(); }

 private:
  glm::vec3 PointIn(std::size_t agent) {
    const auto square = static_cast<float>(agent % static_cast<std::size_t>(squares_));
    return RandomPoint(TownMesh(), random_).position +
           glm::vec3(square * navbench::kTownSpacing, 0, 0);
  }

  engine::NavCrowd crowd_;
  engine::Random random_;
  int squares_;
  std::vector<engine::NavAgentId> ids_;
};

// What the stock crowd is asked to do.
enum class StockWork {
  Default,   // the Recast demo's agent: avoidance, turn anticipation, path optimisation
  SameWork,  // ours: corridor following and separation within our range, nothing else
};

class StockCrowd {
 public:
  StockCrowd(int agents, StockWork work) : random_(kSeed) {
    crowd_ = dtAllocCrowd();
    crowd_->init(agents, 0.5f, const_cast<dtNavMesh*>(TownMesh().detour()));
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    if (work == StockWork::Default) {
      // The agent set-up of the Recast demo, avoidance type 0 as dtCrowd initialises it
      // (adaptive sampling, 7 divisions, 2 rings, depth 5).
      p.collisionQueryRange = p.radius * 12.0f;
      p.pathOptimizationRange = p.radius * 30.0f;
      p.separationWeight = 2.0f;
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    } else {
      // Neighbours and separation within our range (two radii and the 0.2 margin), at our weight.
      p.collisionQueryRange = 2.0f * p.radius + engine::NavCrowdSettings{}.separationMargin;
      p.pathOptimizationRange = p.radius * 30.0f;
      p.separationWeight = engine::NavCrowdSettings{}.separationWeight;
      p.updateFlags = DT_CROWD_SEPARATION;
    }
    p.obstacleAvoidanceType = 0;
    filter_ = crowd_->getEditableFilter(0);
    filter_->setIncludeFlags(engine::ToBits(engine::NavPolyFlag::Walk));
    for (int i = 0; i < agents; ++i) {
      engine::NavPoint start = RandomPoint(TownMesh(), random_);
      const int id = crowd_->addAgent(&start.position.x, &p);
      engine::NavPoint goal = RandomPoint(TownMesh(), random_);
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
        engine::NavPoint goal = RandomPoint(TownMesh(), random_);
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

template <class Crowd, class... Args>
void BM_CrowdStep(benchmark::State& state, Args... args) {
  Crowd crowd(static_cast<int>(state.range(0)), args...);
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

// Ten squares of a hundred agents each: the crowding and the walks of 100 in one square.
void BM_OurCrowdTenSquares(benchmark::State& state) {
  BM_CrowdStep<OurCrowd>(state, 10);
}

void BM_StockCrowd(benchmark::State& state) {
  BM_CrowdStep<StockCrowd>(state, StockWork::Default);
}

void BM_StockCrowdSameWork(benchmark::State& state) {
  BM_CrowdStep<StockCrowd>(state, StockWork::SameWork);
}

}  // namespace

BENCHMARK(BM_OurCrowd)->Arg(50)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurCrowdTenSquares)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StockCrowd)->Arg(50)->Arg(100)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StockCrowdSameWork)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
