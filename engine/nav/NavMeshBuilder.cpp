/*
 * Turns ground triangles and obstacle outlines into Detour tile data. PlanNavTiles comes first: it
 * checks the input and fixes the tile counts and id bits, and the grid it fills is what
 * BuildNavTile takes for each tile. A tile build derives a Recast config, goes from voxels through
 * regions and contours to polygons in BuildPolyMesh, then packs them in MakeTile. Each build keeps
 * its context and meshes in locals. Planning and building must get the same settings, since both
 * derive the tile size and border from them.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <vector>

#include "engine/nav/NavTypes.h"

namespace engine {

// The bytes come from Detour's allocator in dtCreateNavMeshData, so they must go back through
// dtFree, not delete.
void NavTileData::Free::operator()(unsigned char* p) const {
  dtFree(p);
}

namespace {

// Keeps the first error Recast reports so that a failed build can say what went wrong.
class BuildContext : public rcContext {
 public:
  // Passing true turns rcContext's logging on; with it off, doLog would not be called and
  // firstError would stay empty.
  BuildContext() : rcContext(true) {}
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, len);
  }
};

// The free function is a template argument, so the deleter holds no data, and the early returns in
// BuildPolyMesh need no cleanup code.
template <class T, void (*F)(T*)>
struct RcDeleter {
  void operator()(T* p) const { F(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcDeleter<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield,
                                RcDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RcDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailMesh =
    std::unique_ptr<rcPolyMeshDetail, RcDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// The agent radius in whole cells plus three spare, so that erosion from the border's outer edge
// stops short of the tile itself. A radius of 0.5 with cells of 0.3 gives ceil(1.67) + 3 = 5.
// PlanNavTiles and MakeConfig both call this, which keeps borderWorldSize equal to the border
// really built.
int BorderCells(const NavBuildSettings& s) {
  return static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
}

// The config of one tile: its square plus a border that sees the neighbours' geometry.
rcConfig MakeConfig(const NavBuildSettings& s, const NavTileGrid& grid, int x, int z) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding goes to the cautious side: height and radius up, climb down. Height 2.0 and climb 0.5
  // with cells 0.3 high give 7 cells of clearance and 1 cell of climb.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(s.edgeMaxLength / c.cs);
  c.maxSimplificationError = s.edgeMaxError;
  // The region settings are side lengths in cells while Recast wants areas, so 8 becomes 64 cells.
  c.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  c.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.detailSampleDist = c.cs * s.detailSampleDistance;
  c.detailSampleMaxError = c.ch * s.detailSampleMaxError;
  c.tileSize = s.tileSize;
  c.borderSize = BorderCells(s);
  // With 64 cells per tile and a border of 5 the field is 74 cells each way. The bounds below move
  // out by the same border and must stay in step with this count.
  c.width = c.height = c.tileSize + 2 * c.borderSize;
  const float border = static_cast<float>(c.borderSize) * c.cs;
  c.bmin[0] = grid.min.x + static_cast<float>(x) * grid.tileWorldSize - border;
  c.bmin[1] = grid.min.y;
  c.bmin[2] = grid.min.z + static_cast<float>(z) * grid.tileWorldSize - border;
  c.bmax[0] = grid.min.x + static_cast<float>(x + 1) * grid.tileWorldSize + border;
  c.bmax[1] = grid.max.y;
  c.bmax[2] = grid.min.z + static_cast<float>(z + 1) * grid.tileWorldSize + border;
  return c;
}

// The smallest number of bits that can number `count` tiles: 1 gives 0, 5 gives 3, 4096 gives 12.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count)
    ++bits;
  return bits;
}

// The float checks are written as !(v >= 0) rather than v < 0 because NaN fails both comparisons,
// and only the first form refuses it.
bool CheckSettings(const NavBuildSettings& s, std::string& error) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(s.cellSize) || !positive(s.cellHeight)) {
    return error = "cell size and cell height must be positive", false;
  }
  if (!positive(s.agentHeight) || !(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0)) {
    return error = "agent height must be positive, radius and climb not negative", false;
  }
  if (s.tileSize < 16 || s.tileSize > 1024)
    return error = "tile size must be 16 to 1024 cells", false;
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) {
    return error = "agent slope must be in [0, 90) degrees", false;
  }
  // Recast's "no sampling" (0) crashes the detail mesh build of the packaged version.
  if (!(s.detailSampleDistance >= 1) || !std::isfinite(s.detailSampleDistance)) {
    return error = "detail sample distance must be at least 1 cell", false;
  }
  return true;
}

void RasterizeGround(BuildContext& ctx, const NavGeometry& g, const rcConfig& c,
                     rcHeightfield& field) {
  const std::vector<float>& v = g.groundVertices();
  const std::vector<int>& t = g.groundTriangles();
  const int nv = static_cast<int>(v.size() / 3);
  const int nt = static_cast<int>(t.size() / 3);
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  // Triangles that are too steep keep area 0, Recast's null area: they are still rasterized but
  // cannot be walked on. The rest change from Recast's own id to NavArea::Ground before
  // rasterizing, because the spans take over these values and MakeTile later reads them back as
  // NavArea.
  rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, v.data(), nv, t.data(), nt, areas.data());
  for (unsigned char& a : areas) {
    if (a == RC_WALKABLE_AREA) a = static_cast<unsigned char>(NavArea::Ground);
  }
  rcRasterizeTriangles(&ctx, v.data(), nv, t.data(), areas.data(), nt, field, c.walkableClimb);
}

// Obstacles are cut out before erosion, so the erosion keeps agents a radius away from them.
void CutObstacles(BuildContext& ctx, const NavGeometry& g, const rcConfig& c,
                  rcCompactHeightfield& chf) {
  const float climb = static_cast<float>(c.walkableClimb) * c.ch;
  std::vector<float> verts;
  for (const NavObstacleVolume& o : g.obstacles()) {
    verts.clear();
    for (const glm::vec2& p : o.footprint)
      verts.insert(verts.end(), {p.x, o.minY, p.y});
    // The volume starts one climb below the obstacle, so one that hovers slightly still cuts the
    // floor beneath it. With a climb of 0.4 and minY at 0.3 the cut begins at -0.1 and includes a
    // floor at 0.
    rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(o.footprint.size()), o.minY - climb,
                         o.maxY, RC_NULL_AREA, chf);
  }
}

bool BuildPolyMesh(BuildContext& ctx, const NavGeometry& g, const rcConfig& c, PolyMesh& pmesh,
                   DetailMesh& dmesh) {
  Heightfield field(rcAllocHeightfield());
  if (!field || !rcCreateHeightfield(&ctx, *field, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
    return false;
  }
  RasterizeGround(ctx, g, c, *field);
  // This filter can make spans walkable again, so it runs before the two that take walkability
  // away at ledges and under low ceilings. All three must precede the compact heightfield, which
  // keeps only walkable spans.
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *field);
  rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *field);
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *field);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *field, *chf)) {
    return false;
  }
  field.reset();
  CutObstacles(ctx, g, c, *chf);
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) return false;
  // Regions grow from the distance field, so it has to be computed after the last change to the
  // walkable area and before rcBuildRegions.
  if (!rcBuildDistanceField(&ctx, *chf)) return false;
  if (!rcBuildRegions(&ctx, *chf, c.borderSize, c.minRegionArea, c.mergeRegionArea)) return false;

  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset)) {
    return false;
  }
  pmesh.reset(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pmesh)) return false;
  dmesh.reset(rcAllocPolyMeshDetail());
  return dmesh && rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, c.detailSampleDist,
                                        c.detailSampleMaxError, *dmesh);
}

bool MakeTile(rcPolyMesh& pmesh, rcPolyMeshDetail& dmesh, const rcConfig& c,
              const NavBuildSettings& s, int x, int z, NavTileData& out) {
  // Recast's surfaces lie one cell height above the floor they come from; agents stand on it.
  for (int i = 0; i < dmesh.nverts; ++i)
    dmesh.verts[i * 3 + 1] -= c.ch;
  // Detail vertices are world positions and were moved one by one; polygon vertices are cell
  // counts from bmin, so moving the bounds moves them. This must happen before the bounds are
  // copied into the parameters.
  pmesh.bmin[1] -= c.ch;
  pmesh.bmax[1] -= c.ch;
  for (int i = 0; i < pmesh.npolys; ++i) {
    // Recast leaves the flags for the caller to fill, and Detour's default filter passes no
    // polygon whose flags are 0.
    pmesh.flags[i] = FlagsForArea(static_cast<NavArea>(pmesh.areas[i]));
  }
  dtNavMeshCreateParams p{};
  p.verts = pmesh.verts;
  p.vertCount = pmesh.nverts;
  p.polys = pmesh.polys;
  p.polyAreas = pmesh.areas;
  p.polyFlags = pmesh.flags;
  p.polyCount = pmesh.npolys;
  p.nvp = pmesh.nvp;
  p.detailMeshes = dmesh.meshes;
  p.detailVerts = dmesh.verts;
  p.detailVertsCount = dmesh.nverts;
  p.detailTris = dmesh.tris;
  p.detailTriCount = dmesh.ntris;
  // Detour takes these in world units, so they come from the settings and not from the cell counts
  // in the config.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, pmesh.bmin);
  rcVcopy(p.bmax, pmesh.bmax);
  p.cs = c.cs;
  p.ch = c.ch;
  p.tileX = x;
  // Detour calls the second tile axis y; here it is world z.
  p.tileY = z;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return false;
  out.bytes.reset(data);
  out.size = size;
  out.polygons = pmesh.npolys;
  out.vertices = pmesh.nverts;
  return true;
}

}  // namespace

// On failure `grid` may already be partly overwritten, so its values count only when this returns
// true.
bool PlanNavTiles(const NavGeometry& geometry, const NavBuildSettings& settings, NavTileGrid& grid,
                  std::string& error) {
  if (!geometry.Validate(error) || !CheckSettings(settings, error)) return false;
  const std::vector<float>& v = geometry.groundVertices();
  // Recast writes three floats through each pointer, which relies on x, y and z lying next to each
  // other in glm::vec3.
  rcCalcBounds(v.data(), static_cast<int>(v.size() / 3), &grid.min.x, &grid.max.x);
  grid.max.y += settings.agentHeight;  // room above the highest floor for the clearance
  grid.tileWorldSize = static_cast<float>(settings.tileSize) * settings.cellSize;
  grid.borderWorldSize = static_cast<float>(BorderCells(settings)) * settings.cellSize;
  // With 64 cells of 0.3 a tile is 19.2 wide, so ground 50 wide needs ceil(2.6) = 3 tiles. The
  // lower limit of 1 covers ground with no extent on an axis.
  grid.tilesX =
      std::max(1, static_cast<int>(std::ceil((grid.max.x - grid.min.x) / grid.tileWorldSize)));
  grid.tilesZ =
      std::max(1, static_cast<int>(std::ceil((grid.max.z - grid.min.z) / grid.tileWorldSize)));
  grid.tileBits = BitsFor(grid.tilesX * grid.tilesZ);
  if (grid.tileBits > NavTileGrid::kMaxTileBits) {
    error = "the ground spans " + std::to_string(grid.tilesX) + " x " +
            std::to_string(grid.tilesZ) + " tiles, more than the " +
            std::to_string(1 << NavTileGrid::kMaxTileBits) +
            " a mesh can hold; raise the cell size or the tile size";
    return false;
  }
  // Tile and polygon numbers share 22 bits of the 32-bit id, because Detour insists on at least 10
  // for its salt. A grid of 3 x 5 tiles takes 4 bits and leaves 18 for polygons.
  grid.polyBits = 22 - grid.tileBits;
  return true;
}

// Success has two forms: filled data, or null bytes with size 0 for a tile without walkable area.
// Resetting `out` first frees what it held and keeps old data from surviving a failure.
bool BuildNavTile(const NavGeometry& geometry, const NavBuildSettings& settings,
                  const NavTileGrid& grid, int x, int z, NavTileData& out, std::string& error) {
  out = {};
  const rcConfig config = MakeConfig(settings, grid, x, z);
  BuildContext ctx;
  PolyMesh pmesh;
  DetailMesh dmesh;
  if (!BuildPolyMesh(ctx, geometry, config, pmesh, dmesh)) {
    // A null result from one of Recast's allocation calls logs nothing, hence the fallback text.
    error = "Recast failed on tile " + std::to_string(x) + ", " + std::to_string(z) + ": " +
            (ctx.firstError.empty() ? "out of memory" : ctx.firstError);
    return false;
  }
  // An empty tile must leave here, because dtCreateNavMeshData refuses a mesh without polygons and
  // that would be reported as an error.
  if (pmesh->npolys == 0) return true;
  // With 10 polygon bits, 1023 polygons pass and 1024 are refused.
  if (pmesh->npolys >= (1 << grid.polyBits)) {
    return error = "tile " + std::to_string(x) + ", " + std::to_string(z) +
                   " has too many polygons; lower the tile size",
           false;
  }
  if (!MakeTile(*pmesh, *dmesh, config, settings, x, z, out)) {
    return error = "Detour could not create the data of tile " + std::to_string(x) + ", " +
                   std::to_string(z),
           false;
  }
  return true;
}

}  // namespace engine
