/*
 * Keeps a navigation mesh in step with the world and carries positions between agents' transforms
 * and the crowd. Obstacle and settings changes are noted when they happen and acted on in
 * PostUpdate: dirty_ asks for a full rebuild, dirtyAreas_ for the tiles under toggled obstacles.
 * Tile jobs go through builder_ and come back in FrameEnd, or are built on the spot when
 * tileSwapFrames is not positive. An agent's written_ holds the position last accepted here, so a
 * difference means other code moved it.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSceneGeometry.h"

namespace engine {
namespace {
constexpr float kMovedSquared = 1e-6f;  // a transform moved farther than 1 mm by other code

// Degrees about Y, zero towards +Z: a forward of (1, 0, 0) gives 90, the same convention WriteBack
// turns back into a rotation.
float YawOf(const Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

NavSystem::NavSystem(World& world, NavBuildSettings settings, NavCrowdSettings crowd)
    : world_(world), settings_(settings), crowd_(mesh_, crowd) {}

NavSystem::~NavSystem() {
  for (NavAgent* a : agents_)
    a->system_ = nullptr;
}

void NavSystem::SetBuildSettings(const NavBuildSettings& settings) {
  settings_ = settings;
  dirty_ = true;
}

bool NavSystem::Rebuild() {
  // Cleared before the build, so a build that fails is not retried every frame.
  dirty_ = false;
  dirtyAreas_.clear();
  builder_.Take();  // tiles of the old mesh: the full build covers them
  NavGeometry geometry;
  CollectNavGeometry(world_, geometry);
  if (!geometry.hasGround()) {
    mesh_.Clear();
    AfterMeshChange();
    return true;
  }
  NavBuildReport report = mesh_.Build(geometry, settings_);
  if (!report.ok) {
    Log::Error("navigation mesh not built: " + report.error);
    return false;
  }
  // A world with a mesh may change it during play: the worker is ready before the first frame.
  if (settings_.tileSwapFrames > 0) builder_.Start();
  AfterMeshChange();
  return true;
}

void NavSystem::ObstacleChanged(const NavObstacle& obstacle) {
  // A pending full rebuild will read this obstacle anyway, and without a mesh there are no tiles
  // to replace.
  if (dirty_ || !mesh_.isBuilt()) {
    dirty_ = true;
    return;
  }
  NavGeometry one;
  if (!AddNavObstacle(obstacle, one)) return;
  glm::vec2 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
  for (const glm::vec2& p : one.obstacles().front().footprint) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  dirtyAreas_.emplace_back(min, max);
}

void NavSystem::RequestTiles() {
  NavTileJob job;
  CollectNavGeometry(world_, job.geometry);
  if (!job.geometry.hasGround()) {
    Rebuild();
    return;
  }
  std::string error;
  if (!job.geometry.Validate(error)) {
    Log::Error("navigation mesh not updated: " + error);
    // Dropped, or the same failure would be logged again every frame.
    dirtyAreas_.clear();
    return;
  }
  for (const auto& [min, max] : dirtyAreas_)
    mesh_.TilesOfArea(min, max, job.tiles);
  dirtyAreas_.clear();
  // The mesh's own settings, not settings_: after a failed rebuild the two can differ, and new
  // tiles have to match their neighbours.
  job.settings = mesh_.settings();
  job.grid = mesh_.grid();
  if (settings_.tileSwapFrames <= 0) {  // built and swapped in at once, on this thread
    std::vector<NavBuiltTile> tiles(job.tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      tiles[i].coord = job.tiles[i];
      tiles[i].ok = BuildNavTile(job.geometry, job.settings, job.grid, tiles[i].coord.x,
                                 tiles[i].coord.z, tiles[i].data, tiles[i].error);
    }
    ApplyTiles(tiles);
    return;
  }
  jobGeneration_ = mesh_.generation();
  swapFrame_ = world_.time().frameCount() + static_cast<std::uint64_t>(settings_.tileSwapFrames);
  builder_.Submit(std::move(job));
}

void NavSystem::SwapTiles() {
  // Taken before the check, so the builder is free for the next job even when the mesh's
  // generation has changed and the tiles are dropped.
  std::vector<NavBuiltTile> tiles = builder_.Take();
  if (!mesh_.isBuilt() || mesh_.generation() != jobGeneration_) return;
  ApplyTiles(tiles);
}

void NavSystem::ApplyTiles(std::vector<NavBuiltTile>& tiles) {
  NavBuildReport report = mesh_.ApplyTiles(tiles);
  if (!report.ok) Log::Error("navigation mesh not updated: " + report.error);
  AfterMeshChange();
}

void NavSystem::AfterMeshChange() {
  crowd_.SyncMesh();
  for (NavAgent* a : agents_) {
    WarnIfUnplaced(*a);
    WriteBack(*a);
  }
}

void NavSystem::SceneLoaded() {
  Rebuild();
}

void NavSystem::PostUpdate() {
  // A full rebuild covers the areas too. While the builder is busy, new areas collect for the next
  // job.
  if (dirty_) {
    Rebuild();
  } else if (!dirtyAreas_.empty() && !builder_.busy()) {
    RequestTiles();  // here, after the frame's updates, as the obstacles stand now
  }
  // Outside moves are pulled before the step so that agents start from them, and results are
  // pushed after it.
  PullTransformMoves();
  crowd_.Step(world_.time().deltaTime());
  PushPositions();
}

void NavSystem::FrameEnd() {
  // Between frames, at a frame counted from the request, whatever the worker's speed.
  if (builder_.busy() && world_.time().frameCount() >= swapFrame_) SwapTiles();
}

void NavSystem::Attach(NavAgent& agent) {
  if (agent.system_ == this) return;
  agent.system_ = this;
  agent.slot_ = agents_.size();
  agents_.push_back(&agent);
  const Transform& t = agent.transform();
  agent.id_ = crowd_.Add(t.position(), agent.Params(), YawOf(t));
  crowd_.SetStopped(agent.id_, agent.stopped_);
  WarnIfUnplaced(agent);
  WriteBack(agent);
}

void NavSystem::Detach(NavAgent& agent) {
  if (agent.system_ != this) return;
  crowd_.Remove(agent.id_);
  // The last agent fills the gap: removing A from A, B, C leaves C, B with C's slot_ at 0.
  NavAgent* last = agents_.back();
  agents_[agent.slot_] = last;
  last->slot_ = agent.slot_;
  agents_.pop_back();
  agent.system_ = nullptr;
  agent.id_ = {};
}

void NavSystem::WarnIfUnplaced(const NavAgent& agent) const {
  const NavCrowdAgent* a = crowd_.Find(agent.id_);
  if (mesh_.isBuilt() && a && !a->placed) {
    Log::Warning("NavAgent on " + agent.gameObject().Path() +
                 ": not close enough to the navigation mesh to be placed");
  }
}

void NavSystem::PullTransformMoves() {
  for (NavAgent* agent : agents_) {
    const glm::vec3 p = agent->transform().position();
    // Measured from written_, which stays put for small moves, so a slow drift adds up until it
    // counts.
    const glm::vec3 d = p - agent->written_;
    if (glm::dot(d, d) <= kMovedSquared) continue;
    // Moved by other code: the agent goes there and keeps its destination.
    if (!crowd_.Teleport(agent->id_, p)) {
      // Recorded so that the failed teleport is not tried again until the transform moves once
      // more.
      agent->written_ = p;  // off the mesh: the crowd keeps the agent where it was
      continue;
    }
    WriteBack(*agent);
  }
}

void NavSystem::PushPositions() {
  for (NavAgent* agent : agents_) {
    if (crowd_.TakeMoved(agent->id_)) WriteBack(*agent);
  }
}

void NavSystem::WriteBack(NavAgent& agent) {
  const NavCrowdAgent* a = crowd_.Find(agent.id_);
  Transform& t = agent.transform();
  if (a && a->placed) {
    t.SetPosition(a->position);
    t.SetRotation(glm::angleAxis(glm::radians(a->yaw), glm::vec3(0, 1, 0)));
    crowd_.TakeMoved(agent.id_);
  }
  // Read back from the transform, so that rounding in SetPosition is not taken for an outside
  // move; unplaced agents are recorded as well.
  agent.written_ = t.position();
}

}  // namespace engine
