// The game scene, played headless: it loads from the build list through the loading scene,
// keeps its stable ids, and its trees and stalls hold goods that `inspect` reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/estates/RealEstate.h"
#include "tests/scenario/GameRun.h"
#include "tests/support/CaseName.h"

namespace {

class GameScene : public scenario::GameRun {
 protected:
  static int Count(const engine::Json& items, const char* kind) {
    int n = 0;
    for (const auto& slot : items)
      n += slot.is_string() && slot.get<std::string>() == kind;
    return n;
  }
};

TEST_F(GameScene, TreesAndStallsHoldTheirGoodsAfterTenSeconds) {
  Boot(scenario::GameScene());
  Run("wait 10");
  const engine::Json tree = Run("inspect #tree0");
  ASSERT_TRUE(tree.contains("items")) << tree.dump();
  EXPECT_GT(Count(tree["items"], "Apple_Fruit"), 4) << "it starts with 4 and grows";
  EXPECT_EQ(tree["crowd"], 0);

  const engine::Json apples = Run("inspect #appleStall0");
  ASSERT_TRUE(apples.contains("items")) << apples.dump();
  EXPECT_GT(Count(apples["items"], "Apple_Fruit"), 0);
}

TEST_F(GameScene, LoadingSceneBringsInTheGameScene) {
  Boot("");
  engine::World& world = game_->world();
  EXPECT_EQ(world.Find("#tree0"), nullptr);
  // The background load waits for the ads manager's start-up, well within a second.
  auto inPlay = [&world] {
    const engine::SceneObject* tree = world.Find("#tree0");
    return tree && tree->activeInHierarchy();  // built but held back does not count
  };
  for (int frame = 0; frame < 60 && !inPlay(); ++frame)
    world.Step();
  ASSERT_NE(world.Find("#tree0"), nullptr);
  EXPECT_TRUE(world.Find("#tree0")->activeInHierarchy());
}

TEST_F(GameScene, KeepsItsStableIdsAndStartsWithTheFirstLandOnly) {
  Boot(scenario::GameScene());
  engine::World& world = game_->world();
  world.Step();
  std::vector<std::string> ids = {"town1",          "counterGroup",   "dustbin",   "dustbinGroup",
                                  "player",         "stick",          "counter",   "cashierBuy",
                                  "tree2Buy",       "appleStall1Buy", "customers", "finance",
                                  "juiceStall0Buy", "cashText"};
  auto add = [&ids](const char* stem, int count) {
    for (int i = 0; i < count; ++i) {
      ids.push_back(stem + std::to_string(i));
      ids.push_back(stem + std::to_string(i) + "Group");
    }
  };
  add("tree", 8);
  add("appleStall", 5);
  add("juiceStall", 4);
  add("jamStall", 3);
  for (const char* factory : {"juiceFactory0", "juiceFactory1", "jamFactory0", "jamFactory1"}) {
    ids.push_back(std::string(factory) + "Group");
  }
  for (const auto& id : ids)
    EXPECT_NE(world.Find("#" + id), nullptr) << id;

  const std::vector<std::string> owned = {"tree0", "tree1", "appleStall0", "dustbin"};
  for (const auto& id : owned)
    EXPECT_TRUE(world.Find("#" + id)->activeInHierarchy()) << id;
  EXPECT_FALSE(world.Find("#juiceStall0")->activeInHierarchy()) << "nothing makes juice yet";
  EXPECT_FALSE(world.Find("#juiceStall0Buy")->activeInHierarchy()) << "so it is not for sale";
  EXPECT_FALSE(world.Find("#tree2")->activeInHierarchy());
  EXPECT_FALSE(world.Find("#appleStall1")->activeInHierarchy());
  EXPECT_FALSE(world.Find("#town2")->activeInHierarchy());
  EXPECT_TRUE(world.Find("#path1")->activeInHierarchy()) << "the border toward the locked land";
}

// A walker let in at the entrance finds its way through the gate to where customers and
// workers stand at each starting facility, and stands inside the facility's trigger there.
class GameSceneWalk : public GameScene, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameSceneWalk, FromTheEntranceToTheFacilityArea) {
  Boot(scenario::GameScene());
  engine::World& world = game_->world();
  world.Step();
  engine::SceneObject* facility = world.Find(std::string("#") + GetParam());
  ASSERT_NE(facility, nullptr);
  auto* estate = facility->GetComponent<RealEstate>();
  ASSERT_NE(estate, nullptr);
  const glm::vec3 goal = estate->GetLocation();

  engine::SceneObject& walker = world.CreateObject("Walker");
  walker.transform().SetPosition(world.Find("#entrance0")->transform().position());
  auto& agent = walker.AddComponent<engine::NavAgent>();
  agent.SetRadius(0.4f);
  world.Step();
  ASSERT_TRUE(agent.SetDestination(goal));
  for (int frame = 0; frame < 60 * 30 && glm::distance(walker.transform().position(), goal) > 0.3f;
       ++frame) {
    world.Step();
  }
  const glm::vec3 at = walker.transform().position();
  EXPECT_LT(glm::distance(at, goal), 0.5f) << "stopped at " << at.x << ", " << at.z;

  const engine::BoxCollider* trigger = nullptr;
  for (auto* c : facility->GetComponents<engine::BoxCollider>()) {
    if (c->isTrigger && c->enabled()) trigger = c;
  }
  ASSERT_NE(trigger, nullptr);
  // An actor's contact volume is about as wide as the walker.
  const auto bounds = trigger->bounds();
  const glm::vec3 nearest = glm::clamp(at, bounds.min, bounds.max);
  EXPECT_LT(glm::distance(glm::vec2(nearest.x, nearest.z), glm::vec2(at.x, at.z)), 0.2f)
      << "at " << at.x << ", " << at.z << " bounds " << bounds.min.x << ".." << bounds.max.x << ", "
      << bounds.min.z << ".." << bounds.max.z;
}

INSTANTIATE_TEST_SUITE_P(Facilities, GameSceneWalk,
                         ::testing::Values("tree0", "tree1", "appleStall0"),
                         engine::testing::ParamText());

}  // namespace

namespace {

// Every component type of the game and the engine, as the program links them, has a name of its
// own: scenes name types, so two of one name would leave the first unreachable.
TEST(ComponentTypes, EachNameBelongsToOneType) {
  EXPECT_TRUE(engine::Registry::SharedNames().empty()) << engine::Registry::SharedNames().front();
}

}  // namespace
