#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "NavTestScene.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"

namespace {

using engine::NavBuildSettings;
using engine::NavGeometry;
using engine::NavMesh;
using engine::NavPathStatus;
using engine::NavPoint;

float PathLength(const std::vector<glm::vec3>& corners) {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

// Samples every segment of the path and reports the first sample inside the grown wall.
bool PathCrossesWall(const std::vector<glm::vec3>& corners, float margin) {
  for (std::size_t i = 1; i < corners.size(); ++i) {
    for (int s = 0; s <= 50; ++s) {
      glm::vec3 p = glm::mix(corners[i - 1], corners[i], static_cast<float>(s) / 50.0f);
      if (navtest::InWall(p, margin)) return true;
    }
  }
  return false;
}

class NavMeshPaths : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mesh.Build(navtest::WalledField(), settings).ok); }
  NavBuildSettings settings;
  NavMesh mesh;
};

TEST_F(NavMeshPaths, PathGoesAroundTheWallWithClearance) {
  std::vector<glm::vec3> corners;
  ASSERT_EQ(mesh.FindPath(navtest::kWest, navtest::kEast, corners), NavPathStatus::Complete);
  ASSERT_GE(corners.size(), 3u);  // at least one turn at an end of the wall
  EXPECT_NEAR(glm::distance(corners.front(), navtest::kWest), 0.0f, 0.3f);
  EXPECT_NEAR(glm::distance(corners.back(), navtest::kEast), 0.0f, 0.3f);
  // Corners keep roughly the agent radius from the wall (erosion works in cells).
  EXPECT_FALSE(PathCrossesWall(corners, settings.agentRadius - settings.cellSize));
  // Going round the wall end at z = 6 costs about 2 * sqrt(5^2 + 6.5^2).
  EXPECT_GT(PathLength(corners), 15.5f);
  EXPECT_LT(PathLength(corners), 17.5f);
}

TEST_F(NavMeshPaths, UnreachableGoalGivesPartialPathToClosestPoint) {
  NavGeometry g;
  g.AddGroundBox({-6, -0.5f, 0}, {4, 0.5f, 4});  // two islands with a 4 unit gap
  g.AddGroundBox({6, -0.5f, 0}, {4, 0.5f, 4});
  ASSERT_TRUE(mesh.Build(g, settings).ok);
  std::vector<glm::vec3> path;
  // Across the gap there is no way: the path ends on the near island, as close as it gets
  // (its edge is eroded back by the agent radius to x = -2.5).
  ASSERT_EQ(mesh.FindPath({-6, 0, 0}, {6, 0, 0}, path), NavPathStatus::Partial);
  EXPECT_NEAR(path.back().x, -2.5f, 0.3f);
  EXPECT_NEAR(path.back().z, 0.0f, 0.3f);
  EXPECT_EQ(mesh.FindPath({-6, 0, 0}, {-3, 0, 2}, path), NavPathStatus::Complete);
}

TEST_F(NavMeshPaths, NearestPointRespectsTheSearchDistance) {
  NavPoint p;
  EXPECT_TRUE(mesh.SamplePosition({3, 1.0f, 3}, 1.5f, p));
  EXPECT_NEAR(p.position.y, 0.0f, 0.15f);
  EXPECT_FALSE(mesh.SamplePosition({3, 5.0f, 3}, 1.5f, p));
  EXPECT_FALSE(p.valid());
  // The middle of the wall is cut out; the nearest point is beside it, a radius away.
  ASSERT_TRUE(mesh.FindNearest({0, 0, 0}, {2, 2, 2}, p));
  EXPECT_FALSE(navtest::InWall(p.position, settings.agentRadius - settings.cellSize));
}

TEST_F(NavMeshPaths, RandomPointsAreOnTheMeshSpreadAndReproducible) {
  engine::Random a(7), b(7);
  int west = 0, east = 0;
  for (int i = 0; i < 400; ++i) {
    NavPoint p, q;
    ASSERT_TRUE(mesh.RandomPoint(a, p));
    ASSERT_TRUE(mesh.RandomPoint(b, q));
    ASSERT_EQ(p.position, q.position);
    ASSERT_FALSE(navtest::InWall(p.position, 0.3f)) << i;
    ASSERT_LE(std::abs(p.position.x), 15.0f);
    ASSERT_NEAR(p.position.y, 0.0f, 0.15f);
    NavPoint onMesh;
    ASSERT_TRUE(mesh.SamplePosition(p.position, 0.05f, onMesh)) << i;
    (p.position.x < 0 ? west : east)++;
  }
  // Both halves have the same area.
  EXPECT_GT(west, 150);
  EXPECT_GT(east, 150);
}

TEST_F(NavMeshPaths, AreaRebuildChangesOnlyTheTilesAroundTheChange) {
  NavPoint farAway, underNewWall;
  ASSERT_TRUE(mesh.FindNearest({12, 0, 12}, farAway));
  ASSERT_TRUE(mesh.FindNearest({0, 0, -10}, underNewWall));
  const auto generation = mesh.generation();
  const auto revision = mesh.revision();

  // Close the way round the south end of the wall.
  NavGeometry closed = navtest::WalledField();
  closed.AddObstacleBox({0, 1, -10.5f}, {0.5f, 1, 4.5f});
  engine::NavBuildReport report = mesh.RebuildArea(closed, {-0.5f, -15}, {0.5f, -6});
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_GT(report.tiles, 0);
  EXPECT_LT(report.tiles, 12);  // of 16 tiles; the far corner is untouched
  EXPECT_EQ(mesh.generation(), generation);
  EXPECT_NE(mesh.revision(), revision);
  EXPECT_TRUE(mesh.IsValid(farAway.poly));
  EXPECT_FALSE(mesh.IsValid(underNewWall.poly));

  std::vector<glm::vec3> corners;
  ASSERT_EQ(mesh.FindPath(navtest::kWest, navtest::kEast, corners), NavPathStatus::Complete);
  for (const glm::vec3& c : corners)
    EXPECT_GT(c.z, -0.1f);  // round the north end now
}

// Tiles built elsewhere go in only when they are good for this mesh; a refused one keeps what
// the tile had, and the report says why.
struct BadTile {
  const char* name;
  engine::NavTileCoord coord;
  bool built;  // false: its build failed
  const char* error;
};

class NavMeshApplyTiles : public ::testing::TestWithParam<BadTile> {};

TEST_P(NavMeshApplyTiles, RefusesATileAndKeepsTheOldOne) {
  const BadTile bad = GetParam();
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::WalledField(), {}).ok);
  NavPoint kept;
  ASSERT_TRUE(mesh.FindNearest({-12, 0, -12}, kept));  // in tile 0, 0
  std::vector<engine::NavBuiltTile> tiles(1);
  tiles[0].coord = bad.coord;
  tiles[0].ok = bad.built && engine::BuildNavTile(navtest::WalledField(), mesh.settings(),
                                                  mesh.grid(), 0, 0, tiles[0].data, tiles[0].error);
  if (!bad.built) tiles[0].error = bad.error;
  const engine::NavBuildReport report = mesh.ApplyTiles(tiles);
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.error.find(bad.error), std::string::npos) << report.error;
  EXPECT_EQ(report.tiles, 0);
  EXPECT_TRUE(mesh.IsValid(kept.poly)) << "tile 0, 0 untouched";
  std::vector<glm::vec3> corners;
  EXPECT_EQ(mesh.FindPath(navtest::kWest, navtest::kEast, corners), NavPathStatus::Complete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshApplyTiles,
    ::testing::Values(BadTile{"BuildFailed", {0, 0}, false, "Recast failed on tile 0, 0"},
                      BadTile{"OutsideTheGrid", {7, 0}, true, "tile 7, 0 is outside the mesh"},
                      BadTile{"Negative", {0, -1}, true, "tile 0, -1 is outside the mesh"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshPaths, AnAreaCoversEachTileItReachesOnceAndClampsToTheGrid) {
  std::vector<engine::NavTileCoord> tiles;
  mesh.TilesOfArea({-0.5f, -0.5f}, {0.5f, 0.5f}, tiles);
  mesh.TilesOfArea({-0.5f, -0.5f}, {0.5f, 0.5f}, tiles);  // the same again adds nothing
  const std::size_t middle = tiles.size();
  EXPECT_EQ(middle, 4u) << "x = 1 and z = 1 are tile edges: four tiles are within reach";
  mesh.TilesOfArea({-1e30f, 100}, {std::numeric_limits<float>::quiet_NaN(), 1e30f}, tiles);
  for (const engine::NavTileCoord& t : tiles) {
    EXPECT_GE(t.x, 0);
    EXPECT_LT(t.x, mesh.grid().tilesX);
    EXPECT_GE(t.z, 0);
    EXPECT_LT(t.z, mesh.grid().tilesZ);
  }
}

// Obstacles of every supported form block the straight line between two points.
struct ObstacleCase {
  const char* name;
  void (*add)(NavGeometry&);
};

class NavMeshObstacles : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(NavMeshObstacles, BlockTheStraightLine) {
  NavGeometry g;
  g.AddGroundBox({0, -0.5f, 0}, {10, 0.5f, 10});
  GetParam().add(g);
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(g, {}).ok);
  std::vector<glm::vec3> corners;
  ASSERT_EQ(mesh.FindPath({-5, 0, 0}, {5, 0, 0}, corners), NavPathStatus::Complete);
  EXPECT_GE(corners.size(), 3u);
  EXPECT_GT(PathLength(corners), 10.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, NavMeshObstacles,
    ::testing::Values(ObstacleCase{"Box",
                                   [](NavGeometry& g) {
                                     g.AddObstacleBox({0, 1, 0}, {1, 1, 3});
                                   }},
                      // Lower than the climb height, still not walkable.
                      ObstacleCase{"LowBox",
                                   [](NavGeometry& g) {
                                     g.AddObstacleBox({0, 0.1f, 0}, {1, 0.1f, 3});
                                   }},
                      ObstacleCase{"TurnedBox",
                                   [](NavGeometry& g) {
                                     g.AddObstacleBox({0, 1, 0}, {0.5f, 1, 3}, 30);
                                   }},
                      ObstacleCase{"Cylinder",
                                   [](NavGeometry& g) {
                                     g.AddObstacleCylinder({0, 0, 0}, 2.5f, 2);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Bad input is refused with a message that says what is wrong, and the mesh is kept.
struct BadBuild {
  const char* name;
  void (*prepare)(NavGeometry&, NavBuildSettings&);
  const char* message;
};

class NavMeshBadInput : public ::testing::TestWithParam<BadBuild> {};

TEST_P(NavMeshBadInput, IsRefusedAndTheOldMeshStays) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::WalledField(), {}).ok);
  const auto generation = mesh.generation();
  NavGeometry g;
  NavBuildSettings s;
  GetParam().prepare(g, s);
  engine::NavBuildReport report = mesh.Build(g, s);
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.error.find(GetParam().message), std::string::npos) << report.error;
  EXPECT_EQ(mesh.generation(), generation);
  std::vector<glm::vec3> corners;
  EXPECT_EQ(mesh.FindPath(navtest::kWest, navtest::kEast, corners), NavPathStatus::Complete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBadInput,
    ::testing::Values(
        BadBuild{"NoGround", [](NavGeometry&, NavBuildSettings&) {}, "no walkable ground"},
        BadBuild{"NotFinite",
                 [](NavGeometry& g, NavBuildSettings&) {
                   g.AddGroundBox({std::numeric_limits<float>::quiet_NaN(), 0, 0}, {1, 1, 1});
                 },
                 "ground vertex 0 is not finite"},
        BadBuild{"IndexOutOfRange",
                 [](NavGeometry& g, NavBuildSettings&) {
                   const glm::vec3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
                   const int i[] = {0, 2, 3};
                   g.AddGroundTriangles(v, i);
                 },
                 "ground triangle 0 has an index out of range"},
        BadBuild{"ZeroCell",
                 [](NavGeometry& g, NavBuildSettings& s) {
                   g = navtest::WalledField();
                   s.cellSize = 0;
                 },
                 "cell size"},
        BadBuild{"NoDetailSamples",
                 [](NavGeometry& g, NavBuildSettings& s) {
                   g = navtest::WalledField();
                   s.detailSampleDistance = 0;
                 },
                 "detail sample distance"},
        BadBuild{"TooLarge",
                 [](NavGeometry& g, NavBuildSettings& s) {
                   g.AddGroundBox({0, 0, 0}, {5000, 0.5f, 5000});
                   s.cellSize = 0.1f;
                 },
                 "raise the cell size or the tile size"},
        BadBuild{"AllEroded",
                 [](NavGeometry& g, NavBuildSettings&) {
                   g.AddGroundBox({0, 0, 0}, {0.3f, 0.5f, 0.3f});
                 },
                 "no walkable area"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
