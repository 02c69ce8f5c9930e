#pragma once
// The world's navigation: owns the NavMesh and NavCrowd, builds the mesh from NavSurface and
// NavObstacle components, and steps the crowd after Update, moving NavAgent transforms.
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class World;
class NavAgent;
class NavObstacle;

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
  bool dirty() const { return dirty_ || !dirtyAreas_.empty(); }
  // An obstacle appeared or went: the tiles around it are rebuilt after this frame's updates.
  void ObstacleChanged(const NavObstacle& obstacle);

  void SceneLoaded() override;
  void PostUpdate() override;

  // Used by NavAgent.
  void Attach(NavAgent& agent);
  void Detach(NavAgent& agent);
  void WriteBack(NavAgent& agent);
  const std::vector<NavAgent*>& agents() const { return agents_; }

 private:
  void RebuildAreas();
  void AfterMeshChange();
  void PullTransformMoves();
  void PushPositions();
  void WarnIfUnplaced(const NavAgent& agent) const;

  World& world_;
  NavBuildSettings settings_;
  NavMesh mesh_;
  NavCrowd crowd_;
  bool dirty_ = false;
  std::vector<std::pair<glm::vec2, glm::vec2>> dirtyAreas_;  // (x, z) bounds of toggled obstacles
  std::vector<NavAgent*> agents_;  // enabled agents; each detaches itself when disabled
};

}  // namespace engine
