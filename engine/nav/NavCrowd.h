#pragma once
// Our crowd of path-following agents on a NavMesh; it owns their positions. Built to be cheap
// (docs/navigation.md): staggered 10 Hz steering, corner following every step, rest is free.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/nav/NavCrowdAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavNeighbourGrid.h"

namespace engine {

struct NavCrowdSettings {
  float steerInterval = 0.1f;     // seconds between an agent's steering updates
  float separationWeight = 1.0f;  // share of the speed that a full push may add
  float separationMargin = 0.2f;  // extra gap kept between agents, units
  int maxPathsPerStep = 16;
  float placementDistance = 2.0f;    // half size of the box searched when placing an agent
  float destinationDistance = 6.0f;  // half size of the box searched around a destination
  float stallTime = 1.0f;            // seconds of no progress before reacting
};

class NavCrowd {
 public:
  explicit NavCrowd(const NavMesh& mesh, NavCrowdSettings settings = {});

  // Adds an agent at the nearest mesh point to `position`. Without a mesh, or too far from it,
  // the agent waits unplaced and is placed when a mesh is built.
  NavAgentId Add(const glm::vec3& position, const NavAgentParams& params, float yaw = 0.0f);
  void Remove(NavAgentId id);
  const NavCrowdAgent* Find(NavAgentId id) const;
  std::size_t size() const { return live_; }
  std::size_t walkingCount() const;

  void SetParams(NavAgentId id, const NavAgentParams& params);
  // Asks for a path to the mesh point nearest `target`, planned in the next step. False when
  // the agent is off the mesh (a wish made before any mesh exists is kept).
  bool SetDestination(NavAgentId id, const glm::vec3& target);
  void ResetPath(NavAgentId id);
  void SetStopped(NavAgentId id, bool stopped);
  // Moves the agent to the mesh point nearest `position`; Warp drops the path, Teleport keeps
  // the destination and plans again. False (and no change) when no mesh point is near; an
  // agent not yet placed remembers the position for its placement.
  bool Warp(NavAgentId id, const glm::vec3& position);
  bool Teleport(NavAgentId id, const glm::vec3& position);
  // Reads and clears the agent's moved flag.
  bool TakeMoved(NavAgentId id);

  void Step(float dt);
  // Places every agent again on a rebuilt mesh and re-plans their paths (Step does this by
  // itself when the mesh's generation changed).
  void Relocate();
  // After tiles were rebuilt: agents on stale polygons are placed again, walkers re-plan (Step
  // does this by itself when the mesh's revision changed).
  void Refresh();
  // Relocate or Refresh, as the mesh's changes since the last call require.
  void SyncMesh();

  const NavCrowdSettings& settings() const { return settings_; }

 private:
  NavCrowdAgent* Get(NavAgentId id);
  bool FindPlacement(const glm::vec3& position, NavPoint& out) const;
  void PutOnMesh(NavCrowdAgent& a, const NavPoint& p);
  bool Place(std::uint32_t index, const glm::vec3& position);
  void RequestPath(std::uint32_t index);
  void Replan(std::uint32_t index);
  void ProcessPaths();
  void PlanPath(std::uint32_t index);
  bool FindDestination(const glm::vec3& target, NavPoint& out) const;
  void TakeCorners(std::uint32_t index, const glm::vec3& goal, int polyCount);
  void AimAtCorner(std::uint32_t index);
  void BuildGrid();
  void Advance(std::uint32_t index, float dt);
  void Steer(std::uint32_t index);
  void Separate(std::uint32_t index);
  void Settle(std::uint32_t index, float dt);
  void ClipToMesh(NavCrowdAgent& a);
  bool Validate(NavCrowdAgent& a, const glm::vec3& to);
  // True when `p` lies over polygon `ref` (in x, z), a valid polygon the filter admits.
  bool InsidePoly(std::uint32_t ref, const glm::vec3& p) const;
  // True when polygon `ref` and its detail mesh lie at one height, given in `height`.
  bool LevelPoly(std::uint32_t ref, float& height) const;
  bool CornerInSight(const NavCrowdAgent& a) const;
  bool RayToCornerClear(const NavCrowdAgent& a) const;
  void PassCorner(std::uint32_t index);
  void Arrive(NavCrowdAgent& a);
  void Turn(NavCrowdAgent& a, float dt);
  void StopWalking(NavCrowdAgent& a);

  const NavMesh& mesh_;
  NavCrowdSettings settings_;
  std::uint32_t meshGeneration_ = 0;
  std::uint32_t meshRevision_ = 0;
  std::vector<NavCrowdAgent> agents_;
  std::vector<NavCrowdPath> paths_;  // one per slot of agents_
  std::vector<std::uint32_t> freeSlots_;
  std::size_t live_ = 0;
  std::vector<NavAgentId> pathQueue_;
  std::size_t pathHead_ = 0;
  NavNeighbourGrid grid_;
  float gridRange_ = 1.0f;
  std::vector<std::uint32_t> polyScratch_;
  std::uint32_t stagger_ = 0;
};

}  // namespace engine
