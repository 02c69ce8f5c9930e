#pragma once
// A tiled navigation mesh built with Recast, with the queries the game needs: nearest point,
// path corners, random point. A failed build keeps the previous mesh. Main thread only (tiles
// may be built elsewhere from a snapshot, see NavTileBuilder, and handed in with ApplyTiles).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavTypes.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

struct NavBuildReport {
  bool ok = false;
  std::string error;  // what went wrong, when not ok
  int polygons = 0;
  int tiles = 0;  // tiles built
};

class NavMesh {
 public:
  static constexpr int kMaxPathPolys = 256;

  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  NavBuildReport Build(const NavGeometry& geometry, const NavBuildSettings& settings);
  // Rebuilds the tiles that anything within [min, max] in (x, z) can reach, after obstacles
  // changed there. The ground must be that of the last Build. A tile that fails keeps its old
  // content.
  NavBuildReport RebuildArea(const NavGeometry& geometry, const glm::vec2& min,
                             const glm::vec2& max);
  // The tiles that anything within [min, max] in (x, z) can reach, added to `tiles` once each.
  void TilesOfArea(const glm::vec2& min, const glm::vec2& max,
                   std::vector<NavTileCoord>& tiles) const;
  // Puts tiles built elsewhere (for this mesh's grid) in place of the old ones. A tile whose
  // build failed keeps its old content and its error goes into the report.
  NavBuildReport ApplyTiles(std::vector<NavBuiltTile>& tiles);
  void Clear();
  bool isBuilt() const { return mesh_ != nullptr; }
  // Changes with every successful build and every clear: everything on the mesh must be placed
  // again.
  std::uint32_t generation() const { return generation_; }
  // Changes with every build and every area rebuild: polygon ids in rebuilt tiles are stale.
  std::uint32_t revision() const { return revision_; }
  bool IsValid(std::uint32_t poly) const;
  const NavBuildSettings& settings() const { return settings_; }
  const NavTileGrid& grid() const { return grid_; }

  // The nearest point on the mesh within the settings' query box around `p`.
  bool FindNearest(const glm::vec3& p, NavPoint& out) const;
  bool FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, NavPoint& out) const;
  // The nearest point no farther than `maxDistance` from `p`.
  bool SamplePosition(const glm::vec3& p, float maxDistance, NavPoint& out) const;
  // Corners of the shortest path from `from` to `to`, both included. A goal that cannot be
  // reached gives the path to the closest reachable point and Partial.
  NavPathStatus FindPath(const glm::vec3& from, const glm::vec3& to,
                         std::vector<glm::vec3>& corners) const;
  // A point drawn uniformly over the mesh's area.
  bool RandomPoint(Random& random, NavPoint& out) const;
  // Height of the mesh under `p` on polygon `poly`.
  bool HeightAt(std::uint32_t poly, const glm::vec3& p, float& y) const;

  // For the crowd, which runs its own queries on the same mesh.
  const dtNavMesh* detour() const { return mesh_.get(); }
  const dtNavMeshQuery& query() const { return *query_; }
  const dtQueryFilter& filter() const { return *filter_; }

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  void IndexAreas();
  bool ReplaceTile(dtNavMesh& mesh, int x, int z, NavTileData& tile, std::string& error);

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  NavBuildSettings settings_;
  NavTileGrid grid_;
  std::uint32_t generation_ = 0;
  std::uint32_t revision_ = 0;
  // Polygons and their cumulative areas, for uniform random points.
  std::vector<std::uint32_t> areaPolys_;
  std::vector<float> areaSums_;
};

}  // namespace engine
