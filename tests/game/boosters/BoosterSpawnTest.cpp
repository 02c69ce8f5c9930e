// Spawn points: near the player, inside the bounds, and never touching a collider, trigger
// volumes included.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "tests/game/boosters/BoosterYard.h"

namespace boostertest {
namespace {

class BoosterSpawn : public ::testing::Test {
 protected:
  // A grid of trigger volumes around the player with narrow free lanes between them.
  void FillWithTriggers() {
    // Leaves out the middle cell, where the player stands, and sets 80 boxes 2 apart. Each is 1.2
    // wide, so the lanes between them are 0.8 wide.
    for (int i = -4; i <= 4; ++i) {
      for (int j = -4; j <= 4; ++j) {
        if (i == 0 && j == 0) continue;
        engine::SceneObject& o = yard.world.CreateObject("Trigger");
        o.transform().SetPosition({i * 2.0f, 0, j * 2.0f});
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {1.2f, 1.0f, 1.2f};
      }
    }
    yard.world.Step();
  }

  BoosterYard yard;
};

TEST_F(BoosterSpawn, SpotsNeverTouchATriggerAndStayNearThePlayerInsideTheBounds) {
  FillWithTriggers();
  // A sphere of radius 0.3 is 0.6 wide and fits the 0.8 lanes with 0.1 to spare on each side. The
  // yard's usual 0.8 radius would not fit them.
  yard.manager->detectorRadius = 0.3f;
  // These bounds cut the player's reach of 4 on two sides only, at x = -3 and z = 2. The other two
  // limits lie far beyond it, so only those two are checked below.
  yard.manager->minBounds = {-3, -50};
  yard.manager->maxBounds = {50, 2};
  auto* physics = yard.world.Get<engine::PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  int found = 0;
  for (int i = 0; i < 300; ++i) {
    const std::optional<glm::vec3> spot = yard.manager->FindSpot();
    if (!spot) continue;
    ++found;
    EXPECT_TRUE(physics->OverlapSphere(*spot, 0.3f).empty()) << "at " << spot->x << ", " << spot->z;
    // The reach is measured on each axis separately, so it is a square and not a circle. Comparing
    // with the bare coordinates works because the player stands at the origin.
    EXPECT_LE(std::abs(spot->x), yard.manager->playerRadius);
    EXPECT_LE(std::abs(spot->z), yard.manager->playerRadius);
    EXPECT_GE(spot->x, -3.0f);
    EXPECT_LE(spot->z, 2.0f);
    EXPECT_EQ(spot->y, 0.0f);
  }
  // An empty answer is allowed for a single search. This keeps the loop from passing without
  // having checked any spot.
  EXPECT_GT(found, 0);
}

TEST_F(BoosterSpawn, WithNoFreeSpotNothingIsPlacedUntilOneFrees) {
  engine::SceneObject& blanket = yard.world.CreateObject("Blanket");
  auto& box = blanket.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  // Covers 15 to each side of the origin, well past the player's reach of 4, so there is no free
  // place to find.
  box.size = {30, 2, 30};
  yard.manager->Begin();
  yard.world.StepSeconds(1);
  EXPECT_EQ(yard.Placed(), nullptr);
  EXPECT_EQ(yard.Count("Cash.Spawned"), 0);

  yard.world.Destroy(&blanket);
  // Begin is not called again: the manager has to keep looking by itself and place the booster
  // within three frames.
  yard.world.StepFrames(3);
  ASSERT_NE(yard.Placed(), nullptr);
  EXPECT_EQ(yard.Count("Cash.Spawned"), 1);
}

TEST_F(BoosterSpawn, BoundsOutsideThePlayersReachPlaceNothing) {
  // The player reaches from -4 to 4 on each axis and these bounds start at 20, so the two areas
  // share no point.
  yard.manager->minBounds = {20, 20};
  yard.manager->maxBounds = {30, 30};
  for (int i = 0; i < 50; ++i)
    EXPECT_FALSE(yard.manager->FindSpot().has_value());
}

}  // namespace
}  // namespace boostertest
