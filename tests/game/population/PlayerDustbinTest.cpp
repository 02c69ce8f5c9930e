// The dustbin takes the items of the player, the actor that wears the "Player" tag, and of nobody
// else.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Prefs.h"
#include "game/estates/Dustbin.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "game/population/Player.h"

namespace {

// The bin's trigger reaches from x = 9 to x = 11. The player at 0 and the shopper at -10 both
// start outside it and carry the same collider, so what tells them apart at the bin is their tag
// and component. A releaseFrequency of 4 means one item every 0.25 s.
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
  {"id": "bin", "name": "Dustbin", "position": [10, 0, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
    {"type": "Dustbin", "pocket": "#binPocket"}],
   "children": [{"id": "binPocket", "name": "Pocket"}]},
  {"id": "player", "name": "Player", "tag": "Player", "components": [
    {"type": "Player", "playerLevels": [
      {"capacity": 4, "speed": 4, "fetchDuration": 0.3, "fetchFrequency": 4,
       "releaseDuration": 0.1, "releaseFrequency": 4}]},
    {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}],
   "children": [{"name": "Inventory", "children": [{"name": "Slot0"}]}]},
  {"id": "shopper", "name": "Shopper", "tag": "Customer", "position": [-10, 0, 0], "components": [
    {"type": "Actor"}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.5}],
   "children": [{"name": "Inventory", "children": [{"name": "Slot0"}]}]}
 ]})";

class PlayerAtTheDustbin : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is in place before the scene loads, so the player can read its levels from it when
    // it starts.
    world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    engine::SceneError error;
    ASSERT_TRUE(engine::SceneLoader::LoadText(world, kScene, "dustbin.json", error))
        << error.ToString();
    world.Step();
  }
  void Carry(Inventory& stack, int count) {
    for (int i = 0; i < count; ++i) {
      Item* item = ItemManager::instance->Provide();
      item->Process(ItemType::Apple_Fruit);
      // FinalSlot is asked again for each item, because every deposit changes which slot is the
      // next free one.
      item->transform().SetParent(stack.FinalSlot(), false);
      item->transform().SetLocalPosition(glm::vec3(0.0f));
      stack.DepositItem(item);
    }
  }
  // Takes the Inventory base, so the same count serves both the Player and the plain Actor.
  static int Held(Inventory& stack) { return stack.Capacity() - stack.FreeSpaces(); }

  engine::World world{5};
};

// Four items at 4 per second: one goes in the step of first contact, the second 0.25 s later, and
// the last two need 0.5 s more.
TEST_F(PlayerAtTheDustbin, ThePlayersItemsGoAtItsGivingRate) {
  auto& player = *world.Find("#player")->GetComponent<Player>();
  Carry(player, 4);
  player.transform().SetPosition({10, 0, 0});
  world.Step();
  EXPECT_EQ(Held(player), 3) << "the first one goes at once";
  // Just over one interval of 0.25 s, enough for one further item and too short for two.
  world.StepSeconds(0.26);
  EXPECT_EQ(Held(player), 2);
  // A full second leaves ample time for the two items that remain.
  world.StepSeconds(1);
  EXPECT_EQ(Held(player), 0);
}

TEST_F(PlayerAtTheDustbin, AnActorWithoutThePlayerTagKeepsItsItems) {
  auto& shopper = *world.Find("#shopper")->GetComponent<Actor>();
  // The scene gives the shopper a single slot, and two items are to be carried, so the stack is
  // widened first.
  shopper.AdjustCapacity(2);
  Carry(shopper, 2);
  shopper.transform().SetPosition({10, 0, 0});
  // In the same second the player would have lost everything: at its rate two items are gone after
  // about 0.25 s.
  world.StepSeconds(1);
  EXPECT_EQ(Held(shopper), 2);
}

}  // namespace
