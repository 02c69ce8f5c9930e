#pragma once
// The world's navigation: owns the NavMesh and NavCrowd, builds the mesh from NavSurface and
// NavObstacle components, and steps the crowd after Update, moving NavAgent transforms. Tiles
// changed during play are built on a worker thread and swapped in at a fixed later frame end.
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTileBuilder.h"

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
  bool dirty() const { return dirty_ || !dirtyAreas_.empty() || builder_.busy(); }
  // An obstacle appeared or went: the tiles around it are built from after this frame's updates
  // (from a snapshot taken then) and go live at the end of the frame `tileSwapFrames` later.
  void ObstacleChanged(const NavObstacle& obstacle);
  // Tiles are being built for a later swap.
  bool tilesPending() const { return builder_.busy(); }
  // Blocks until the tiles being built are done (they still go live at their frame).
  void WaitForTileBuild() { builder_.Wait(); }

  void SceneLoaded() override;
  void PostUpdate() override;
  void FrameEnd() override;

  // Used by NavAgent.
  void Attach(NavAgent& agent);
  void Detach(NavAgent& agent);
  void WriteBack(NavAgent& agent);
  const std::vector<NavAgent*>& agents() const { return agents_; }

 private:
  void RequestTiles();
  void SwapTiles();
  void ApplyTiles(std::vector<NavBuiltTile>& tiles);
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
  NavTileBuilder builder_;
  std::uint32_t jobGeneration_ = 0;  // the mesh the tiles being built are for
  std::uint64_t swapFrame_ = 0;      // the frame at whose end they go live
  std::vector<NavAgent*> agents_;    // enabled agents; each detaches itself when disabled
};

}  // namespace engine
