/*
 * Owns a tiled Detour mesh and its query, and answers questions about nearby points, paths and
 * random points on it. Build works on a local mesh and swaps it in at the end, so a failed build
 * leaves the previous one in use. Later changes go by tile: TilesOfArea names the tiles,
 * BuildNavTile makes their data and ApplyTiles puts it in, with RebuildArea running all three. A
 * new or cleared mesh moves both generation_ and revision_, a tile update only revision_.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

// Ids leave this class as std::uint32_t; a Detour configured for 64-bit references would lose bits
// there.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "polygon ids are 32-bit");

namespace {
constexpr int kQueryNodes = 4096;
constexpr int kMaxCorners = 128;
}  // namespace

// The mesh comes from Detour's own allocator, so it has to go back through the matching free
// function.
void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
  dtFreeNavMesh(m);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
  dtFreeNavMeshQuery(q);
}

// The one filter serves the queries and IndexAreas alike, so random points land only on polygons
// that paths may use.
NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
  filter_->setIncludeFlags(ToBits(NavPolyFlag::Walk));
  filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() = default;

NavBuildReport NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
  NavBuildReport report;
  NavTileGrid grid;
  if (!PlanNavTiles(geometry, settings, grid, report.error)) return report;

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  dtNavMeshParams params{};
  params.orig[0] = grid.min.x;
  params.orig[1] = grid.min.y;
  params.orig[2] = grid.min.z;
  params.tileWidth = params.tileHeight = grid.tileWorldSize;
  // Detour packs tile and polygon numbers into the bits of one id, so both limits are powers of
  // two: 6 tile bits allow 64 tiles.
  params.maxTiles = 1 << grid.tileBits;
  params.maxPolys = 1 << grid.polyBits;
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    report.error =
        "Detour could not create a mesh of " + std::to_string(params.maxTiles) + " tiles";
    return report;
  }
  for (int z = 0; z < grid.tilesZ; ++z) {
    for (int x = 0; x < grid.tilesX; ++x) {
      NavTileData tile;
      // One failing tile ends the whole build; the local mesh is then freed and the members stay
      // untouched.
      if (!BuildNavTile(geometry, settings, grid, x, z, tile, report.error) ||
          !ReplaceTile(*mesh, x, z, tile, report.error)) {
        return report;
      }
      report.polygons += tile.polygons;
      report.tiles += tile.polygons > 0 ? 1 : 0;
    }
  }
  // Each tile may succeed and still be empty, so this is checked over the sum.
  if (report.polygons == 0) {
    report.error = "no walkable area is left after erosion";
    return report;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
    report.error = "Detour could not create a query";
    return report;
  }
  query_ = std::move(query);  // the old query refers to the old mesh: replace it first
  mesh_ = std::move(mesh);
  // RebuildArea builds single tiles with these same settings and grid, so that they fit the
  // neighbours that stay.
  settings_ = settings;
  grid_ = grid;
  ++generation_;
  ++revision_;
  IndexAreas();
  report.ok = true;
  return report;
}

// `geometry` must describe everything in the touched tiles, not just the change, because each of
// them is built anew and replaces the old one.
NavBuildReport NavMesh::RebuildArea(const NavGeometry& geometry, const glm::vec2& min,
                                    const glm::vec2& max) {
  NavBuildReport report;
  if (!mesh_) return report.error = "there is no mesh to update", report;
  // Checked before a tile is touched, so bad input leaves the mesh as it was.
  if (!geometry.Validate(report.error)) return report;
  std::vector<NavTileCoord> coords;
  TilesOfArea(min, max, coords);
  std::vector<NavBuiltTile> tiles(coords.size());
  for (std::size_t i = 0; i < coords.size(); ++i) {
    tiles[i].coord = coords[i];
    tiles[i].ok = BuildNavTile(geometry, settings_, grid_, coords[i].x, coords[i].z, tiles[i].data,
                               tiles[i].error);
  }
  return ApplyTiles(tiles);
}

void NavMesh::TilesOfArea(const glm::vec2& min, const glm::vec2& max,
                          std::vector<NavTileCoord>& tiles) const {
  if (!mesh_) return;
  auto tileOf = [&](float v, float origin, int count) {
    // NaN and far-off values clamp to the grid's edge tiles.
    const float t = std::floor((v - origin) / grid_.tileWorldSize);
    if (!(t >= 0)) return 0;
    // Compared as floats before the cast, since converting a float beyond the range of int is
    // undefined.
    return t >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(t);
  };
  // A change just outside a tile can still lie in its border. With tiles of 32, a border of 2 and
  // the origin at 0, an area from x = 33 to 40 is widened to 31 to 42 and takes in tiles 0 and 1.
  const float reach = grid_.borderWorldSize;
  const int x0 = tileOf(min.x - reach, grid_.min.x, grid_.tilesX);
  const int x1 = tileOf(max.x + reach, grid_.min.x, grid_.tilesX);
  const int z0 = tileOf(min.y - reach, grid_.min.z, grid_.tilesZ);
  const int z1 = tileOf(max.y + reach, grid_.min.z, grid_.tilesZ);
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const NavTileCoord c{x, z};
      // Tiles already listed are not added again, so several areas can be collected into one list.
      if (std::find(tiles.begin(), tiles.end(), c) == tiles.end()) tiles.push_back(c);
    }
  }
}

// A failed tile does not stop the others; the report keeps the first error. The data of added
// tiles moves into the mesh, so a list must not be applied twice: the second pass would find no
// bytes and remove those tiles.
NavBuildReport NavMesh::ApplyTiles(std::vector<NavBuiltTile>& tiles) {
  NavBuildReport report;
  if (!mesh_) return report.error = "there is no mesh to update", report;
  report.ok = true;
  for (NavBuiltTile& tile : tiles) {
    std::string error = tile.error;
    const NavTileCoord c = tile.coord;
    if (tile.ok && (c.x < 0 || c.x >= grid_.tilesX || c.z < 0 || c.z >= grid_.tilesZ)) {
      tile.ok = false;
      error = "tile " + std::to_string(c.x) + ", " + std::to_string(c.z) + " is outside the mesh";
    }
    // A tile whose build failed never reaches ReplaceTile, so the old one stays in place.
    if (!tile.ok || !ReplaceTile(*mesh_, tile.coord.x, tile.coord.z, tile.data, error)) {
      if (report.ok) report.error = error;
      report.ok = false;
      continue;
    }
    report.polygons += tile.data.polygons;
    ++report.tiles;
  }
  // Done even after failures, because other tiles may have changed and the index must not keep ids
  // of removed ones.
  ++revision_;
  IndexAreas();
  return report;
}

bool NavMesh::ReplaceTile(dtNavMesh& mesh, int x, int z, NavTileData& tile, std::string& error) {
  // The old tile goes first, as Detour refuses a second one in the same place.
  if (dtTileRef old = mesh.getTileRefAt(x, z, 0)) mesh.removeTile(old, nullptr, nullptr);
  // No bytes means a tile without polygons, for which the removal was all there was to do.
  if (!tile.bytes) return true;
  if (dtStatusFailed(mesh.addTile(tile.bytes.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
    error = "Detour could not add tile " + std::to_string(x) + ", " + std::to_string(z);
    return false;
  }
  tile.bytes.release();  // the mesh owns the data now
  return true;
}

// Ids of a replaced tile turn invalid, because Detour changes the tile's salt on removal.
bool NavMesh::IsValid(std::uint32_t poly) const {
  return mesh_ && mesh_->isValidPolyRef(poly);
}

void NavMesh::Clear() {
  if (!mesh_) return;
  // The query points into the mesh, so it goes first.
  query_.reset();
  mesh_.reset();
  areaPolys_.clear();
  areaSums_.clear();
  ++generation_;
  ++revision_;
}

// Fills two parallel arrays for RandomPoint: polygon ids and the running sum of their areas. Areas
// of 2, 3 and 5 give the sums 2, 5 and 10.
void NavMesh::IndexAreas() {
  areaPolys_.clear();
  areaSums_.clear();
  const dtNavMesh& mesh = *mesh_;
  float total = 0;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& p = tile->polys[i];
      const bool admitted = (p.flags & filter_->getIncludeFlags()) != 0 &&
                            (p.flags & filter_->getExcludeFlags()) == 0;
      if (p.getType() != DT_POLYTYPE_GROUND || !admitted) continue;
      float area = 0;
      const float* v0 = &tile->verts[p.verts[0] * 3];
      // A fan of triangles around the first vertex covers a convex polygon. dtTriArea2D gives
      // twice the area, which does no harm since only the proportions count.
      for (int k = 2; k < p.vertCount; ++k) {
        area += dtTriArea2D(v0, &tile->verts[p.verts[k - 1] * 3], &tile->verts[p.verts[k] * 3]);
      }
      area = std::abs(area);
      if (area <= 0) continue;
      total += area;
      areaPolys_.push_back(base | static_cast<dtPolyRef>(i));
      areaSums_.push_back(total);
    }
  }
}

bool NavMesh::FindNearest(const glm::vec3& p, NavPoint& out) const {
  return FindNearest(p, {settings_.queryExtentXZ, settings_.queryExtentY, settings_.queryExtentXZ},
                     out);
}

bool NavMesh::FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, NavPoint& out) const {
  out = {};
  if (!mesh_) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour also reports success when the box holds no polygon; the id is then 0.
  if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, filter_.get(), &ref, nearest)) ||
      ref == 0) {
    return false;
  }
  out.poly = ref;
  out.position = {nearest[0], nearest[1], nearest[2]};
  return true;
}

bool NavMesh::SamplePosition(const glm::vec3& p, float maxDistance, NavPoint& out) const {
  // The negated test also turns away NaN. The search box reaches further at its corners than
  // maxDistance: an offset of 1.5 in both x and z lies within a box of 2 but is 2.12 away, hence
  // the distance check below.
  if (!(maxDistance >= 0) || !FindNearest(p, glm::vec3(maxDistance), out)) return false;
  if (glm::distance(out.position, p) <= maxDistance) return true;
  out = {};
  return false;
}

// Finds the chain of polygons first, then pulls a straight line through it. `corners` begins with
// the start point and stays empty when the result is Invalid.
NavPathStatus NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to,
                                std::vector<glm::vec3>& corners) const {
  corners.clear();
  NavPoint start, end;
  // This also fails when there is no mesh, so query_ is not touched below in that case.
  if (!FindNearest(from, start) || !FindNearest(to, end)) return NavPathStatus::Invalid;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  const dtStatus status = query_->findPath(start.poly, end.poly, &start.position.x, &end.position.x,
                                           filter_.get(), polys, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return NavPathStatus::Invalid;
  glm::vec3 goal = end.position;
  // The chain ends short of the goal when it cannot be reached, so the path aims at the closest
  // point on the last polygon instead.
  if (polys[count - 1] != end.poly) {
    query_->closestPointOnPoly(polys[count - 1], &end.position.x, &goal.x, nullptr);
  }
  float points[kMaxCorners * 3];
  int n = 0;
  if (dtStatusFailed(query_->findStraightPath(&start.position.x, &goal.x, polys, count, points,
                                              nullptr, nullptr, &n, kMaxCorners))) {
    return NavPathStatus::Invalid;
  }
  for (int i = 0; i < n; ++i)
    corners.emplace_back(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
  return polys[count - 1] == end.poly ? NavPathStatus::Complete : NavPathStatus::Partial;
}

bool NavMesh::RandomPoint(Random& random, NavPoint& out) const {
  out = {};
  if (!mesh_ || areaSums_.empty()) return false;
  const float pick = random.Range(0.0f, areaSums_.back());
  // Larger polygons are picked more often: with the sums 2, 5 and 10, a pick of 4 finds the 5 and
  // so the second polygon, whose chance is 3 in 10.
  auto it = std::upper_bound(areaSums_.begin(), areaSums_.end(), pick);
  // A pick equal to the total lies past the last sum and takes the last polygon.
  if (it == areaSums_.end()) --it;
  const dtPolyRef ref = areaPolys_[static_cast<std::size_t>(it - areaSums_.begin())];
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  // This lookup does not check the id, so areaPolys_ must match the present mesh; that is why
  // IndexAreas runs after each change.
  mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
  float verts[DT_VERTS_PER_POLYGON * 3];
  float weights[DT_VERTS_PER_POLYGON];
  for (int k = 0; k < poly->vertCount; ++k)
    dtVcopy(&verts[k * 3], &tile->verts[poly->verts[k] * 3]);
  const float s = random.Value();
  const float t = random.Value();
  float pt[3];
  dtRandomPointInConvexPoly(verts, poly->vertCount, weights, s, t, pt);
  // The height on the flat polygon stands in if the detail mesh gives none.
  float h = pt[1];
  query_->getPolyHeight(ref, pt, &h);
  out.poly = ref;
  out.position = {pt[0], h, pt[2]};
  return true;
}

bool NavMesh::HeightAt(std::uint32_t poly, const glm::vec3& p, float& y) const {
  // query_ is set and cleared together with mesh_, so testing the mesh is enough.
  return mesh_ && dtStatusSucceed(query_->getPolyHeight(poly, &p.x, &y));
}

}  // namespace engine
