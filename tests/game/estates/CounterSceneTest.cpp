// The counter is configured from scene files and serves a customer with what the file gives it.
#include "EstatesWorld.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Prefs.h"
#include "game/estates/Box.h"
#include "game/estates/Counter.h"

namespace {

// A counter described in JSON text is loaded into the estates world and then made to serve one
// customer, so its settings are judged by their effect as well as by their values. The file
// supplies the pile slots, the box template and the cashier objects, while the test supplies the
// registry, the stored cashier flag and the customer. The order matters: the registry is set
// before the first frame, and the flag is stored before the cashier is woken.
constexpr const char* kScene = R"({
  "templates": {
    "Carton": {"name": "Carton", "components": [
      {"type": "Box", "offsets": [0.3, 0.2, 0.3], "moveDuration": 0.4}],
      "children": [{"name": "Inventory"}]}
  },
  "objects": [
    {"id": "counter", "name": "Counter", "tag": "RealEstate", "components": [
      {"type": "Counter", "initialAmount": 2, "customerCheckDelay": 0.5,
       "anim": "#counter:Animator", "jiggleTween": "#counter:TweenAnimation",
       "boxParent": "#boxParent", "boxTemplate": "$Carton", "cashierObj": "#cashier",
       "notCashierObj": "#noCashier", "cash": "Cash"},
      {"type": "Animator"},
      {"type": "TweenAnimation", "id": "jiggle", "autoPlay": false}],
      "children": [{"name": "Inventory", "children": [{"name": "S0"}, {"name": "S1"},
                                                      {"name": "S2"}, {"name": "S3"}]},
                   {"id": "boxParent", "name": "BoxParent", "position": [0, 1, 0]},
                   {"id": "cashier", "name": "Cashier", "active": false},
                   {"id": "noCashier", "name": "NoCashier"}]}
  ]
})";

class CounterScene : public EstatesWorld {};

TEST_F(CounterScene, ACounterFromAFileKeepsItsSettingsAndServes) {
  engine::SceneError error;
  ASSERT_TRUE(engine::SceneLoader::LoadText(world, kScene, "counter.json", error))
      << error.ToString();
  auto* counter = world.Find("#counter")->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  // The file does not name a registry, so the counter gets the world's own before its first frame.
  counter->realEstateManager = registry;
  world.Step();
  EXPECT_FLOAT_EQ(counter->customerCheckDelay, 0.5f);
  // Kinds writes one character per slot: "$" for cash and "." for an empty slot.
  EXPECT_EQ(Kinds(*counter), "$$..") << "the pile starts with initialAmount cash";
  ASSERT_TRUE(counter->boxTemplate);

  // AwakenTheCashier reads this flag, so it has to be stored first. The hired cashier is what lets
  // the checkout run without a player.
  world.Get<engine::Prefs>()->SetInt("town1Cashier", 1);
  counter->AwakenTheCashier();
  EXPECT_TRUE(world.Find("#cashier")->activeSelf());
  EXPECT_FALSE(world.Find("#noCashier")->activeSelf());

  TestActor& customer = MakeActor("Customer", 1);
  Fill(customer, 1, ItemType::Apple_Fruit);
  customer.Link(*counter);
  // Stops at the first trace entry or after 600 frames, so a stuck checkout fails at the next
  // check instead of hanging.
  for (int i = 0; i < 600 && customer.trace.empty(); ++i)
    world.Step();
  ASSERT_EQ(customer.trace, "C");
  Box* box = customer.GetComponentInChildren<Box>();
  ASSERT_NE(box, nullptr) << "a copy of the template went to the customer";
  // The template itself must stay with the counter, ready for further copies.
  EXPECT_NE(box, counter->boxTemplate.get());
  EXPECT_EQ(Kinds(*box), "A...");
  EXPECT_EQ(Kinds(*counter), "$$$$") << "two on the pile, plus the surplus of six";
  // One fruit is worth 8 cash items: two fill the free slots and six are owed.
  EXPECT_EQ(counter->extraCash, 6);
}

}  // namespace
