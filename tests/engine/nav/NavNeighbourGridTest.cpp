/*
 * Checks the neighbour grid against a brute-force scan of all pairs, using seeded random points at
 * y = 0. Each round calls Begin, Add for each index, then Finish with the range, before querying
 * around every point.
 */
#include "engine/nav/NavNeighbourGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace {

// Crowds of different shapes: every pair within the range must be found, each once.
struct Spread {
  const char* name;
  int count;
  float width;  // side of the square the points are drawn in
  float range;
};

class NavNeighbourGridCrowds : public ::testing::TestWithParam<Spread> {};

TEST_P(NavNeighbourGridCrowds, FindsEveryNeighbourWithinRangeOnce) {
  const Spread spread = GetParam();
  engine::Random random(7);
  std::vector<glm::vec3> points;
  for (int i = 0; i < spread.count; ++i) {
    const float h = spread.width / 2;
    points.emplace_back(random.Range(-h, h), 0.0f, random.Range(-h, h));
  }
  engine::NavNeighbourGrid grid;
  // Indices left over from the first round would show up as duplicates in the second.
  for (int round = 0; round < 2; ++round) {  // reused, as the crowd reuses it every step
    grid.Begin(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      grid.Add(static_cast<std::uint32_t>(i), points[i]);
    grid.Finish(spread.range);
    for (std::size_t i = 0; i < points.size(); ++i) {
      std::vector<std::uint32_t> found;
      grid.ForEachNear(points[i], [&](std::uint32_t j) { found.push_back(j); });
      std::sort(found.begin(), found.end());
      // Sorting puts repeats side by side and is also what the binary search below relies on.
      ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "twice, " << i;
      for (std::size_t j = 0; j < points.size(); ++j) {
        const glm::vec2 d(points[i].x - points[j].x, points[i].z - points[j].z);
        // Only misses fail: the grid may also report points beyond the range. A point is at
        // distance 0 from itself, so its own index must be found too.
        if (glm::length(d) > spread.range) continue;
        ASSERT_TRUE(std::binary_search(found.begin(), found.end(), static_cast<std::uint32_t>(j)))
            << j << " is " << glm::length(d) << " from " << i;
      }
    }
  }
}

// OnOneSpot has width 0, so h is 0 and all 20 points coincide: each query must report all 20.
INSTANTIATE_TEST_SUITE_P(
    Spreads, NavNeighbourGridCrowds,
    ::testing::Values(Spread{"Dense", 400, 20, 1.2f}, Spread{"Sparse", 50, 500, 1.2f},
                      Spread{"OnOneSpot", 20, 0, 1.2f}, Spread{"Single", 1, 10, 1.2f},
                      Spread{"LongRange", 200, 30, 6.0f}, Spread{"Line", 100, 0.001f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavNeighbourGrid, AnEmptyGridFindsNothing) {
  engine::NavNeighbourGrid grid;
  grid.Begin(0);
  grid.Finish(1.0f);
  int calls = 0;
  grid.ForEachNear({0, 0, 0}, [&](std::uint32_t) { ++calls; });
  EXPECT_EQ(calls, 0);
}

}  // namespace
