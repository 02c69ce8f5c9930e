/*
 * Keeps agents in reusable slots, ties them to polygons of the mesh and plans their paths. Calls
 * that place an agent or set its goal first run SyncMesh, so that they never work with polygon ids
 * from before a rebuild. A wish for a path only sets pathPending and queues the id; ProcessPaths
 * later plans a limited number, and PlanPath turns the polygons found into corners through
 * TakeCorners and AimAtCorner. agents_ and paths_ share one index, and polyScratch_ holds the
 * polygons of the path being planned, so plans must run one at a time.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {

// polyScratch_ holds std::uint32_t and is passed to Detour as an array of dtPolyRef, so a Detour
// build with 64-bit ids must not compile.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "polygon ids are 32-bit");

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kReplanCooldown = 0.5f;

// Spreads steering ticks over the interval so that agents added together steer apart.
float StaggeredPhase(std::uint32_t n, float interval) {
  // Multiples of the golden ratio's fraction spread evenly for any count: with an interval of 0.1,
  // n = 0, 1, 2, 3 give about 0, 0.062, 0.024 and 0.085.
  const float golden = 0.6180339887f;
  float f = static_cast<float>(n) * golden;
  return (f - std::floor(f)) * interval;
}
}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, NavCrowdSettings settings)
    : mesh_(mesh),
      settings_(settings),
      meshGeneration_(mesh.generation()),
      meshRevision_(mesh.revision()) {
  polyScratch_.resize(NavMesh::kMaxPathPolys);
}

// Remove and Add both raise the generation, so an old id never matches a reused slot: the first
// agent of a slot has 1, its removal makes it 2, and the next agent gets 3. The pointer goes into
// agents_ and is good only until Add grows the vector.
NavCrowdAgent* NavCrowd::Get(NavAgentId id) {
  if (!id.valid() || id.index >= agents_.size()) return nullptr;
  NavCrowdAgent& a = agents_[id.index];
  return a.alive && a.generation == id.generation ? &a : nullptr;
}

const NavCrowdAgent* NavCrowd::Find(NavAgentId id) const {
  return const_cast<NavCrowd*>(this)->Get(id);
}

void NavCrowd::SyncMesh() {
  // A new generation is tested first because Relocate covers every agent and records the revision
  // too, so no Refresh follows it.
  if (mesh_.generation() != meshGeneration_) {
    Relocate();
  } else if (mesh_.revision() != meshRevision_) {
    Refresh();
  }
}

std::size_t NavCrowd::walkingCount() const {
  // Remove leaves the walking flag as it was, so alive has to be tested as well.
  return static_cast<std::size_t>(std::count_if(
      agents_.begin(), agents_.end(), [](const NavCrowdAgent& a) { return a.alive && a.walking; }));
}

NavAgentId NavCrowd::Add(const glm::vec3& position, const NavAgentParams& params, float yaw) {
  SyncMesh();
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(agents_.size());
    agents_.emplace_back();
    paths_.emplace_back();
  }
  NavCrowdAgent& a = agents_[index];
  // Saved before the reset below, which would set the generation back to 0 and let old ids match
  // again.
  const std::uint32_t generation = a.generation + 1;
  a = NavCrowdAgent{};
  a.alive = true;
  a.generation = generation;
  a.params = params;
  a.position = a.validPosition = position;
  a.yaw = yaw;
  a.steerTimer = StaggeredPhase(stagger_++, settings_.steerInterval);
  ++live_;
  if (mesh_.isBuilt()) Place(index, position);
  return {index, generation};
}

void NavCrowd::Remove(NavAgentId id) {
  NavCrowdAgent* a = Get(id);
  if (!a) return;
  a->alive = false;
  ++a->generation;
  freeSlots_.push_back(id.index);
  --live_;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  if (NavCrowdAgent* a = Get(id)) a->params = params;
}

bool NavCrowd::FindPlacement(const glm::vec3& position, NavPoint& out) const {
  // With the default settings the box reaches 2 units sideways and 4 up and down.
  const float d = settings_.placementDistance;
  return mesh_.FindNearest(position, glm::vec3(d, std::max(d, mesh_.settings().queryExtentY), d),
                           out);
}

// Drops the path but leaves hasDestination alone: Place and Teleport plan again toward it, while
// Warp has already cleared it.
void NavCrowd::PutOnMesh(NavCrowdAgent& a, const NavPoint& p) {
  a.placed = true;
  a.poly = p.poly;
  a.position = a.validPosition = p.position;
  a.moved = true;
  a.hasPath = false;
  a.cornerCount = 0;
  StopWalking(a);
}

bool NavCrowd::Place(std::uint32_t index, const glm::vec3& position) {
  NavCrowdAgent& a = agents_[index];
  NavPoint p;
  if (!FindPlacement(position, p)) return false;
  PutOnMesh(a, p);
  if (a.hasDestination) {
    // The flag may be left from a wish made before placement, or from a queue entry that
    // ProcessPaths dropped while the agent was unplaced. RequestPath returns at once when it is
    // set, so without this the agent would never be queued.
    a.pathPending = false;
    RequestPath(index);
  }
  return true;
}

void NavCrowd::Relocate() {
  meshGeneration_ = mesh_.generation();
  meshRevision_ = mesh_.revision();
  for (std::uint32_t i = 0; i < agents_.size(); ++i) {
    NavCrowdAgent& a = agents_[i];
    if (!a.alive) continue;
    a.flatPoly = 0;  // polygon ids of a new mesh may repeat old ones
    a.placed = false;
    a.poly = 0;
    a.hasPath = false;
    a.cornerCount = 0;
    StopWalking(a);
    // Only marks the wish, without queuing it; Place queues it once the agent stands on the mesh.
    if (a.hasDestination) a.pathPending = true;
    if (mesh_.isBuilt()) Place(i, a.position);
  }
}

void NavCrowd::Refresh() {
  meshRevision_ = mesh_.revision();
  for (std::uint32_t i = 0; i < agents_.size(); ++i) {
    NavCrowdAgent& a = agents_[i];
    if (!a.alive) continue;
    // The polygon's remembered height may predate the rebuilt tiles.
    a.flatPoly = 0;
    if (!a.placed) {
      Place(i, a.position);
      continue;
    }
    // An agent whose polygon survived keeps its exact position; only one on a replaced polygon is
    // moved to the nearest point.
    if (!mesh_.IsValid(a.poly)) {
      NavPoint p;
      if (!FindPlacement(a.position, p)) {
        a.placed = false;
        StopWalking(a);
        continue;
      }
      a.poly = p.poly;
      a.position = a.validPosition = p.position;
      a.moved = true;
    }
    // Walkers keep their corners until the new path arrives.
    if (a.hasDestination && !a.arrived) RequestPath(i);
  }
}

bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& target) {
  SyncMesh();
  NavCrowdAgent* a = Get(id);
  if (!a || (!a->placed && mesh_.isBuilt())) return false;
  a->destination = target;
  a->hasDestination = true;
  if (a->placed) {
    // If a request is already waiting, the new target simply replaces the old one, since PlanPath
    // reads the destination when it runs.
    RequestPath(id.index);
  } else {
    a->pathPending = true;  // planned once a mesh exists and the agent is placed
  }
  return true;
}

void NavCrowd::ResetPath(NavAgentId id) {
  NavCrowdAgent* a = Get(id);
  if (!a) return;
  a->hasDestination = false;
  a->hasPath = false;
  // A queued entry stays in pathQueue_, but ProcessPaths skips it because this flag is off.
  a->pathPending = false;
  a->pathStatus = NavPathStatus::Invalid;
  a->cornerCount = 0;
  a->remainingDistance = kInfinity;
  StopWalking(*a);
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
  NavCrowdAgent* a = Get(id);
  if (!a) return;
  a->stopped = stopped;
  if (stopped) {
    StopWalking(*a);
  } else {
    // Walking is derived again rather than restored, as the path may have arrived, ended or been
    // lost during the stop.
    a->walking = a->hasPath && !a->arrived && a->placed;
  }
}

bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
  SyncMesh();
  NavCrowdAgent* a = Get(id);
  NavPoint p;
  // The search comes before ResetPath so that a failed warp leaves the path intact.
  if (!a || !FindPlacement(position, p)) return false;
  ResetPath(id);
  PutOnMesh(*a, p);
  return true;
}

bool NavCrowd::Teleport(NavAgentId id, const glm::vec3& position) {
  SyncMesh();
  NavCrowdAgent* a = Get(id);
  if (!a) return false;
  NavPoint p;
  if (!FindPlacement(position, p)) {
    if (!a->placed) a->position = a->validPosition = position;
    return false;
  }
  PutOnMesh(*a, p);
  if (a->hasDestination) {
    // Forces a new queue entry. If an older one is still waiting, the first to be reached plans
    // the path and clears the flag, and the second is then skipped.
    a->pathPending = false;
    RequestPath(id.index);
  }
  return true;
}

bool NavCrowd::TakeMoved(NavAgentId id) {
  NavCrowdAgent* a = Get(id);
  if (!a || !a->moved) return false;
  a->moved = false;
  return true;
}

// ---- paths -----------------------------------------------------------------------------------

void NavCrowd::RequestPath(std::uint32_t index) {
  NavCrowdAgent& a = agents_[index];
  if (a.pathPending) return;
  a.pathPending = true;
  pathQueue_.push_back({index, a.generation});
}

void NavCrowd::Replan(std::uint32_t index) {
  NavCrowdAgent& a = agents_[index];
  // A call during the cooldown is dropped, not postponed. Requests made straight through
  // RequestPath are not held back.
  if (a.replanCooldown > 0 || !a.hasDestination) return;
  a.replanCooldown = kReplanCooldown;
  RequestPath(index);
}

void NavCrowd::ProcessPaths() {
  // Only planned paths use up the budget; entries of removed, reset or unplaced agents are skipped
  // for free.
  int budget = settings_.maxPathsPerStep;
  while (pathHead_ < pathQueue_.size() && budget > 0) {
    const NavAgentId id = pathQueue_[pathHead_++];
    NavCrowdAgent* a = Get(id);
    if (!a || !a->pathPending || !a->placed) continue;
    PlanPath(id.index);
    --budget;
  }
  // Entries are consumed by moving pathHead_, which avoids shifting the vector each time. The used
  // front is cut off only when it is over 64 entries and more than half: a head of 80 is cut from
  // 150 entries but kept with 200.
  if (pathHead_ == pathQueue_.size()) {
    pathQueue_.clear();
    pathHead_ = 0;
  } else if (pathHead_ > 64 && pathHead_ * 2 > pathQueue_.size()) {
    pathQueue_.erase(pathQueue_.begin(), pathQueue_.begin() + static_cast<long>(pathHead_));
    pathHead_ = 0;
  }
}

bool NavCrowd::FindDestination(const glm::vec3& target, NavPoint& out) const {
  // A point found within the small box is the nearest in the large one too (anything outside
  // the small box is farther away than its half size), and the small search is much cheaper.
  const NavBuildSettings& s = mesh_.settings();
  if (mesh_.FindNearest(target, out) &&
      glm::distance(out.position, target) <= std::min(s.queryExtentXZ, s.queryExtentY)) {
    return true;
  }
  const float dd = settings_.destinationDistance;
  return mesh_.FindNearest(target, glm::vec3(dd, std::max(dd, s.queryExtentY), dd), out);
}

void NavCrowd::PlanPath(std::uint32_t index) {
  NavCrowdAgent& a = agents_[index];
  a.pathPending = false;
  Validate(a, a.position);
  NavPoint end;
  int count = 0;
  dtStatus status = DT_FAILURE;
  if (FindDestination(a.destination, end)) {
    status =
        mesh_.query().findPath(a.poly, end.poly, &a.position.x, &end.position.x, &mesh_.filter(),
                               polyScratch_.data(), &count, NavMesh::kMaxPathPolys);
  }
  if (dtStatusFailed(status) || count == 0) {
    a.hasPath = false;
    a.pathStatus = NavPathStatus::Invalid;
    a.cornerCount = 0;
    a.remainingDistance = kInfinity;
    StopWalking(a);
    return;
  }
  // findPath ends at the closest polygon it found when the goal cannot be reached, so the last
  // polygon tells whether the path is whole.
  const bool reached = polyScratch_[count - 1] == end.poly;
  // A path longer than the buffer is followed to its end and planned again from there.
  const bool cut = !reached && dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  glm::vec3 goal = end.position;
  if (!reached) {
    // The goal becomes the point of the last polygon nearest to the wanted one, so a partial path
    // still ends on the mesh.
    mesh_.query().closestPointOnPoly(polyScratch_[count - 1], &end.position.x, &goal.x, nullptr);
  }
  // Must come before the lines below: it overwrites truncated, into which cut is then merged, and
  // sets corner and cornerTail, from which remainingDistance is summed.
  TakeCorners(index, goal, count);
  a.truncated = a.truncated || cut;
  a.pathStatus = reached || cut ? NavPathStatus::Complete : NavPathStatus::Partial;
  a.hasPath = true;
  a.arrived = false;
  a.walking = !a.stopped;
  a.stallTimer = 0;
  a.remainingDistance = glm::distance(a.position, a.corner) + a.cornerTail;
  a.lastRemaining = a.remainingDistance;
}

void NavCrowd::TakeCorners(std::uint32_t index, const glm::vec3& goal, int polyCount) {
  NavCrowdAgent& a = agents_[index];
  NavCrowdPath& path = paths_[index];
  float points[NavCrowdAgent::kMaxCorners * 3];
  unsigned char flags[NavCrowdAgent::kMaxCorners];
  int n = 0;
  mesh_.query().findStraightPath(&a.position.x, &goal.x, polyScratch_.data(), polyCount, points,
                                 flags, nullptr, &n, NavCrowdAgent::kMaxCorners);
  if (n == 0) {  // no corners at all: stay where it is
    points[0] = a.position.x, points[1] = a.position.y, points[2] = a.position.z;
    flags[0] = DT_STRAIGHTPATH_END;
    n = 1;
  }
  for (int i = 0; i < n; ++i)
    path.corners[i] = {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
  path.tail[n - 1] = 0;
  // Summed from the end backwards: corners with legs of 3 and 4 units get tails 7, 4 and 0. The
  // distance left is then the way to the current corner plus that corner's tail.
  for (int i = n - 2; i >= 0; --i) {
    path.tail[i] = path.tail[i + 1] + glm::distance(path.corners[i], path.corners[i + 1]);
  }
  a.cornerCount = n;
  // The first corner is the start itself, so walking begins toward the second; a single corner is
  // its own target.
  a.cornerIndex = n > 1 ? 1 : 0;
  a.truncated = !(flags[n - 1] & DT_STRAIGHTPATH_END);  // more corners than the agent keeps
  AimAtCorner(index);
}

// Copies the current corner into the agent, so following it needs no read of paths_. Call it after
// every change of cornerIndex, or the copies go stale. At index 0 both corner and lastCorner are
// the first corner.
void NavCrowd::AimAtCorner(std::uint32_t index) {
  NavCrowdAgent& a = agents_[index];
  const NavCrowdPath& path = paths_[index];
  a.corner = path.corners[a.cornerIndex];
  a.lastCorner = path.corners[std::max(a.cornerIndex - 1, 0)];
  a.cornerTail = path.tail[a.cornerIndex];
}

}  // namespace engine
