#pragma once
// The world's navigation: owns the NavMesh and the NavCrowd, builds the mesh from the active
// NavSurface and NavObstacle components when a scene has loaded (and again at the next frame
// after one of them is toggled), steps the crowd after Update and routines, and moves the
// transforms of enabled NavAgents to where the crowd put them.
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class World;
class NavAgent;

class NavSystem : public WorldSystem {
 public:
  explicit NavSystem(World& world, NavBuildSettings settings = {}, NavCrowdSettings crowd = {});
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  NavMesh& mesh() { return mesh_; }
  NavCrowd& crowd() { return crowd_; }
  const NavBuildSettings& buildSettings() const { return settings_; }
  void SetBuildSettings(const NavBuildSettings& settings);

  // Builds the mesh now from the active surfaces and obstacles. On failure the error is logged
  // and the previous mesh stays. A world without surfaces has no mesh.
  bool Rebuild();
  void MarkDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }

  void SceneLoaded() override;
  void PostUpdate() override;

  // Used by NavAgent.
  void Attach(NavAgent& agent);
  void Detach(NavAgent& agent);
  void WriteBack(NavAgent& agent);
  const std::vector<NavAgent*>& agents() const { return agents_; }

 private:
  void PullTransformMoves();
  void PushPositions();
  void WarnIfUnplaced(const NavAgent& agent) const;

  World& world_;
  NavBuildSettings settings_;
  NavMesh mesh_;
  NavCrowd crowd_;
  bool dirty_ = false;
  std::vector<NavAgent*> agents_;  // enabled agents; each detaches itself when disabled
};

}  // namespace engine
