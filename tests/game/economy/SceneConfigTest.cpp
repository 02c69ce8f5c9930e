// The balance and the purchase points are configured from scene files by their field names.
#include <string>
#include <vector>

#include "EconomyWorld.h"
#include "engine/scene/SceneLoader.h"
#include "game/economy/points/CashierHirer.h"

namespace {

// Scenes given as JSON text are loaded into a world, and the resulting components are checked for
// the values, "#id" references and event listeners written there. The stall scene is added to an
// EconomyWorld, whose balance, town and player then carry a real purchase through the loaded
// point. The other scenes go into bare engine worlds, one for the broadcast of the balance and one
// for a field that does not exist. In the stall scene the registry entry ties together the
// facility, its purchase point and the key "Stall".
constexpr const char* kScene = R"({
  "objects": [
    {"id": "label", "name": "CashLabel", "components": [{"type": "Text"}]},
    {"id": "registry", "name": "Registry2", "components": [
      {"type": "RealEstateManager", "realEstates": [
        {"property": "#stall", "comissionaire": "#stallBuy", "key": "Stall"}]}]},
    {"id": "stall", "name": "Stall"},
    {"id": "stallBuy", "name": "StallBuy", "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"type": "Comissionaire", "realEstateManager": "#registry", "pocket": "#stallPocket",
       "price": 40, "delayBeforePurchase": 0.25, "circle": "#stallRing:Image",
       "cashSlider": "#stallSlider:Image", "amountText": "#stallAmount:Text",
       "onDealDone": [{"target": "#label", "component": "Text", "call": "SetText",
                       "arg": "bought"}]}],
      "children": [
        {"id": "stallPocket", "name": "Pocket"},
        {"id": "stallRing", "name": "Ring", "active": false,
         "components": [{"type": "Image", "imageType": "Filled"}]},
        {"id": "stallSlider", "name": "Slider", "components": [{"type": "Image"}]},
        {"id": "stallAmount", "name": "Amount", "components": [{"type": "Text"}]}]},
    {"id": "hire", "name": "CashierBuy", "components": [
      {"type": "CashierHirer", "cashierKey": "town1CashierPoint", "price": 25,
       "delayBeforePurchase": 1.5}]}
  ]
})";

TEST(EconomyScene, PointsReadTheirFields) {
  EconomyWorld game(100);
  engine::SceneError error;
  // A failed load has to end the test here, since the lookups below dereference what Find returns.
  ASSERT_TRUE(engine::SceneLoader::LoadText(game.world, kScene, "economy.json", error))
      << error.ToString();
  auto* registry = game.world.Find("#registry")->GetComponent<RealEstateManager>();
  // The file names no town for this registry, so it is set before the first frame. The point's
  // stored key is made from both parts: "town1" and the entry's "Stall" give "town1Stall".
  registry->town = game.town;
  game.world.Step();

  auto* point = game.world.Find("#stallBuy")->GetComponent<Comissionaire>();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->price, 40);
  EXPECT_FLOAT_EQ(point->delayBeforePurchase, 0.25f);
  EXPECT_EQ(point->preKey, "town1Stall");
  EXPECT_EQ(point->amountText->text, "40");
  auto* hirer = game.world.Find("#hire")->GetComponent<CashierHirer>();
  ASSERT_NE(hirer, nullptr);
  EXPECT_EQ(hirer->cashierKey, "town1CashierPoint");
  EXPECT_EQ(hirer->price, 25);

  game.Enter();
  // The ring of 0.25 s takes 15 frames of 1/60 s and one more, just as 0.5 s takes 31 in
  // PurchaseTest. The last term equals the landing time given there.
  game.Frames(16 + 8 + 12);
  // 100 - 40 is 60, so only the stall was charged and the hiring point's 25 was not.
  EXPECT_EQ(game.finance->Cash(), 60);
  EXPECT_EQ(game.world.Find("#label")->GetComponent<engine::Text>()->text, "bought");
  EXPECT_TRUE(game.world.Find("#stall")->activeSelf());
}

TEST(EconomyScene, TheBalanceBroadcastsToSceneListeners) {
  engine::World world;
  world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
  engine::SceneError error;
  ASSERT_TRUE(engine::SceneLoader::LoadText(world, R"({"objects": [
    {"id": "label", "name": "CashLabel", "components": [{"type": "Text"}]},
    {"name": "Finance", "components": [
      {"type": "FinanceMinister", "inititalAmount": 75,
       "cashBroadcast": [{"target": "#label", "component": "Text", "call": "SetText"}]}]}
  ]})",
                                            "finance.json", error))
      << error.ToString();
  auto* label = world.Find("#label")->GetComponent<engine::Text>();
  // No frame has run yet: the broadcast made while loading already reached the label. The listener
  // has no "arg" in the file, so SetText receives the event's own value, unlike the fixed "bought"
  // of the stall.
  EXPECT_EQ(label->text, "75");
  FinanceMinister::Main->Credit(5);
  EXPECT_EQ(label->text, "80");
}

TEST(EconomyScene, UnknownFieldsOfAPointAreLoadErrors) {
  engine::World world;
  engine::SceneError error;
  EXPECT_FALSE(engine::SceneLoader::LoadText(
      world, R"({"objects": [{"components": [{"type": "Comissionaire", "cost": 8}]}]})", "bad.json",
      error));
  // The message has to name the unknown field, so that a misspelled one can be found in the file.
  EXPECT_NE(error.ToString().find("cost"), std::string::npos) << error.ToString();
}

}  // namespace
