#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "NavTestScene.h"
#include "engine/core/Random.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "tests/support/CaseName.h"

namespace {

using engine::NavAgentId;
using engine::NavAgentParams;
using engine::NavCrowd;
using engine::NavCrowdAgent;
using engine::NavMesh;

constexpr float kStep = 1.0f / 60.0f;

class NavCrowdField : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mesh.Build(navtest::WalledField(), {}).ok); }

  const NavCrowdAgent& At(NavAgentId id) { return *crowd.Find(id); }
  // Steps until the agent stops walking (or the time runs out); checks every step that it
  // stays off the wall, when there is one. Returns the seconds taken.
  float WalkUntilAtRest(NavAgentId id, bool wall = true, float maxSeconds = 20.0f) {
    float t = 0;
    crowd.Step(kStep);
    while (At(id).walking && t < maxSeconds) {
      crowd.Step(kStep);
      t += kStep;
      if (wall) EXPECT_FALSE(navtest::InWall(At(id).position, 0.3f)) << "at t=" << t;
    }
    return t;
  }

  NavMesh mesh;
  NavCrowd crowd{mesh};
};

TEST_F(NavCrowdField, AgentReachesGoalAroundTheWall) {
  NavAgentId id = crowd.Add(navtest::kWest, {});
  ASSERT_TRUE(At(id).placed);
  ASSERT_TRUE(crowd.SetDestination(id, navtest::kEast));
  EXPECT_TRUE(At(id).pathPending);  // planned by the next step
  crowd.Step(kStep);
  EXPECT_FALSE(At(id).pathPending);
  EXPECT_TRUE(At(id).hasPath);
  EXPECT_EQ(At(id).pathStatus, engine::NavPathStatus::Complete);
  EXPECT_GT(At(id).remainingDistance, 15.5f);

  const float seconds = WalkUntilAtRest(id);
  EXPECT_LT(glm::distance(At(id).position, navtest::kEast), 0.05f);
  EXPECT_NEAR(At(id).remainingDistance, 0.0f, 0.05f);
  EXPECT_EQ(At(id).velocity, glm::vec3(0.0f));
  // About 16.3 units at 3.5 per second, plus speeding up and braking.
  EXPECT_GT(seconds, 4.6f);
  EXPECT_LT(seconds, 6.0f);
}

TEST_F(NavCrowdField, WalkingSpeedAndFacingFollowTheParameters) {
  NavAgentParams p;
  p.speed = 2.0f;
  p.angularSpeed = 90.0f;
  NavAgentId id = crowd.Add({-5, 0, -10}, p, 0.0f);  // facing +Z
  crowd.SetDestination(id, {5, 0, -10});             // straight along +X: yaw 90
  crowd.Step(kStep);
  float maxSpeed = 0;
  float yawAfterHalfSecond = 0;
  for (int i = 0; i < 180; ++i) {
    crowd.Step(kStep);
    maxSpeed = std::max(maxSpeed, glm::length(At(id).velocity));
    if (i == 29) yawAfterHalfSecond = At(id).yaw;
  }
  EXPECT_NEAR(maxSpeed, 2.0f, 0.01f);
  EXPECT_NEAR(yawAfterHalfSecond, 45.0f, 2.0f);  // 90 degrees per second
  EXPECT_NEAR(At(id).yaw, 90.0f, 0.5f);
}

// The agent stops once it is within its stopping distance, not at the goal.
class NavCrowdStopping : public NavCrowdField, public ::testing::WithParamInterface<float> {};

TEST_P(NavCrowdStopping, StopsAtTheStoppingDistance) {
  NavAgentParams p;
  p.stoppingDistance = GetParam();
  NavAgentId id = crowd.Add({-10, 0, -10}, p);
  const glm::vec3 goal{5, 0, -10};
  crowd.SetDestination(id, goal);
  WalkUntilAtRest(id);
  const float d = glm::distance(At(id).position, goal);
  EXPECT_LE(d, GetParam() + 0.02f);
  EXPECT_GE(d, GetParam() - 0.1f);
  EXPECT_LE(At(id).remainingDistance, GetParam() + 0.02f);
  EXPECT_TRUE(At(id).hasPath);
}

INSTANTIATE_TEST_SUITE_P(Distances, NavCrowdStopping, ::testing::Values(0.0f, 0.5f, 2.0f, 6.0f),
                         engine::testing::NumberParam{"stoppingDistance"});

TEST_F(NavCrowdField, WarpMovesAtOnceAndDropsThePath) {
  NavAgentId id = crowd.Add(navtest::kWest, {});
  crowd.SetDestination(id, navtest::kEast);
  for (int i = 0; i < 30; ++i)
    crowd.Step(kStep);
  ASSERT_TRUE(At(id).walking);

  ASSERT_TRUE(crowd.Warp(id, {8, 0.7f, 8}));
  EXPECT_LT(glm::distance(At(id).position, glm::vec3(8, 0, 8)), 0.01f);  // snapped to the floor
  EXPECT_FALSE(At(id).hasPath);
  EXPECT_FALSE(At(id).walking);
  EXPECT_EQ(At(id).velocity, glm::vec3(0.0f));
  const glm::vec3 there = At(id).position;
  for (int i = 0; i < 60; ++i)
    crowd.Step(kStep);
  EXPECT_EQ(At(id).position, there);

  // Far from the mesh: refused, nothing changes.
  EXPECT_FALSE(crowd.Warp(id, {50, 0, 50}));
  EXPECT_EQ(At(id).position, there);
}

TEST_F(NavCrowdField, TeleportKeepsTheDestination) {
  NavAgentId id = crowd.Add(navtest::kWest, {});
  crowd.SetDestination(id, navtest::kEast);
  crowd.Step(kStep);
  ASSERT_TRUE(crowd.Teleport(id, {5, 0, 8}));
  EXPECT_TRUE(At(id).pathPending);
  WalkUntilAtRest(id);
  EXPECT_LT(glm::distance(At(id).position, navtest::kEast), 0.05f);
}

TEST_F(NavCrowdField, AgentsHeadingForOneSpotEndApartAndAllStop) {
  std::vector<NavAgentId> ids;
  for (int i = 0; i < 12; ++i) {
    ids.push_back(
        crowd.Add({-10.0f + static_cast<float>(i % 4), 0, -3.0f + static_cast<float>(i / 4)}, {}));
    crowd.SetDestination(ids.back(), {8, 0, 8});
  }
  for (int i = 0; i < 60 * 15; ++i)
    crowd.Step(kStep);
  EXPECT_EQ(crowd.walkingCount(), 0u);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // The crowd gathers round the goal.
    EXPECT_LT(glm::distance(At(ids[i]).position, glm::vec3(8, 0, 8)), 4.0f);
    for (std::size_t j = i + 1; j < ids.size(); ++j) {
      EXPECT_GT(glm::distance(At(ids[i]).position, At(ids[j]).position), 0.9f) << i << " " << j;
    }
  }
}

TEST_F(NavCrowdField, AgentsAtRestStayPut) {
  NavAgentId idle = crowd.Add({10, 0, 10}, {});
  NavAgentId walker = crowd.Add(navtest::kWest, {});
  crowd.SetDestination(walker, {-5, 0, 10});
  const glm::vec3 before = At(idle).position;
  for (int i = 0; i < 300; ++i)
    crowd.Step(kStep);
  EXPECT_EQ(At(idle).position, before);
  EXPECT_FALSE(At(idle).walking);
}

TEST_F(NavCrowdField, RebuiltMeshPlacesAgentsAgainAndReplans) {
  NavAgentId id = crowd.Add(navtest::kWest, {});
  crowd.SetDestination(id, navtest::kEast);
  for (int i = 0; i < 30; ++i)
    crowd.Step(kStep);
  // The wall is gone: the new path is straight.
  engine::NavGeometry open;
  open.AddGroundBox({0, -0.5f, 0}, {15, 0.5f, 15});
  ASSERT_TRUE(mesh.Build(open, {}).ok);
  crowd.Step(kStep);
  EXPECT_TRUE(At(id).placed);
  EXPECT_TRUE(At(id).hasPath);
  EXPECT_LT(At(id).remainingDistance, 10.5f);
  WalkUntilAtRest(id, false);
  EXPECT_LT(glm::distance(At(id).position, navtest::kEast), 0.05f);
}

TEST_F(NavCrowdField, AgentAddedBeforeTheMeshIsPlacedWhenItIsBuilt) {
  NavMesh later;
  NavCrowd waiting(later);
  NavAgentId id = waiting.Add(navtest::kWest, {});
  EXPECT_FALSE(waiting.Find(id)->placed);
  EXPECT_TRUE(waiting.SetDestination(id, navtest::kEast));  // kept until placed
  ASSERT_TRUE(later.Build(navtest::WalledField(), {}).ok);
  waiting.Step(kStep);
  ASSERT_TRUE(waiting.Find(id)->placed);
  for (int i = 0; i < 60 * 8; ++i)
    waiting.Step(kStep);
  EXPECT_LT(glm::distance(waiting.Find(id)->position, navtest::kEast), 0.05f);
}

// A busy square for two simulated minutes: nobody gets stuck, nobody walks into an obstacle,
// nobody leaves the mesh by more than a fraction of the radius margin.
TEST(NavCrowdTown, BusySquareKeepsEveryoneMovingAndOnTheMesh) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::Town::Geometry(), {}).ok);
  NavCrowd crowd(mesh);
  engine::Random random(11);
  auto randomPoint = [&] {
    engine::NavPoint p;
    mesh.RandomPoint(random, p);
    return p.position;
  };
  std::vector<NavAgentId> ids;
  std::vector<int> trips;
  for (int i = 0; i < 80; ++i) {
    ids.push_back(crowd.Add(randomPoint(), {}));
    crowd.SetDestination(ids.back(), randomPoint());
    trips.push_back(0);
  }
  float worstOffMesh = 0;
  for (int step = 0; step < 60 * 120; ++step) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const NavCrowdAgent& a = *crowd.Find(ids[i]);
      if (a.walking || a.pathPending) continue;
      ++trips[i];
      crowd.SetDestination(ids[i], randomPoint());
    }
    crowd.Step(kStep);
    if (step % 5 != 0) continue;
    for (NavAgentId id : ids) {
      const glm::vec3 p = crowd.Find(id)->position;
      // The mesh edge keeps the radius (0.5) less Recast's edge error (up to 0.33).
      ASSERT_FALSE(navtest::Town::InObstacle(p, 0.15f)) << p.x << ", " << p.z << " at " << step;
      engine::NavPoint nearest;
      ASSERT_TRUE(mesh.FindNearest(p, {1, 2, 1}, nearest));
      worstOffMesh = std::max(
          worstOffMesh,
          glm::distance(glm::vec2(p.x, p.z), glm::vec2(nearest.position.x, nearest.position.z)));
    }
  }
  EXPECT_LT(worstOffMesh, 0.2f);
  // The longest way across is about 55 units, 16 seconds: everyone makes several trips.
  EXPECT_GE(*std::min_element(trips.begin(), trips.end()), 5);
}

// Level ground, a ramp up 2 units over 10, and level ground again: the agent keeps to the
// surface all the way (between its checks, ten a second, it rises along the straight line to
// its corner, up to 0.06 here; on the ramp the detail mesh's error adds a tenth). It remembers a
// level polygon's height and must not carry it onto the slope.
TEST(NavCrowdRamp, AgentsFollowTheGroundUpASlope) {
  engine::NavGeometry g;
  g.AddGroundBox({-7.5f, -0.5f, 0}, {7.5f, 0.5f, 5});
  g.AddGroundBox({12.5f, 1.5f, 0}, {2.5f, 0.5f, 5});
  const glm::vec3 ramp[] = {{0, 0, -5}, {0, 0, 5}, {10, 2, 5}, {10, 2, -5}};
  const int triangles[] = {0, 1, 2, 0, 2, 3};
  g.AddGroundTriangles(ramp, triangles);
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(g, {}).ok);
  NavCrowd crowd(mesh);
  const NavAgentId id = crowd.Add({-10, 0, 0}, {});
  ASSERT_TRUE(crowd.SetDestination(id, {13, 2, 0}));
  bool climbed = false;
  for (int step = 0; step < 60 * 12 && (step == 0 || crowd.Find(id)->walking); ++step) {
    crowd.Step(kStep);
    const glm::vec3 p = crowd.Find(id)->position;
    const float ground = std::clamp(0.2f * p.x, 0.0f, 2.0f);
    ASSERT_NEAR(p.y, ground, 0.2f) << "at x " << p.x;
    climbed = climbed || p.x > 5;
  }
  EXPECT_TRUE(climbed);
  EXPECT_LT(glm::distance(crowd.Find(id)->position, glm::vec3(13, 2, 0)), 0.05f);
}

TEST_F(NavCrowdField, RemovedSlotsAreReusedWithoutConfusingIds) {
  NavAgentId a = crowd.Add(navtest::kWest, {});
  crowd.Remove(a);
  NavAgentId b = crowd.Add(navtest::kEast, {});
  EXPECT_EQ(a.index, b.index);
  EXPECT_EQ(crowd.Find(a), nullptr);
  EXPECT_FALSE(crowd.SetDestination(a, {0, 0, 10}));
  ASSERT_NE(crowd.Find(b), nullptr);
  EXPECT_EQ(crowd.size(), 1u);
}

}  // namespace
