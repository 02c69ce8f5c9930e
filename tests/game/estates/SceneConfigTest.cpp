// Facilities are configured from scene files by their field names.
#include "EstatesWorld.h"
#include "engine/scene/SceneLoader.h"
#include "game/estates/Box.h"
#include "game/estates/Dustbin.h"
#include "game/estates/Manufacturer.h"
#include "game/estates/Warehouse.h"

namespace {

// A reference "#id" names an object, and "#id:Type" names a component on it. The registry refers
// to the counter before the counter is declared, and the counter refers back, so references can be
// resolved only once all objects exist. The tree is marked as acquired, which keeps it active and
// lets it produce.
constexpr const char* kScene = R"({
  "templates": {
    "Carton": {"name": "Carton", "components": [
      {"type": "Box", "offsets": [0.3, 0.2, 0.3], "moveDuration": 0.4, "moveCurve": "easeInOut"}],
      "children": [{"name": "Inventory"}]}
  },
  "objects": [
    {"id": "registry", "name": "Registry", "components": [
      {"type": "RealEstateManager", "counter": "#counter",
       "realEstates": [{"property": "#tree", "comissionaire": "#treeBuy", "key": "tree0",
                        "acquired": true}]}]},
    {"id": "counter", "name": "Counter", "tag": "RealEstate", "components": [
      {"type": "Counter", "realEstateManager": "#registry"}],
      "children": [{"name": "Inventory", "children": [{"name": "S0"}]}]},
    {"id": "tree", "name": "Tree", "tag": "RealEstate", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "Manufacturer", "realEstateManager": "#registry", "initialAmount": 1,
       "area": "#tree:BoxCollider", "manufactureType": "Apple_Fruit",
       "productionPerSecond": 2, "startupTime": 0.5, "receiveType": "Pop",
       "receiveCurve": "linear", "receiveDuration": 0.2}],
      "children": [{"name": "Inventory", "children": [{"name": "S0"}, {"name": "S1"}]}]},
    {"id": "treeBuy", "name": "TreeBuy"},
    {"id": "stall", "name": "Stall", "tag": "RealEstate", "components": [
      {"type": "Warehouse", "realEstateManager": "#registry", "storageType": "Apple_Juice",
       "initialAmount": 1, "_crowd": 0},
      {"type": "TweenAnimation", "id": "jiggle", "autoPlay": false}],
      "children": [{"name": "Inventory", "children": [{"name": "S0"}, {"name": "S1"}]}]},
    {"id": "bin", "name": "Dustbin", "components": [
      {"type": "Dustbin", "pocket": "#binPocket", "jiggleTween": "#bin:TweenAnimation"},
      {"type": "TweenAnimation", "id": "jiggle", "autoPlay": false}],
      "children": [{"id": "binPocket", "name": "Pocket"}]}
  ]
})";

TEST(SceneErrors, UnknownFieldsOfAFacilityAreLoadErrors) {
  engine::World world;
  engine::SceneError error;
  // The field here is storage, while the facility's field is storageType. Loading must fail and
  // name the field, so that a typing error in a scene file does not silently leave a default in
  // place.
  EXPECT_FALSE(engine::SceneLoader::LoadText(
      world, R"({"objects": [{"components": [{"type": "Warehouse", "storage": 8}]}]})", "bad.json",
      error));
  EXPECT_NE(error.ToString().find("storage"), std::string::npos) << error.ToString();
}

class SceneConfig : public EstatesWorld {};

TEST_F(SceneConfig, FacilitiesReadTheirFieldsAndRun) {
  engine::SceneError error;
  ASSERT_TRUE(engine::SceneLoader::LoadText(world, kScene, "estates.json", error))
      << error.ToString();
  // This is the registry from the scene file, separate from the one the fixture holds, so the
  // counts below include just the facilities declared in the text.
  auto* local = world.Find("#registry")->GetComponent<RealEstateManager>();
  auto* tree = world.Find("#tree")->GetComponent<Manufacturer>();
  auto* stall = world.Find("#stall")->GetComponent<Warehouse>();
  ASSERT_TRUE(local && tree && stall);
  EXPECT_EQ(local->Counter(), world.Find("#counter")->GetComponent<Counter>());
  ASSERT_EQ(local->realEstates.size(), 1u);
  EXPECT_EQ(local->realEstates[0].key, "tree0");
  // Enumerations are written by name in the scene, and this checks that the name reached the right
  // value.
  EXPECT_EQ(tree->receiveType, TransitionType::Pop);
  EXPECT_EQ(tree->area.get(), world.Find("#tree")->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(stall->storageType, ItemType::Apple_Juice);

  // The tree starts with one apple in two slots. After 0.5 s of startup it makes two a second, so
  // one second is enough to fill the free slot, and a full tree makes no more.
  world.StepSeconds(1);
  EXPECT_EQ(Kinds(*tree), "AA") << "one placed, one grown";
  EXPECT_EQ(Kinds(*stall), "J.");
  // The tree and the stall report, and of these the stall alone counts as a place to shop.
  EXPECT_EQ(local->estatesDatabase.size(), 2u) << "the counter does not report";
  EXPECT_EQ(local->AvailableStalls(), 1);
  EXPECT_EQ(world.Find("#bin")->GetComponent<Dustbin>()->pocket.get(),
            &world.Find("#binPocket")->transform());
}

}  // namespace
