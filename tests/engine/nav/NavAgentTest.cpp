/*
 * Drives walking agents through whole worlds and checks that the agent, its object's transform and
 * the navigation mesh stay in step. The fixture sets up ground, wall and walker, then reports the
 * scene as loaded, which is when the mesh gets built; tests then give orders and advance time with
 * Step. Movement passes both ways: a walking agent moves the transform, and a transform moved by
 * other code takes the agent with it. The last tests make their own worlds to load agents from
 * scene text and to try unusable values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/SceneLoader.h"

namespace {

using engine::NavAgent;
using engine::NavObstacle;
using engine::NavSurface;
using engine::NavSystem;
using engine::SceneObject;
using engine::World;

// The walled field built from scene objects. The agent is made before the mesh exists, the way
// a scene activates its objects before it reports itself loaded.
class NavAgentWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& ground = world.CreateObject("Ground");
    ground.transform().SetLocalScale({30, 1, 30});
    ground.AddComponent<NavSurface>();  // unit plane, scaled
    wall = &world.CreateObject("Wall");
    wall->transform().SetPosition({0, 1, 0});
    NavObstacle& o = wall->AddComponent<NavObstacle>();
    // The obstacle takes full extents while the shared constants are half extents, hence the
    // doubling. Sharing them keeps the wall equal to the one InWall tests.
    o.size = {2 * navtest::kWallHalfX, 2, 2 * navtest::kWallHalfZ};
    walker = &world.CreateObject("Walker");
    walker->transform().SetPosition(navtest::kWest);
    agent = &walker->AddComponent<NavAgent>();
    world.NotifySceneLoaded();
    nav = world.Get<NavSystem>();
  }

  glm::vec3 Where() const { return walker->transform().position(); }
  // Steps until the agent has arrived (or the time is up), checking it never enters the wall.
  int WalkToRest(float maxSeconds = 15) {
    int frames = 0;
    world.Step();
    // Rest means no plan pending and a velocity of exactly zero. At 60 frames a second the default
    // limit is 900 frames. Running out of time is not a failure here, so callers check the final
    // position themselves.
    while ((agent->pathPending() || agent->velocity() != glm::vec3(0.0f)) &&
           frames < maxSeconds * 60) {
      world.Step();
      ++frames;
      // While the wall is inactive its area is free to cross, so the check applies only when it is
      // active.
      if (wall->activeSelf()) EXPECT_FALSE(navtest::InWall(Where(), 0.3f)) << frames;
    }
    return frames;
  }

  World world;
  SceneObject* wall = nullptr;
  SceneObject* walker = nullptr;
  NavAgent* agent = nullptr;
  NavSystem* nav = nullptr;
};

TEST_F(NavAgentWorld, WalksAroundTheWallAndTheTransformFollows) {
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(nav->mesh().isBuilt());
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(navtest::kEast));
  // The order only queues the path; the planning happens in later steps.
  EXPECT_TRUE(agent->pathPending());
  // Two seconds are enough for the turn, which takes 147 / 120, or about 1.2 seconds, and for
  // reaching full speed. The dot product of 0.9 checked below allows about 26 degrees between
  // facing and walking.
  for (int i = 0; i < 120; ++i)
    world.Step();
  EXPECT_TRUE(agent->hasPath());
  EXPECT_NEAR(glm::length(agent->velocity()), agent->speed(), 0.05f);
  // The transform faces where it walks (the first leg is a 147 degree turn at 120 per second).
  EXPECT_GT(glm::dot(walker->transform().forward(), glm::normalize(agent->velocity())), 0.9f);

  WalkToRest();
  EXPECT_LT(glm::distance(Where(), navtest::kEast), 0.05f);
  EXPECT_LT(agent->remainingDistance(), 0.05f);
}

TEST_F(NavAgentWorld, DisabledAgentStaysPutAndRefusesOrders) {
  agent->SetDestination(navtest::kEast);
  for (int i = 0; i < 30; ++i)
    world.Step();
  agent->SetEnabled(false);
  // Compared exactly later: a disabled agent must not write to the transform at all, not even a
  // rounding error.
  const glm::vec3 frozen = Where();
  for (int i = 0; i < 60; ++i)
    world.Step();
  EXPECT_EQ(Where(), frozen);
  EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(agent->isOnNavMesh());
  {
    // Kept in its own block so that the capture ends before the test goes on.
    engine::LogCapture log;
    EXPECT_FALSE(agent->SetDestination(navtest::kEast));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Walker: SetDestination on a disabled agent"));
  }
  // Other code moves it meanwhile (a flight); enabled again, it starts from there, at rest.
  walker->transform().SetPosition({8, 0, 8});
  for (int i = 0; i < 10; ++i)
    world.Step();
  EXPECT_EQ(Where(), glm::vec3(8, 0, 8));
  // Enabling puts the agent on the mesh at the transform's present position. The destination given
  // before it was disabled is forgotten, so it stands still until a new order.
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  world.Step();
  EXPECT_LT(glm::distance(Where(), glm::vec3(8, 0, 8)), 0.01f);
  ASSERT_TRUE(agent->SetDestination({8, 0, -8}));
  WalkToRest();
  EXPECT_LT(glm::distance(Where(), glm::vec3(8, 0, -8)), 0.05f);
}

TEST_F(NavAgentWorld, WarpMovesTheTransformAtOnceAndDropsThePath) {
  agent->SetDestination(navtest::kEast);
  for (int i = 0; i < 30; ++i)
    world.Step();
  // The target hovers half a unit above the ground, and the warp brings it down to the surface.
  ASSERT_TRUE(agent->Warp({-8, 0.5f, -8}));
  EXPECT_LT(glm::distance(Where(), glm::vec3(-8, 0, -8)), 0.01f);
  EXPECT_FALSE(agent->hasPath());
  for (int i = 0; i < 30; ++i)
    world.Step();
  EXPECT_LT(glm::distance(Where(), glm::vec3(-8, 0, -8)), 0.01f);

  engine::LogCapture log;
  // Far outside the 30-unit ground. A failed warp must leave the agent where the last one put it.
  EXPECT_FALSE(agent->Warp({60, 0, 60}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot warp"));
  EXPECT_LT(glm::distance(Where(), glm::vec3(-8, 0, -8)), 0.01f);
}

TEST_F(NavAgentWorld, TransformMovedByOtherCodeTakesTheAgentAlong) {
  agent->SetDestination(navtest::kEast);
  for (int i = 0; i < 30; ++i)
    world.Step();
  walker->transform().SetPosition({5, 0, 9});
  // The step both adopts the new position and walks on from it, so the tolerance is wider than for
  // an agent at rest. No new order is given: the destination survives the move.
  world.Step();
  EXPECT_LT(glm::distance(Where(), glm::vec3(5, 0, 9)), 0.2f);  // moved on from there
  WalkToRest();
  EXPECT_LT(glm::distance(Where(), navtest::kEast), 0.05f);
}

TEST_F(NavAgentWorld, ToggledObstacleReshapesPathsOnceItsTilesGoLive) {
  // A changed obstacle affects the mesh only after this many frames, so the waits are derived from
  // the setting and keep working if it changes.
  const int swap = nav->buildSettings().tileSwapFrames;
  wall->SetActive(false);
  world.StepFrames(swap + 1);
  agent->SetDestination(navtest::kEast);
  world.Step();
  // The remaining distance tells which route was planned: below 10.5 it runs straight through,
  // above 15 it goes round the wall.
  EXPECT_LT(agent->remainingDistance(), 10.5f);  // straight through where the wall was
  wall->SetActive(true);
  world.StepFrames(swap + 2);                    // the swap, then the new plan
  EXPECT_GT(agent->remainingDistance(), 15.0f);  // around it again
  WalkToRest();
  EXPECT_LT(glm::distance(Where(), navtest::kEast), 0.05f);
}

TEST_F(NavAgentWorld, CopiesOfATemplateKeepTheirSettingsAndStartWhereTheyArePut) {
  SceneObject& proto = world.CreateObject("WorkerTemplate");
  proto.SetActive(false);
  NavAgent& protoAgent = proto.AddComponent<NavAgent>();
  protoAgent.SetSpeed(5.0f);
  protoAgent.SetStoppingDistance(1.0f);
  SceneObject* copy = world.Instantiate(proto, glm::vec3(-8, 0, 8), glm::quat(1, 0, 0, 0));
  // The copy is placed first and activated afterwards, so its agent joins the mesh at (-8, 0, 8)
  // and not at the template's position.
  copy->SetActive(true);
  NavAgent* a = copy->GetComponent<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->speed(), 5.0f);
  EXPECT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination({8, 0, 8}));
  // With a stopping distance of 1, the agent covers 15 of the 16 units, about 3 seconds at speed
  // 5. Six seconds leave room for speeding up and braking.
  for (int i = 0; i < 60 * 6; ++i)
    world.Step();
  EXPECT_NEAR(glm::distance(copy->transform().position(), glm::vec3(8, 0, 8)), 1.0f, 0.05f);
  world.Destroy(copy);
  world.Step();
  // The template still exists but is inactive, so it does not count in the crowd.
  EXPECT_EQ(nav->crowd().size(), 1u);  // only the walker is left
}

// The agent's numbers all differ from one another, so a value read into the wrong field would
// show.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Ground", "scale": [30, 1, 30], "components": [{"type": "NavSurface"}]},
    {"name": "Tree", "position": [0, 0, 0],
     "components": [{"type": "NavObstacle", "shape": "Cylinder", "radius": 2, "height": 3}]},
    {"name": "Customer", "position": [-6, 0, 0],
     "components": [{"type": "NavAgent", "speed": 2, "angularSpeed": 90, "acceleration": 4,
                     "stoppingDistance": 1.5, "radius": 0.4, "autoBraking": false}]}
  ]
})";

TEST(NavAgentScene, FieldsComeFromTheSceneAndTheMeshIsBuiltAtLoad) {
  World world;
  engine::SceneError error;
  ASSERT_TRUE(engine::SceneLoader::LoadText(world, kScene, "nav.json", error)) << error.ToString();
  auto* nav = world.Get<NavSystem>();
  ASSERT_NE(nav, nullptr);
  EXPECT_TRUE(nav->mesh().isBuilt());
  NavAgent* a = world.FindObjectOfType<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->speed(), 2.0f);
  EXPECT_EQ(a->angularSpeed(), 90.0f);
  EXPECT_EQ(a->acceleration(), 4.0f);
  EXPECT_EQ(a->stoppingDistance(), 1.5f);
  EXPECT_EQ(a->radius(), 0.4f);
  EXPECT_FALSE(a->autoBraking());
  EXPECT_TRUE(a->isOnNavMesh());
  // The tree stands in the way.
  a->SetDestination({6, 0, 0});
  world.Step();
  // The straight way from -6 to 6 is 12 units, so more than 12.5 proves a detour around the tree.
  // The step before is needed for the path to be planned.
  EXPECT_GT(a->remainingDistance(), 12.5f);
}

TEST(NavAgentScene, BadFieldValuesAreLoadErrorsWithTheirPath) {
  World world;
  engine::SceneError error;
  const char* text = R"({"objects": [{"components": [{"type": "NavAgent", "speed": "fast"}]}]})";
  EXPECT_FALSE(engine::SceneLoader::LoadText(world, text, "bad.json", error));
  EXPECT_EQ(error.path, "objects[0].components[0].speed");
  // A failed load must not leave behind the object whose component was wrong.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(NavAgentScene, UnusableValuesAreReportedAndReplaced) {
  World world;
  SceneObject& ground = world.CreateObject("Ground");
  ground.transform().SetLocalScale({20, 1, 20});
  ground.AddComponent<NavSurface>();
  SceneObject& broken = world.CreateObject("Broken");
  broken.AddComponent<NavObstacle>().size = {-1, 1, 1};
  // Capture starts before the load is reported, because that is when the obstacle's size is
  // checked. The bad obstacle must not keep the mesh from being built.
  engine::LogCapture log;
  world.NotifySceneLoaded();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NavObstacle on Broken: size"));
  ASSERT_TRUE(world.Get<NavSystem>()->mesh().isBuilt());

  // Unlike in the fixture, this agent is added after the mesh exists and must find its place on it
  // at once.
  SceneObject& walker = world.CreateObject("Walker");
  NavAgent& a = walker.AddComponent<NavAgent>();
  a.SetSpeed(-3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NavAgent on Walker: speed"));
  a.SetDestination({5, 0, 0});
  // Covering 5 units in 3 seconds needs a positive speed, so arrival shows that -3 was not used.
  for (int i = 0; i < 60 * 3; ++i)
    world.Step();
  EXPECT_LT(glm::distance(walker.transform().position(), glm::vec3(5, 0, 0)),
            0.05f);  // default speed
}

}  // namespace
