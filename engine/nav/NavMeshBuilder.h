#pragma once
// Runs the Recast pipeline on navigation geometry, one Detour tile at a time.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

// How the ground's bounds are cut into tiles.
struct NavTileGrid {
  static constexpr int kMaxTileBits = 12;  // leaves 10 bits of polygons per tile in a 32-bit id
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  float tileWorldSize = 0.0f;
  float borderWorldSize = 0.0f;  // how far outside its square a tile's content reaches
  int tilesX = 0;
  int tilesZ = 0;
  int tileBits = 0;
  int polyBits = 0;
};

// Tile data allocated with Detour's allocator; handed to dtNavMesh, which then owns it.
struct NavTileData {
  struct Free {
    void operator()(unsigned char* p) const;
  };
  std::unique_ptr<unsigned char, Free> bytes;  // null: the tile has no walkable area
  int size = 0;
  int polygons = 0;
  int vertices = 0;
};

struct NavTileCoord {
  int x = 0;
  int z = 0;
  friend bool operator==(const NavTileCoord&, const NavTileCoord&) = default;
};

// One tile's build: its data, or why it failed.
struct NavBuiltTile {
  NavTileCoord coord;
  bool ok = false;
  NavTileData data;
  std::string error;
};

// Checks geometry and settings and lays out the tiles; on failure says why in `error`.
bool PlanNavTiles(const NavGeometry& geometry, const NavBuildSettings& settings, NavTileGrid& grid,
                  std::string& error);

// Builds tile (x, z) of the grid; on failure returns false and says why in `error`.
bool BuildNavTile(const NavGeometry& geometry, const NavBuildSettings& settings,
                  const NavTileGrid& grid, int x, int z, NavTileData& out, std::string& error);

}  // namespace engine
