#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

struct Block {
  glm::vec3 at;
  glm::vec3 size;
  float yaw = 0;
  bool trigger = false;
};

struct MoverCase {
  const char* name;
  std::vector<Block> blocks;
  glm::vec3 start;
  glm::vec3 perFrame;  // displacement given to Move each frame
  int frames;
  glm::vec3 expected;
  float tolerance;
  bool grounded;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const MoverCase& c, std::ostream* os) {
  *os << c.name;
}

// The mover is a capsule of radius 0.5 and height 2 whose bottom is at the object's origin.
class CharacterMoverTest : public ::testing::TestWithParam<MoverCase> {};

TEST_P(CharacterMoverTest, EndsWhereExpected) {
  const MoverCase& c = GetParam();
  World world;
  for (const Block& b : c.blocks) {
    SceneObject& o = world.CreateObject("block");
    o.transform().SetPosition(b.at);
    o.transform().SetRotation(glm::angleAxis(glm::radians(b.yaw), glm::vec3(0, 1, 0)));
    o.SetStatic(true);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = b.size;
    box.isTrigger = b.trigger;
  }
  SceneObject& player = world.CreateObject("player");
  player.transform().SetPosition(c.start);
  player.AddComponent<SphereCollider>().radius = 2;  // its own solid volume never blocks it
  auto& mover = player.AddComponent<CharacterMover>();
  mover.center = {0, 1, 0};
  world.Step();
  for (int i = 0; i < c.frames; ++i) {
    mover.Move(c.perFrame);
    world.Step();
  }
  glm::vec3 end = player.transform().position();
  EXPECT_NEAR(end.x, c.expected.x, c.tolerance);
  EXPECT_NEAR(end.y, c.expected.y, c.tolerance);
  EXPECT_NEAR(end.z, c.expected.z, c.tolerance);
  EXPECT_EQ(mover.isGrounded(), c.grounded);
}

const Block kWallAtX2{{2, 1.5f, 0}, {1, 3, 40}};  // near face at x = 1.5
const MoverCase kMoverCases[] = {
    {"open_ground_moves_freely", {}, {0, 0, 0}, {0.1f, 0, 0.05f}, 30, {3, 0, 1.5f}, 1e-4f, true},
    {"slides_along_a_wall", {kWallAtX2}, {0, 0, 0}, {0.1f, 0, 0.1f}, 60, {1, 0, 6}, 1e-3f, true},
    {"slides_along_a_turned_wall",
     {{{3, 1.5f, 0}, {1, 3, 40}, 45}},
     {0, 0, 0},
     {0.1f, 0, 0},
     60,
     // held on the face (x - z = 3 - sqrt 2), keeping the move's share along it (x + z = 6)
     {3.793f, 0, 2.207f},
     0.01f,
     true},
    {"stops_in_a_corner",
     {kWallAtX2, {{0, 1.5f, 2}, {40, 3, 1}}},
     {0, 0, 0},
     {0.1f, 0, 0.1f},
     60,
     {1, 0, 1},
     1e-3f,
     true},
    {"does_not_tunnel_a_thin_wall_in_one_long_move",
     {{{2, 1.5f, 0}, {0.05f, 3, 40}}},
     {0, 0, 0},
     {10, 0, 0},
     1,
     {1.475f, 0, 0},
     1e-3f,
     true},
    {"walks_through_triggers",
     {{{2, 1.5f, 0}, {1, 3, 40}, 0, true}},
     {0, 0, 0},
     {0.1f, 0, 0},
     40,
     {4, 0, 0},
     1e-4f,
     true},
    {"never_sinks_below_the_ground", {}, {0, 0.5f, 0}, {0, -0.2f, 0}, 10, {0, 0, 0}, 1e-4f, true},
    {"lands_on_a_box",
     {{{0, 0.5f, 0}, {4, 1, 4}}},
     {0, 3, 0},
     {0, -0.2f, 0},
     20,
     {0, 1, 0},
     1e-3f,
     true},
    {"in_the_air_is_not_grounded", {}, {0, 3, 0}, {0.1f, 0, 0}, 10, {1, 3, 0}, 1e-4f, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, CharacterMoverTest, ::testing::ValuesIn(kMoverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterMover, ADisabledMoverIgnoresMoves) {
  World world;
  SceneObject& player = world.CreateObject("player");
  auto& mover = player.AddComponent<CharacterMover>();
  mover.SetEnabled(false);
  EXPECT_EQ(mover.Move({5, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(player.transform().position(), glm::vec3(0, 0, 0));
}

TEST(CharacterMover, ReportsWhereItWasTouched) {
  World world;
  SceneObject& wall = world.CreateObject("wall");
  wall.transform().SetPosition({2, 1.5f, 0});
  wall.AddComponent<BoxCollider>().size = {1, 3, 40};
  SceneObject& player = world.CreateObject("player");
  player.transform().SetPosition({1, 0, 0});
  auto& mover = player.AddComponent<CharacterMover>();
  mover.center = {0, 1, 0};
  CollisionFlags flags = mover.Move({0.3f, -0.1f, 0});
  EXPECT_TRUE(Has(flags, CollisionFlags::Sides));
  EXPECT_TRUE(Has(flags, CollisionFlags::Below));  // the ground plane
  EXPECT_FALSE(Has(flags, CollisionFlags::Above));
}

// A mover whose capsule already reaches below the plane (pivot at the feet, centre at zero) is
// held where it is, not lifted by a unit every frame.
TEST(CharacterMover, IsNotLiftedWhenItStartsBelowTheGround) {
  World world;
  SceneObject& player = world.CreateObject("player");
  player.transform().SetPosition({0, 0.5f, 0});
  auto& mover = player.AddComponent<CharacterMover>();
  mover.Move({1, 0, 0});
  EXPECT_EQ(player.transform().position(), glm::vec3(1, 0.5f, 0));
  EXPECT_TRUE(mover.isGrounded());
}

}  // namespace
