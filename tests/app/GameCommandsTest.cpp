// walkto steers the player by joystick around a wall to a facility's trigger; state reports the
// balance, the player's stack and levels.
#include <gtest/gtest.h>

#include <sstream>

#include "app/automation/Automation.h"
#include "app/runner/GameCommands.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Prefs.h"

namespace {

// The player starts at the origin and the target stands at z = 8, with an 8-wide wall across the
// straight line at z = 4, so a walk that just pushed forward could not reach it. The single level
// row and the starting amount of 25 are what the state test reads back.
constexpr const char* kScene = R"({
 "templates": {
  "Item": {"name": "Item", "components": [{"type": "Item", "gfx": "#gfx"}],
           "children": [{"id": "gfx", "name": "Gfx"}]},
  "Model": {"name": "Model"}},
 "objects": [
  {"id": "items", "components": [{"type": "ItemManager", "ItemTemplate": "$Item", "itemData": [
    {"itemType": "Cash", "template": "$Model", "topBound": 0.1},
    {"itemType": "Apple_Fruit", "template": "$Model", "topBound": 0.5},
    {"itemType": "Apple_Juice", "template": "$Model", "topBound": 0.7},
    {"itemType": "Apple_Jam", "template": "$Model", "topBound": 0.6}]}]},
  {"id": "finance", "components": [{"type": "FinanceMinister", "inititalAmount": 25}]},
  {"id": "stick", "components": [{"type": "Joystick"}]},
  {"id": "ground", "components": [{"type": "NavSurface", "size": [30, 0, 30]}]},
  {"id": "wall", "position": [0, 1, 4], "components": [
    {"type": "NavObstacle", "size": [8, 2, 1]}, {"type": "BoxCollider", "size": [8, 2, 1]}]},
  {"id": "target", "position": [0, 0, 8], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
  {"id": "player", "name": "Player", "tag": "Player", "components": [
    {"type": "Player", "joystick": "#stick:Joystick", "controller": "#player:CharacterMover",
     "animator": "#player:Animator",
     "playerLevels": [{"capacity": 3, "speed": 5, "fetchDuration": 0.3, "fetchFrequency": 4,
                       "releaseDuration": 0.3, "releaseFrequency": 4}]},
    {"type": "CharacterMover", "center": [0, 1, 0]},
    {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
    {"type": "Animator"}],
   "children": [{"name": "Inventory", "position": [0, 1, 0], "children": [{"name": "Slot0"}]}]}
 ]})";

class GameCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Put in before the scene loads, so components that look up Prefs get the in-memory ones and
    // no saved game leaks in from disk or from another test.
    world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    engine::SceneError error;
    ASSERT_TRUE(engine::SceneLoader::LoadText(world, kScene, "walk.json", error))
        << error.ToString();
    app::AddGameCommands(automation, world);
    world.Step();
  }
  // Parses the last printed line. The final newline is removed first, so rfind finds the one
  // before; with a single line rfind gives npos, and npos + 1 is 0, the whole text. Something must
  // have been printed, as pop_back needs a non-empty string.
  engine::Json Last() {
    std::string text = out.str();
    text.pop_back();
    return engine::Json::parse(text.substr(text.rfind('\n') + 1));
  }
  engine::World world{5};
  std::ostringstream out;
  app::Automation automation{world, out};
};

TEST_F(GameCommands, WalktoGoesAroundTheWallIntoTheTrigger) {
  ASSERT_TRUE(automation.Execute("walkto #target", 1)) << out.str();
  EXPECT_EQ(Last()["ok"], "walkto");
  glm::vec3 p = world.Find("#player")->transform().position();
  // The wall is 1 deep, so its far side is at z = 4.5; the 2-wide trigger begins at z = 7. 5.5
  // leaves slack for where the walk ends, yet cannot be reached on the near side.
  EXPECT_GT(p.z, 5.5f) << "the player should stand past the wall, near the target";
  EXPECT_FALSE(automation.Execute("walkto #ghost", 2));
}

TEST_F(GameCommands, StateReportsCashAndThePlayer) {
  ASSERT_TRUE(automation.Execute("state", 1));
  engine::Json s = Last();
  EXPECT_EQ(s["cash"], 25);
  EXPECT_EQ(s["player"]["capacity"], 3);  // from the first row of the level table
  // Capacity 3 with nothing carried gives three nulls, one for each free slot.
  EXPECT_EQ(s["player"]["stack"], engine::Json::array({nullptr, nullptr, nullptr}));
  EXPECT_EQ(s["player"]["speedLevel"], 0);
  // The scene has no counter, so this is null.
  EXPECT_TRUE(s["counter"].is_null());
  EXPECT_EQ(s["customers"]["inTown"], 0);
}

}  // namespace
