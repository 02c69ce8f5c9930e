/*
 * Builds a small town from one JSON text in a fresh engine world for each test and drives
 * customers through it by hand. SetUp loads the scene and looks up the objects that tests use, but
 * takes no step, so stock amounts can still be changed. A test then steps once, takes a customer
 * from Spawn, passes ShopFor a list made with Entry, and advances time with StepUntil. Stock
 * refills a stall in the middle of a test, and CountOf reads what a customer or stall holds.
 */
#pragma once
// A walkable town for customer tests: an entrance with its pooling trigger at z = -8, two apple
// stalls (A left, B right), a juice and a jam stall further in, the counter at the far end, and
// an actor manager whose customers come from a one-slot template. Stalls start empty; tests
// stock them, and may switch stalls off before the first frame to change the town.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Prefs.h"
#include "game/estates/Counter.h"
#include "game/estates/RealEstateManager.h"
#include "game/estates/Warehouse.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "game/population/ActorManager.h"
#include "game/population/Customer.h"

namespace customertown {

// A "#id" refers to an object, with ":Type" picking one of its components, and "$Name" refers to a
// template. The juice and jam stalls reuse the Stall template and override just its storage type.
// Capacity comes from the children of Inventory: four slots for a stall, one for a customer.
// Stall, counter and door triggers are 3 units wide, so contact starts about 1.5 units from the
// centre plus the customer's radius of 0.3. Tests rely on these positions, slot counts and
// durations, so changing one here can shift their expected values.
constexpr const char* kTown = R"({
 "templates": {
  "Item": {"name": "Item", "components": [{"type": "Item", "gfx": "#gfx"}],
           "children": [{"id": "gfx", "name": "Gfx"}]},
  "Model": {"name": "Model"},
  "Stall": {"name": "Stall", "tag": "RealEstate", "components": [
     {"type": "Warehouse", "realEstateManager": "#registry", "area": "#area:BoxCollider",
      "storageType": "Apple_Fruit"},
     {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 3]}],
   "children": [
     {"name": "Inventory", "children": [{"name": "S0"}, {"name": "S1", "position": [0, 0.3, 0]},
       {"name": "S2", "position": [0, 0.6, 0]}, {"name": "S3", "position": [0, 0.9, 0]}]},
     {"id": "area", "name": "Area", "components": [
       {"type": "BoxCollider", "isTrigger": true, "enabled": false, "size": [1, 0.2, 1]}]}]},
  "Customer": {"id": "self", "name": "Customer", "tag": "Customer", "components": [
     {"type": "Customer", "pathAgent": "#self:NavAgent", "boxHolder": "#hold",
      "demandObj": "#bubble", "demandRend": "#bubble:Image", "fetchPerSecond": 20,
      "fetchDuration": 0.05, "flyBlendDuration": 0.2, "takeOffDuration": 0.25,
      "flightAltitude": 2, "flightDuration": 0.5},
     {"type": "NavAgent", "speed": 8, "acceleration": 60, "radius": 0.3},
     {"type": "SphereCollider", "radius": 0.3}],
   "children": [
     {"name": "Inventory", "children": [{"name": "S0"}]},
     {"id": "hold", "name": "BoxHolder", "position": [0, 1, 0.5]},
     {"id": "bubble", "name": "Bubble", "active": false, "components": [{"type": "Image"}]}]}},
 "objects": [
  {"id": "items", "components": [{"type": "ItemManager", "ItemTemplate": "$Item", "itemData": [
    {"itemType": "Cash", "template": "$Model", "topBound": 0.1, "sprite": "Cash"},
    {"itemType": "Apple_Fruit", "template": "$Model", "topBound": 0.3, "sprite": "Apple"},
    {"itemType": "Apple_Juice", "template": "$Model", "topBound": 0.5, "sprite": "Juice"},
    {"itemType": "Apple_Jam", "template": "$Model", "topBound": 0.4, "sprite": "Jam"}]}]},
  {"name": "Ground", "scale": [40, 1, 40], "components": [{"type": "NavSurface"}]},
  {"id": "lands", "components": [{"type": "Lands", "landEntrances": ["#door"],
    "towns": [{"land": "#town", "key": "town1", "conquered": true}]}]},
  {"id": "door", "position": [0, 0, -8], "components": [
    {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 3]},
    {"type": "Enslaver"}]},
  {"id": "town", "components": [{"type": "Town", "lands": "#lands",
     "realEstateManager": "#registry", "actorManager": "#manager"}],
   "children": [
    {"id": "registry", "components": [{"type": "RealEstateManager", "town": "#town",
       "counter": "#counter:Counter"}]},
    {"id": "manager", "components": [{"type": "ActorManager", "town": "#town",
       "customerParent": "#crowd", "customerTemplate": "$Customer", "customersPerStall": 2,
       "customerDelay": 0.5, "minBudget": 8, "maxBudget": 9}]},
    {"id": "crowd", "name": "Crowd"},
    {"id": "appleA", "use": "$Stall", "position": [-6, 0, 4]},
    {"id": "appleB", "use": "$Stall", "position": [6, 0, 4]},
    {"id": "juice", "use": "$Stall", "position": [-6, 0, 10],
     "components": [{"type": "Warehouse", "storageType": "Apple_Juice"}]},
    {"id": "jam", "use": "$Stall", "position": [6, 0, 10],
     "components": [{"type": "Warehouse", "storageType": "Apple_Jam"}]},
    {"id": "counter", "tag": "RealEstate", "position": [0, 0, 14], "components": [
       {"type": "Counter", "realEstateManager": "#registry", "area": "#counterArea:BoxCollider"},
       {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 3]}],
     "children": [
       {"name": "Inventory", "children": [{"name": "S0"}, {"name": "S1"}]},
       {"id": "counterArea", "components": [
         {"type": "BoxCollider", "isTrigger": true, "enabled": false, "size": [1, 0.2, 1]}]}]}
   ]}
 ]})";

class CustomerTown : public ::testing::Test {
 protected:
  // Loads the town without stepping it, so tests can change it before anything starts.
  void SetUp() override {
    // Preferences are kept in memory, so a test neither reads saved settings nor leaves any behind
    // for the next one.
    world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    engine::SceneError error;
    // A fatal assertion returns from SetUp here, before the lookups below dereference objects that
    // a failed load would not have created.
    ASSERT_TRUE(engine::SceneLoader::LoadText(world, kTown, "customer-town.json", error))
        << error.ToString();
    manager = world.Find("#manager")->GetComponent<ActorManager>();
    registry = world.Find("#registry")->GetComponent<RealEstateManager>();
    counter = world.Find("#counter")->GetComponent<Counter>();
    appleA = Stall("#appleA");
    appleB = Stall("#appleB");
    juice = Stall("#juice");
    jam = Stall("#jam");
  }

  // The id includes the leading "#" and must name an object of the loaded town, since the result
  // of Find is used without a check.
  Warehouse* Stall(const std::string& id) { return world.Find(id)->GetComponent<Warehouse>(); }

  // A customer out of the manager's pool, standing at `at`, not yet shopping.
  Customer& Spawn(glm::vec3 at = {0, 0, -4}) {
    // The new customer is expected at the back of the pool. Taking it out of the list keeps the
    // manager from handing it out again, while the object itself lives on in the world.
    manager->BringCustomer();
    Customer* customer = manager->enslavedCustomers.back().get();
    manager->enslavedCustomers.pop_back();
    customer->gameObject().SetStatic(false);
    // The position is set before activation, so the customer does not first appear, and touch
    // something, at its pooled place. The default spot at z = -4 lies clear of the door trigger,
    // which ends at z = -6.5.
    customer->transform().SetPosition(at);
    customer->gameObject().SetActive(true);
    // One step lets the customer start and register the triggers it stands in, so estatesInContact
    // can be read as soon as Spawn returns.
    world.Step();
    return *customer;
  }

  // Puts `count` landed items of `type` on top of the stack.
  static void Stock(Inventory& stack, int count, ItemType type) {
    for (int i = 0; i < count; ++i) {
      engine::Transform* slot = nullptr;
      // A full stack ends the call early without an error, so asking for five items on an empty
      // stall adds four.
      if (!stack.CanTake(slot)) return;
      Item* item = ItemManager::instance->Provide();
      // The type is set before the deposit, so the stack receives an item that already knows what
      // it is.
      item->Process(type);
      // Parenting to the slot with a zero offset places the item as if its flight had ended.
      // CountOf depends on this parenting, because it looks for items below the slots.
      item->transform().SetParent(slot, false);
      item->transform().SetLocalPosition({0, 0, 0});
      stack.DepositItem(item);
    }
  }

  // How many goods of `type` the stack holds.
  static int CountOf(Inventory& stack, ItemType type) {
    int n = 0;
    engine::Transform* slots = stack.InventorySlots();
    // A stack without a slot root counts as zero. Every child of a slot is checked, and those
    // without an Item component or of another type are skipped, so goods not yet parented to a
    // slot are not counted.
    for (int i = 0; slots && i < slots->ChildCount(); ++i) {
      for (int c = 0; c < slots->Child(i)->ChildCount(); ++c) {
        auto* item = slots->Child(i)->Child(c)->gameObject().GetComponent<Item>();
        if (item && item->type() == type) ++n;
      }
    }
    return n;
  }

  // Steps frames until `done` holds, for at most `seconds` of game time.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last step. Running out of time returns false instead of failing, which is why
    // callers wrap the call in an assertion.
    for (double t = 0; t < seconds; t += engine::Time::kDefaultStep) {
      if (done()) return true;
      world.Step();
    }
    return done();
  }

  // Takes RealEstate pointers so that stalls of any kind can be listed, and keeps them in the
  // given order. The count applies to the entry as a whole, not to each stall: Entry(1, {appleB,
  // appleA}) asks for one apple from either.
  static Customer::Task Entry(int count, std::initializer_list<RealEstate*> stalls) {
    RealEstateManager::Estates estates;
    for (RealEstate* s : stalls)
      estates.emplace_back(s);
    return {count, estates};
  }

  // Declared ahead of the pointers below, which SetUp fills with objects living in this world;
  // they own nothing and are valid only while it exists.
  engine::World world{11};
  ActorManager* manager = nullptr;
  RealEstateManager* registry = nullptr;
  Counter* counter = nullptr;
  Warehouse* appleA = nullptr;
  Warehouse* appleB = nullptr;
  Warehouse* juice = nullptr;
  Warehouse* jam = nullptr;
};

}  // namespace customertown
