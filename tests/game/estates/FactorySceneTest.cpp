// A factory laid out in a scene file, with its hopper and shelf, reads its fields and runs.
#include "EstatesWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "game/estates/Factory.h"
#include "game/estates/Stockroom.h"
#include "game/estates/Supplier.h"

namespace {

// The wiring a game scene gives a juice factory (two apples make one juice).
constexpr const char* kScene = R"({
  "objects": [
    {"id": "registry", "name": "Registry", "components": [{"type": "RealEstateManager"}]},
    {"id": "juiceFactory0", "name": "JuiceFactory0", "position": [-4.6, 0, 3.6], "components": [
      {"type": "Factory",
       "rawMaterials": [{"itemType": "Apple_Fruit", "quantity": 2,
                         "estate": "#juiceFactory0Hopper"}],
       "manufacturedStock": {"itemType": "Apple_Juice", "quantity": 1,
                             "estate": "#juiceFactory0Shelf"},
       "productionDuration": 2, "productionDelay": 0.5,
       "incomingPosition": "#juiceFactory0Intake", "outgoinPosition": "#juiceFactory0Outlet",
       "fetchType": "Jump", "fetchDuration": 0.3, "fetchCurve": "easeInOut",
       "releaseType": "Jump", "releaseDuration": 0.3, "releaseCurve": "easeInOut",
       "anim": "#juiceFactory0:Animator"},
      {"type": "Animator", "parameters": [{"name": "isWorking", "type": "Bool"}]}],
     "children": [
       {"id": "juiceFactory0Intake", "name": "Intake", "position": [-0.6, 1.2, 0]},
       {"id": "juiceFactory0Outlet", "name": "Outlet", "position": [0.6, 1.0, 0]}]},
    {"id": "juiceFactory0Hopper", "name": "Hopper", "tag": "RealEstate",
     "position": [-5.8, 0, 3.6], "components": [
       {"type": "Supplier", "realEstateManager": "#registry", "initialAmount": 2,
        "area": "#juiceFactory0HopperArea:BoxCollider"},
       {"type": "BoxCollider", "isTrigger": true, "size": [1.4, 2, 1.4]},
       {"type": "TweenAnimation", "id": "jiggle", "autoPlay": false}],
     "children": [
       {"id": "juiceFactory0HopperArea", "name": "Area", "components": [
         {"type": "BoxCollider", "enabled": false, "center": [0, 0, -1], "size": [1, 1, 1]}]},
       {"name": "Inventory", "children": [
         {"name": "S0"}, {"name": "S1", "position": [0, 0.4, 0]},
         {"name": "S2", "position": [0, 0.8, 0]}, {"name": "S3", "position": [0, 1.2, 0]}]}]},
    {"id": "juiceFactory0Shelf", "name": "Shelf", "tag": "RealEstate",
     "position": [-3.4, 0, 3.6], "components": [
       {"type": "Stockroom", "realEstateManager": "#registry", "initialAmount": 0,
        "area": "#juiceFactory0ShelfArea:BoxCollider"},
       {"type": "BoxCollider", "isTrigger": true, "size": [1.4, 2, 1.4]},
       {"type": "TweenAnimation", "id": "jiggle", "autoPlay": false}],
     "children": [
       {"id": "juiceFactory0ShelfArea", "name": "Area", "components": [
         {"type": "BoxCollider", "enabled": false, "center": [0, 0, -1], "size": [1, 1, 1]}]},
       {"name": "Inventory", "children": [
         {"name": "S0"}, {"name": "S1", "position": [0, 0.6, 0]},
         {"name": "S2", "position": [0, 1.2, 0]}]}]}
  ]
})";

// Adds nothing to the shared world; it gives the scene tests a suite name of their own.
class FactoryScene : public EstatesWorld {};

// The factory comes before its hopper and shelf in the scene, so its "#" references must also
// resolve to objects that appear later in the text.
TEST_F(FactoryScene, AFactoryReadsItsFieldsAndRuns) {
  engine::SceneError error;
  // Stops the test on failure, because the lookups that follow use the found objects without a
  // check.
  ASSERT_TRUE(engine::SceneLoader::LoadText(world, kScene, "factory.json", error))
      << error.ToString();
  auto* factory = world.Find("#juiceFactory0")->GetComponent<Factory>();
  auto* hopper = world.Find("#juiceFactory0Hopper")->GetComponent<Supplier>();
  auto* shelf = world.Find("#juiceFactory0Shelf")->GetComponent<Stockroom>();
  // The scene brings its own registry and its facilities report to that one, so the fixture's
  // `registry` is not the one to ask here.
  auto* local = world.Find("#registry")->GetComponent<RealEstateManager>();
  // The pointers are used from here on, so a missing component has to end the test.
  ASSERT_TRUE(factory && hopper && shelf && local);
  ASSERT_EQ(factory->rawMaterials.size(), 1u);
  EXPECT_EQ(factory->rawMaterials[0].estate.get(), hopper);
  EXPECT_EQ(factory->rawMaterials[0].quantity, 2);
  EXPECT_EQ(factory->manufacturedStock.estate.get(), shelf);
  EXPECT_EQ(factory->manufacturedStock.itemType, ItemType::Apple_Juice);
  // A plain "#id" gives this field the transform of the object, whereas "#id:Type", as used for
  // `anim`, picks one of its components.
  EXPECT_EQ(factory->outgoinPosition.get(), &world.Find("#juiceFactory0Outlet")->transform());
  EXPECT_EQ(factory->fetchType, TransitionType::Jump);

  // Opened after the load, so it holds only what is logged while the factory starts and runs.
  engine::LogCapture log;
  world.StepSeconds(1);
  // After 1 s the delay of 0.5 s is over and the 2 s of work are still going on.
  EXPECT_TRUE(factory->anim->GetBool("isWorking"));
  world.StepSeconds(2);
  // By 3 s the delay and the work, 0.5 + 2 = 2.5 s, are done and one juice is on the three-slot
  // shelf. The hopper began with two apples, just enough for one cycle, so no second one can
  // follow.
  EXPECT_EQ(Kinds(*shelf), "J..");
  EXPECT_EQ(Kinds(*hopper), "....");
  const EstateInfo* info = local->InfoOf(*shelf);
  ASSERT_NE(info, nullptr);
  // The scene gives the shelf no kind of its own. It gets juice from the factory's
  // manufacturedStock, just as the hopper gets fruit from rawMaterials.
  EXPECT_EQ(info->type, ItemType::Apple_Juice);
  EXPECT_TRUE(info->isProvider);
  ASSERT_NE(local->InfoOf(*hopper), nullptr);
  EXPECT_EQ(local->InfoOf(*hopper)->type, ItemType::Apple_Fruit);
  // GoogleTest evaluates the streamed message only when the expectation fails, and then there is a
  // first line for front() to return.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

// The loader accepts a Warehouse as `estate`, so the wrong type comes to light only when the
// factory checks its recipe.
TEST_F(FactoryScene, AFactoryPointingAtAStallLoadsAndStaysIdle) {
  engine::SceneError error;
  // The scene leaves out manufacturedStock as well, which is no load error either but gives the
  // factory a second fault to report.
  ASSERT_TRUE(engine::SceneLoader::LoadText(world, R"({"objects": [
    {"id": "stall", "name": "Stall", "components": [{"type": "Warehouse"}],
     "children": [{"name": "Inventory", "children": [{"name": "S0"}]}]},
    {"id": "f", "name": "Factory", "components": [{"type": "Factory",
      "rawMaterials": [{"itemType": "Apple_Fruit", "quantity": 1, "estate": "#stall"}]}]}]})",
                                            "factory.json", error))
      << error.ToString();
  // The load is over but the world has not stepped yet, so the factory's check falls inside the
  // capture.
  engine::LogCapture log;
  world.StepSeconds(1);
  // The first "Factory" is the component's type and the second is the object's name.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Factory Factory: rawMaterials[0].estate is Stall (a Warehouse), not a "
                           "Supplier; the factory stays idle"));
  EXPECT_TRUE(log.Contains("Factory Factory: manufacturedStock.estate is missing"));
}

// Needs no items or town, as the load itself must fail; a bare world will do. Unlike a reference
// to the wrong type, a misspelt field is refused by the loader.
TEST(FactorySceneErrors, AnUnknownFieldOfARawMaterialIsALoadError) {
  engine::World world;
  engine::SceneError error;
  // The field is called "quantity", so "amount" is unknown to the loader.
  EXPECT_FALSE(engine::SceneLoader::LoadText(world, R"({"objects": [{"components": [
    {"type": "Factory", "rawMaterials": [{"itemType": "Apple_Fruit", "amount": 2}]}]}]})",
                                             "bad.json", error));
  // The error must name the unknown field, so that it can be found in a long scene.
  EXPECT_NE(error.ToString().find("amount"), std::string::npos) << error.ToString();
}

}  // namespace
