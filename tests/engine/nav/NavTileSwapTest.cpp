// Tiles rebuilt during play: built on the worker from a snapshot, live at a fixed frame end after
// the change, agents walking on the old tiles meanwhile and put right when the new ones arrive.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "NavTestScene.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTileBuilder.h"

namespace {

using engine::NavAgent;
using engine::NavObstacle;
using engine::NavSurface;
using engine::NavSystem;
using engine::SceneObject;
using engine::World;

// The walled field as scene objects, with one walker at the west point; the wall can start
// gone, and the swap delay is the world's own.
struct Field {
  explicit Field(bool wallUp = true, int swapFrames = engine::NavBuildSettings{}.tileSwapFrames) {
    SceneObject& ground = world.CreateObject("Ground");
    ground.transform().SetLocalScale({30, 1, 30});
    engine::NavBuildSettings settings;
    settings.tileSwapFrames = swapFrames;
    world.Emplace<NavSystem>(world, settings);
    ground.AddComponent<NavSurface>();
    wall = &world.CreateObject("Wall");
    wall->transform().SetPosition({0, 1, 0});
    wall->AddComponent<NavObstacle>().size = {2 * navtest::kWallHalfX, 2, 2 * navtest::kWallHalfZ};
    wall->SetActive(wallUp);
    walker = &world.CreateObject("Walker");
    walker->transform().SetPosition(navtest::kWest);
    agent = &walker->AddComponent<NavAgent>();
    world.NotifySceneLoaded();
    nav = world.Get<NavSystem>();
  }
  glm::vec3 Where() const { return walker->transform().position(); }
  std::uint32_t revision() const { return nav->mesh().revision(); }

  World world;
  SceneObject* wall = nullptr;
  SceneObject* walker = nullptr;
  NavAgent* agent = nullptr;
  NavSystem* nav = nullptr;
};

constexpr int kSwap = engine::NavBuildSettings{}.tileSwapFrames;

TEST(NavTileSwap, TilesGoLiveAtTheirFrameWhileAgentsWalkOnTheOldOnes) {
  Field f;
  ASSERT_TRUE(f.agent->SetDestination(navtest::kEast));
  f.world.Step();
  ASSERT_GT(f.agent->remainingDistance(), 15.0f);  // round the wall
  const auto revision = f.revision();

  f.wall->SetActive(false);
  glm::vec3 last = f.Where();
  for (int frame = 1; frame <= kSwap; ++frame) {
    f.world.Step();
    EXPECT_TRUE(f.nav->tilesPending()) << frame;
    EXPECT_EQ(f.revision(), revision) << "old tiles until the swap, frame " << frame;
    EXPECT_GT(glm::distance(f.Where(), last), 0.0f) << "still walking, frame " << frame;
    EXPECT_GT(f.agent->remainingDistance(), 14.0f) << "on its old path, frame " << frame;
    last = f.Where();
  }
  f.world.Step();  // the request's frame end plus the delay
  EXPECT_NE(f.revision(), revision);
  EXPECT_FALSE(f.nav->tilesPending());
  f.world.Step();  // planned again on the new tiles: straight through where the wall was
  EXPECT_LT(f.agent->remainingDistance(), 10.5f);
}

TEST(NavTileSwap, AWalkerHeadingIntoANewObstacleGoesRoundItOnceItIsLive) {
  Field f(/*wallUp=*/false);
  ASSERT_TRUE(f.agent->SetDestination(navtest::kEast));
  while (f.Where().x < -2.0f)
    f.world.Step();
  f.wall->SetActive(true);
  f.world.StepFrames(kSwap + 1);
  ASSERT_FALSE(f.nav->tilesPending());
  int frames = 0;
  while (f.agent->velocity() != glm::vec3(0.0f) || f.agent->pathPending()) {
    f.world.Step();
    ASSERT_LT(++frames, 60 * 15) << "never arrived";
    ASSERT_FALSE(navtest::InWall(f.Where(), 0.3f)) << "in the wall after " << frames << " frames";
  }
  EXPECT_LT(glm::distance(f.Where(), navtest::kEast), 0.05f);
}

TEST(NavTileSwap, AnAgentStandingWhereTheObstacleAppearsIsPutBesideIt) {
  Field f(/*wallUp=*/false);
  ASSERT_TRUE(f.agent->Warp({0, 0, 2}));
  f.world.Step();
  f.wall->SetActive(true);
  f.world.StepFrames(kSwap + 1);
  EXPECT_TRUE(f.agent->isOnNavMesh());
  EXPECT_FALSE(navtest::InWall(f.Where(), 0.4f)) << f.Where().x;
  ASSERT_TRUE(f.agent->SetDestination(navtest::kEast));
  f.world.StepFrames(60 * 8);
  EXPECT_LT(glm::distance(f.Where(), navtest::kEast), 0.05f);
}

TEST(NavTileSwap, AChangeDuringABuildIsBuiltAfterItAndTheLastStateWins) {
  Field f;
  const auto revision = f.revision();
  f.wall->SetActive(false);
  f.world.Step();  // requested
  f.wall->SetActive(true);
  f.world.StepFrames(kSwap);  // the first build goes live: no wall
  EXPECT_NE(f.revision(), revision);
  EXPECT_TRUE(f.nav->dirty()) << "the second change waits for its own build";
  std::vector<glm::vec3> corners;
  f.nav->mesh().FindPath(navtest::kWest, navtest::kEast, corners);
  EXPECT_EQ(corners.size(), 2u) << "straight, for now";
  f.world.Step();
  EXPECT_TRUE(f.nav->tilesPending());
  f.world.StepFrames(kSwap);
  EXPECT_FALSE(f.nav->dirty());
  f.nav->mesh().FindPath(navtest::kWest, navtest::kEast, corners);
  EXPECT_GT(corners.size(), 2u) << "round the wall again";
}

TEST(NavTileSwap, AFullRebuildDropsTheTilesBeingBuilt) {
  Field f;
  f.wall->SetActive(false);
  f.world.Step();
  ASSERT_TRUE(f.nav->tilesPending());
  f.wall->SetActive(true);  // its own change is covered by the full build
  f.world.Find("Ground")->GetComponent<NavSurface>()->SetEnabled(false);
  f.world.Find("Ground")->GetComponent<NavSurface>()->SetEnabled(true);
  f.world.Step();
  EXPECT_FALSE(f.nav->tilesPending());
  const auto revision = f.revision();
  f.world.StepFrames(2 * kSwap);
  EXPECT_EQ(f.revision(), revision) << "nothing stale swapped in later";
  std::vector<glm::vec3> corners;
  f.nav->mesh().FindPath(navtest::kWest, navtest::kEast, corners);
  EXPECT_GT(corners.size(), 2u) << "the wall is in the full build";
}

TEST(NavTileSwap, AWorldEndingWhileTilesAreBuiltStopsItsWorker) {
  auto f = std::make_unique<Field>();
  f->wall->SetActive(false);
  f->world.Step();
  ASSERT_TRUE(f->nav->tilesPending());
  f.reset();  // joins the worker; the sanitizer builds check nothing is left behind
}

// However long the worker takes, the tiles go live at the same frame and the walk that follows
// is the same to the last bit: here one world's build is finished at once, the other's not.
struct SwapDelay {
  const char* name;
  int frames;
};

class NavTileSwapDelay : public ::testing::TestWithParam<SwapDelay> {};

TEST_P(NavTileSwapDelay, TheSwapFrameAndTheWalkDoNotDependOnTheWorker) {
  const int delay = GetParam().frames;
  Field early(true, delay), late(true, delay);
  for (Field* f : {&early, &late}) {
    ASSERT_TRUE(f->agent->SetDestination(navtest::kEast));
    f->world.StepFrames(20);
    f->wall->SetActive(false);
  }
  const auto revision = early.revision();
  for (int frame = 1; frame <= 240; ++frame) {
    early.world.Step();
    late.world.Step();
    if (early.nav->tilesPending()) early.nav->WaitForTileBuild();
    const bool live = frame > delay;
    EXPECT_EQ(early.revision() != revision, live) << "frame " << frame;
    EXPECT_EQ(late.revision() != revision, live) << "frame " << frame;
    ASSERT_EQ(early.Where(), late.Where()) << "frame " << frame;
  }
  EXPECT_LT(glm::distance(early.Where(), navtest::kEast), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Delays, NavTileSwapDelay,
                         ::testing::Values(SwapDelay{"AtOnceOnTheMainThread", 0},
                                           SwapDelay{"NextFrame", 1}, SwapDelay{"Default", kSwap},
                                           SwapDelay{"HalfASecond", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// The worker on its own: one job at a time, its tiles in the order asked for.
TEST(NavTileBuilder, BuildsOneJobAtATimeInTheOrderAsked) {
  engine::NavMesh mesh;
  ASSERT_TRUE(mesh.Build(navtest::WalledField(), {}).ok);
  engine::NavTileBuilder builder;
  EXPECT_TRUE(builder.Take().empty()) << "no job, nothing to wait for";
  engine::NavTileJob job{navtest::WalledField(), mesh.settings(), mesh.grid(), {{1, 0}, {0, 1}}};
  ASSERT_TRUE(builder.Submit(job));
  EXPECT_TRUE(builder.busy());
  EXPECT_FALSE(builder.Submit(job)) << "the first is not taken yet";
  std::vector<engine::NavBuiltTile> tiles = builder.Take();
  EXPECT_FALSE(builder.busy());
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].coord, (engine::NavTileCoord{1, 0}));
  EXPECT_EQ(tiles[1].coord, (engine::NavTileCoord{0, 1}));
  for (const engine::NavBuiltTile& t : tiles) {
    EXPECT_TRUE(t.ok) << t.error;
    EXPECT_GT(t.data.polygons, 0);
  }
  ASSERT_TRUE(builder.Submit(job)) << "free again";
  builder.Wait();
  EXPECT_TRUE(builder.busy()) << "waiting does not take";
  EXPECT_EQ(builder.Take().size(), 2u);
}

}  // namespace
