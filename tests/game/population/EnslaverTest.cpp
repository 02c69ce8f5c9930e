// The entrance trigger takes leaving customers back into the pool, with their basket and box
// emptied, and lets every other customer pass untouched.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "game/estates/Box.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "game/population/ActorManager.h"
#include "game/population/Customer.h"

namespace {

// A town whose one entrance is at z = 20, an exit trigger at the origin, and a customer with a
// three-slot basket and a box, standing away from the trigger.
constexpr const char* kTown = R"({
 "templates": {
  "Item": {"name": "Item", "components": [{"type": "Item", "gfx": "#gfx"}],
           "children": [{"id": "gfx", "name": "Gfx"}]},
  "Model": {"name": "Model"}},
 "objects": [
  {"id": "items", "components": [{"type": "ItemManager", "ItemTemplate": "$Item", "itemData": [
    {"itemType": "Cash", "template": "$Model", "topBound": 0.1},
    {"itemType": "Apple_Fruit", "template": "$Model", "topBound": 0.3},
    {"itemType": "Apple_Juice", "template": "$Model", "topBound": 0.5},
    {"itemType": "Apple_Jam", "template": "$Model", "topBound": 0.3}]}]},
  {"id": "lands", "components": [{"type": "Lands", "landEntrances": ["#door"],
    "towns": [{"land": "#town", "key": "town1", "conquered": true}]}]},
  {"id": "door", "position": [0, 0, 20]},
  {"id": "town", "components": [{"type": "Town", "lands": "#lands", "actorManager": "#manager"}],
   "children": [
    {"id": "manager", "components": [{"type": "ActorManager", "town": "#town"}]},
    {"id": "customer", "tag": "Customer", "position": [10, 0, 0],
     "components": [{"type": "Customer", "actorManager": "#manager"},
                    {"type": "SphereCollider", "radius": 0.3}],
     "children": [
      {"name": "Inventory", "children": [
        {"name": "S0"}, {"name": "S1", "position": [0, 0.3, 0]},
        {"name": "S2", "position": [0, 0.6, 0]}]},
      {"id": "box", "name": "Box", "components": [{"type": "Box"}],
       "children": [{"name": "Inventory"}]}]}]},
  {"id": "exit", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
                                {"type": "Enslaver"}]}
 ]})";

// Every test here begins with five items out of the pool, three apples in the basket and two
// juices in the box, while the customer stands at x = 10, outside the trigger. The pool counts
// checked later are measured against these five.
class EnslaverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneError error;
    ASSERT_TRUE(engine::SceneLoader::LoadText(world_, kTown, "town.json", error))
        << error.ToString();
    world_.Step();
    customer_ = world_.Find("#customer")->GetComponent<Customer>();
    box_ = world_.Find("#box")->GetComponent<Box>();
    manager_ = world_.Find("#manager")->GetComponent<ActorManager>();
    // Three apples fill S0 to S2, so the basket starts with no free slot and any emptying shows up
    // as a change in FreeSpaces.
    for (int i = 0; i < 3; ++i)
      Place(*customer_, i, ItemType::Apple_Fruit);
    // The scene gives the box an Inventory without children, so this has to come before the two
    // Place calls, which look up Child(0) and Child(1).
    box_->SetCapacity(2);
    for (int i = 0; i < 2; ++i)
      Place(*box_, i, ItemType::Apple_Juice);
  }
  // An item sitting in slot `index` of `stack`, as if it had landed there.
  void Place(Inventory& stack, int index, ItemType type) {
    // The item is parented to its slot and moved to the slot's origin first, and deposited last,
    // so the stack takes in an item that already lies where it belongs.
    Item* item = ItemManager::instance->Provide();
    item->Process(type);
    item->transform().SetParent(stack.InventorySlots()->Child(index), false);
    item->transform().SetLocalPosition({0, 0, 0});
    stack.DepositItem(item);
  }
  void WalkIntoTheTrigger() {
    // The trigger box is 2 wide and centred on the origin, so it spans -1 to 1 on each axis. The
    // jump from x = 10 puts the customer in its middle, and the step that follows lets the overlap
    // be noticed.
    customer_->transform().SetPosition({0, 0, 0});
    world_.Step();
  }

  engine::World world_;
  Customer* customer_ = nullptr;
  // A Ref and not a plain pointer, because one test looks at it after the box is destroyed: the
  // Ref then tests false, where a plain pointer would dangle.
  engine::Ref<Box> box_;
  ActorManager* manager_ = nullptr;
};

TEST_F(EnslaverFixture, LeavingCustomerIsPooledAtAnEntranceWithBasketAndBoxEmptied) {
  // The state has to be set before the walk, since the trigger reacts during the step inside
  // WalkIntoTheTrigger.
  customer_->customerState = CustomerState::Leaving;
  WalkIntoTheTrigger();
  const engine::SceneObject& object = customer_->gameObject();
  EXPECT_FALSE(object.activeSelf());
  EXPECT_TRUE(object.isStatic());
  // The town has a single entrance, the door at z = 20, so the place where the customer is put can
  // be checked exactly.
  EXPECT_EQ(object.transform().localPosition(), glm::vec3(0, 0, 20));
  ASSERT_EQ(manager_->enslavedCustomers.size(), 1u);
  EXPECT_EQ(manager_->enslavedCustomers.front().get(), customer_);

  // The basket shrinks from three slots to one, and that one is free.
  EXPECT_EQ(customer_->Capacity(), 1);
  EXPECT_EQ(customer_->FreeSpaces(), 1);
  EXPECT_FALSE(box_) << "the box is destroyed";
  // The pool holds 0 while customer and box keep their goods, as the passing case below checks, so
  // 5 means that all of them came back: 3 from the basket and 2 from the box.
  EXPECT_EQ(ItemManager::instance->PoolCapacity(), 5) << "three apples and two juices";
}

// Reuses the same loaded town, with the customer's state as the parameter.
class EnslaverPasses : public EnslaverFixture,
                       public ::testing::WithParamInterface<CustomerState> {};

TEST_P(EnslaverPasses, CustomersThatAreNotLeaving) {
  customer_->customerState = GetParam();
  WalkIntoTheTrigger();
  // A second step inside the trigger, so that a reaction one frame late would be caught too.
  world_.Step();
  EXPECT_TRUE(customer_->gameObject().activeSelf());
  EXPECT_TRUE(manager_->enslavedCustomers.empty());
  EXPECT_EQ(customer_->Capacity(), 3);
  EXPECT_EQ(customer_->FreeSpaces(), 0);
  ASSERT_TRUE(box_);
  EXPECT_EQ(box_->FreeSpaces(), 2);
  // None of the five items placed by SetUp has been handed back.
  EXPECT_EQ(ItemManager::instance->PoolCapacity(), 0);
}

INSTANTIATE_TEST_SUITE_P(States, EnslaverPasses,
                         ::testing::Values(CustomerState::Shopping, CustomerState::CheckingOut),
                         [](const auto& info) {
                           // The enum value serves as an index into the table of names, so each
                           // case is listed under the name of its state and not under a number.
                           const int state = static_cast<int>(info.param);
                           return std::string(engine::EnumNames<CustomerState>::names[state]);
                         });

}  // namespace
