/*
 * Builds a small playable scene from JSON text in a fresh world for each test and gives tests
 * direct pointers to its manager, registry and facilities. SetUp loads the scene but runs no
 * frame, so a test can still set stock or switch facilities off; Begin then runs the frame in
 * which they register. MakeWorker copies, trains and loads a worker that stays idle until the test
 * calls Init on it. From there StepUntil drives frames, while Held, CountOf, Requested and Staff
 * read the outcome from the scene's own objects and keep no tally of their own.
 */
#pragma once
// A walkable town for worker tests: the entrance at z = -8, two apple trees on the left, an apple
// stall and a juice stall (whose goods no facility of the town makes) on the right, the podium
// with its figure just inside the entrance, the counter at the far end, and an actor manager that
// hires from a worker template and a super worker template. Level row i has 2 + 2i slots and
// walks at 4 + i units/s. Trees start empty and do not grow; no customers are let in. Tests change
// the town before the first frame, then call Begin.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/Prefs.h"
#include "game/ads/mediation/manager/AdsManager.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/estates/Manufacturer.h"
#include "game/estates/RealEstateManager.h"
#include "game/estates/Warehouse.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "game/population/ActorManager.h"
#include "game/population/Worker.h"
#include "tests/game/ads/mediation/FakeAdapters.h"
#include "tests/support/TempFolder.h"

namespace workertown {

// In the text "$Name" refers to a template, "#id" to an object and "#id:Type" to a component on
// it. Trees and stalls have four slots each, so four goods fill one. A startupTime of 100000
// seconds keeps trees from growing within a test; a test that needs growth sets it to 0. The
// worker templates have an Inventory without slots, so a worker can carry goods only after it is
// trained. The juice stall reuses the Stall template and overrides just its storageType.
constexpr const char* kTown = R"({
 "templates": {
  "Item": {"name": "Item", "components": [{"type": "Item", "gfx": "#gfx"}],
           "children": [{"id": "gfx", "name": "Gfx"}]},
  "Model": {"name": "Model"},
  "Tree": {"name": "Tree", "tag": "RealEstate", "components": [
     {"type": "Manufacturer", "realEstateManager": "#registry", "area": "#area:BoxCollider",
      "manufactureType": "Apple_Fruit", "productionPerSecond": 2, "startupTime": 100000},
     {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]}],
   "children": [
     {"name": "Inventory", "children": [{"name": "S0"}, {"name": "S1", "position": [0, 0.3, 0]},
       {"name": "S2", "position": [0, 0.6, 0]}, {"name": "S3", "position": [0, 0.9, 0]}]},
     {"id": "area", "name": "Area", "components": [
       {"type": "BoxCollider", "isTrigger": true, "enabled": false, "size": [1, 0.2, 1]}]}]},
  "Stall": {"name": "Stall", "tag": "RealEstate", "components": [
     {"type": "Warehouse", "realEstateManager": "#registry", "area": "#area:BoxCollider",
      "storageType": "Apple_Fruit"},
     {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]}],
   "children": [
     {"name": "Inventory", "children": [{"name": "S0"}, {"name": "S1", "position": [0, 0.3, 0]},
       {"name": "S2", "position": [0, 0.6, 0]}, {"name": "S3", "position": [0, 0.9, 0]}]},
     {"id": "area", "name": "Area", "components": [
       {"type": "BoxCollider", "isTrigger": true, "enabled": false, "size": [1, 0.2, 1]}]}]},
  "Worker": {"id": "self", "name": "Worker", "tag": "Worker", "components": [
     {"type": "Worker", "pathAgent": "#self:NavAgent", "delayBetweenContinuousRequests": 0.5},
     {"type": "NavAgent", "speed": 4, "acceleration": 40, "radius": 0.3},
     {"type": "SphereCollider", "radius": 0.3}],
   "children": [{"name": "Inventory", "position": [0, 1, 0.4]}]},
  "SuperWorker": {"id": "self", "name": "SuperWorker", "tag": "Worker", "components": [
     {"type": "Worker", "pathAgent": "#self:NavAgent", "delayBetweenContinuousRequests": 0.5},
     {"type": "NavAgent", "speed": 6, "acceleration": 60, "radius": 0.3},
     {"type": "SphereCollider", "radius": 0.3}],
   "children": [{"name": "Inventory", "position": [0, 1, 0.4]}]},
  "Customer": {"id": "self", "name": "Customer", "tag": "Customer", "components": [
     {"type": "Customer", "pathAgent": "#self:NavAgent", "fetchPerSecond": 20},
     {"type": "NavAgent", "speed": 8, "acceleration": 60, "radius": 0.3},
     {"type": "SphereCollider", "radius": 0.3}],
   "children": [{"name": "Inventory", "children": [{"name": "S0"}]}]}},
 "objects": [
  {"id": "items", "components": [{"type": "ItemManager", "ItemTemplate": "$Item", "itemData": [
    {"itemType": "Cash", "template": "$Model", "topBound": 0.1},
    {"itemType": "Apple_Fruit", "template": "$Model", "topBound": 0.3},
    {"itemType": "Apple_Juice", "template": "$Model", "topBound": 0.5},
    {"itemType": "Apple_Jam", "template": "$Model", "topBound": 0.4}]}]},
  {"id": "finance", "components": [{"type": "FinanceMinister", "inititalAmount": 100}]},
  {"id": "transitions", "components": [{"type": "TransitionManager"}]},
  {"name": "Ground", "scale": [40, 1, 40], "components": [{"type": "NavSurface"}]},
  {"id": "lands", "components": [{"type": "Lands", "landEntrances": ["#door", "#door2"],
    "towns": [{"land": "#town", "key": "town1", "conquered": true}]}]},
  {"id": "door", "position": [0, 0, -8]},
  {"id": "door2", "position": [2, 0, -8]},
  {"id": "town", "name": "Town", "components": [{"type": "Town", "lands": "#lands",
     "realEstateManager": "#registry", "actorManager": "#manager"}],
   "children": [
    {"id": "registry", "components": [{"type": "RealEstateManager", "town": "#town",
       "counter": "#counter:Counter"}]},
    {"id": "manager", "name": "Manager", "components": [{"type": "ActorManager", "town": "#town",
       "customerParent": "#crowd", "customerTemplate": "$Customer", "customersPerStall": 0,
       "customerDelay": 0.5, "minBudget": 8, "maxBudget": 9,
       "transitionManager": "#transitions:TransitionManager",
       "workerParent": "#staff", "workerTemplate": "$Worker",
       "hirePrice": 10, "hireIncrement": 5, "speedPrice": 20, "speedIncrement": 10,
       "capacityPrice": 30, "capacityIncrement": 15, "maxWorkers": 3, "workersBeforeAds": 2,
       "workerLevels": [
        {"capacity": 2, "movingSpeed": 4, "turningSpeed": 360, "acceleration": 40,
         "fetchDuration": 0.05, "fetchFrequency": 10, "releaseDuration": 0.05,
         "releaseFrequency": 10},
        {"capacity": 4, "movingSpeed": 5, "turningSpeed": 360, "acceleration": 40,
         "fetchDuration": 0.05, "fetchFrequency": 15, "releaseDuration": 0.05,
         "releaseFrequency": 15},
        {"capacity": 6, "movingSpeed": 6, "turningSpeed": 360, "acceleration": 40,
         "fetchDuration": 0.05, "fetchFrequency": 20, "releaseDuration": 0.05,
         "releaseFrequency": 20}],
       "superWorkerTemplate": "$SuperWorker", "podiumTrigger": "#podium:BoxCollider",
       "dummyWorker": "#dummy", "podiumEffect": "#podiumFx:ParticleEffect",
       "buttonPaid": "#paid", "buttonFree": "#free", "superWorkerDuration": 3,
       "superWorkerLevel": {"capacity": 3, "movingSpeed": 7, "turningSpeed": 720,
         "acceleration": 60, "fetchDuration": 0.05, "fetchFrequency": 30,
         "releaseDuration": 0.05, "releaseFrequency": 30}}]},
    {"id": "crowd", "name": "Crowd"},
    {"id": "staff", "name": "Staff"},
    {"id": "podium", "position": [-2, 0, -4], "components": [
       {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 2, 2]}],
     "children": [
       {"id": "dummy", "name": "Dummy"},
       {"id": "podiumFx", "components": [{"type": "ParticleEffect", "playOnAwake": false,
          "looping": false, "duration": 0.1, "lifetime": 0.2}]},
       {"id": "paid", "name": "ButtonPaid", "active": false},
       {"id": "free", "name": "ButtonFree", "active": false}]},
    {"id": "tree0", "use": "$Tree", "position": [-5, 0, 2]},
    {"id": "tree1", "use": "$Tree", "position": [-5, 0, 7]},
    {"id": "appleStall", "use": "$Stall", "position": [5, 0, 2]},
    {"id": "juiceStall", "use": "$Stall", "position": [5, 0, 7],
     "components": [{"type": "Warehouse", "storageType": "Apple_Juice"}]},
    {"id": "counter", "tag": "RealEstate", "position": [0, 0, 12], "components": [
       {"type": "Counter", "realEstateManager": "#registry", "area": "#counterArea:BoxCollider"},
       {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 3]}],
     "children": [
       {"name": "Inventory", "children": [{"name": "S0"}, {"name": "S1"}]},
       {"id": "counterArea", "components": [
         {"type": "BoxCollider", "isTrigger": true, "enabled": false, "size": [1, 0.2, 1]}]}]}
   ]}
 ]})";

// The test framework makes a new fixture for each test, so no world, store or recorded event
// carries over. Parameterized suites derive from it and change the town through the protected
// members before Begin.
class WorkerTown : public ::testing::Test {
 protected:
  // Loads the town without stepping it, so tests can change it before anything starts.
  void SetUp() override {
    engine::Log::SetEcho(false);
    // The store must exist and hold its values before LoadText runs. A subclass overrides the hook
    // to start the town from saved progress.
    StoreBeforeLoad(world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true}));
    engine::SceneError error;
    // A failed assertion here ends SetUp and the test body is skipped, so tests don't run on a
    // half-loaded town.
    ASSERT_TRUE(engine::SceneLoader::LoadText(world, kTown, "worker-town.json", error))
        << error.ToString();
    // These ids must match the ones in kTown, because each lookup result is dereferenced straight
    // away.
    manager = world.Find("#manager")->GetComponent<ActorManager>();
    registry = world.Find("#registry")->GetComponent<RealEstateManager>();
    tree0 = world.Find("#tree0")->GetComponent<Manufacturer>();
    tree1 = world.Find("#tree1")->GetComponent<Manufacturer>();
    appleStall = world.Find("#appleStall")->GetComponent<Warehouse>();
    juiceStall = world.Find("#juiceStall")->GetComponent<Warehouse>();
    // Event names are appended in the order they are reported, so tests can check both which
    // events came and their sequence.
    manager->analyticsSink = [this](const std::string& name) { events.push_back(name); };
  }

  // What the store holds before the scene is made (its objects' Awake reads it).
  virtual void StoreBeforeLoad(engine::Prefs& prefs) { (void)prefs; }

  // An ads manager whose one rewarded network answers every view at once: shown to the end
  // with its reward (granted), or failed. Returns the fake networks.
  adfakes::Networks UseRewardedAds(bool granted) {
    adfakes::Networks networks = adfakes::Networks::Install(world);
    // Only this fake is given a rewarded ad and an answer; the other network in RVD_Type below is
    // left as Install set it up.
    networks.admob->rewarded = true;
    // The answer runs later, when a view is requested, so granted is captured by value and not by
    // reference to this call's parameter.
    networks.admob->answer = [granted](const adfakes::Request& r) {
      granted ? r.Complete() : r.Fail();
    };
    engine::SceneObject& ads = world.CreateObject("Ads");
    // The object is off while the component is added, so RVD_Type is already filled in when it
    // becomes active.
    ads.SetActive(false);
    // Within this function the name manager means the ads manager and hides the fixture's
    // ActorManager pointer.
    auto& manager = ads.AddComponent<Drevanto::AdsManager>();
    manager.RVD_Type = {Drevanto::AD_TYPE::ADMOB, Drevanto::AD_TYPE::APPLOVIN};
    ads.SetActive(true);
    return networks;
  }

  // The first frame: facilities stock up and register, stalls ask for refills.
  void Begin() { world.Step(); }

  // Valid only once SetUp has placed the store in the world, as the result is dereferenced without
  // a check.
  engine::Prefs& Store() { return *world.Get<engine::Prefs>(); }
  // The -1 tells a missing FinanceMinister apart from one whose cash is 0.
  int Cash() const { return FinanceMinister::Main ? FinanceMinister::Main->Cash() : -1; }

  // A worker copied from the template at `at`, trained with `level`, carrying `load` goods of
  // `kind`, not yet started (Init starts its first decision).
  Worker& MakeWorker(glm::vec3 at, const WorkerLevel& level, int load = 0,
                     ItemType kind = ItemType::Apple_Fruit) {
    // The copy gets no rotation and goes under the staff object, the same parent Staff reads, so
    // workers made by hand are listed there too.
    engine::SceneObject* copy = world.Instantiate(
        *manager->workerTemplate, at, glm::quat(1, 0, 0, 0), manager->workerParent.get());
    Worker& worker = *copy->GetComponent<Worker>();
    // Training has to come before stocking: it gives the worker its slots, and Stock stops
    // silently when there is no room. With Level(4) and a load of 2, Held then returns 2.
    worker.Train(level);
    Stock(worker, load, kind);
    // Set even for an empty load, since the worker's first decision depends on the kind it
    // believes it carries. A juice load facing an apple job, for example, is dropped before
    // gathering.
    worker.currentItemType = kind;
    return worker;
  }

  // The list is rebuilt from the scene on each call, in child order. Its pointers hold only until
  // the worker is removed, so a test that waits for a removal keeps an engine::Ref instead.
  std::vector<Worker*> Staff() {
    std::vector<Worker*> staff;
    engine::Transform* parent = &world.Find("#staff")->transform();
    for (int i = 0; i < parent->ChildCount(); ++i) {
      engine::SceneObject& o = parent->Child(i)->gameObject();
      // A worker already marked destroyed can still hang under the parent, so it is filtered out
      // and does not count as staff.
      if (Worker* w = o.GetComponent<Worker>(); w && !o.destroyed()) staff.push_back(w);
    }
    return staff;
  }

  // Puts `count` landed items of `type` on top of the stack.
  static void Stock(Inventory& stack, int count, ItemType type) {
    // A full stack ends the loop early without an error: asking for 6 goods in a four-slot stall
    // places 4. Tests that depend on the exact count must leave enough room.
    for (int i = 0; i < count; ++i) {
      engine::Transform* slot = nullptr;
      if (!stack.CanTake(slot)) return;
      Item* item = ItemManager::instance->Provide();
      item->Process(type);
      // The item is put straight into its slot at local zero, so it counts as landed at once.
      // Fetch would send it flying there, and goods in flight are not ready to be given away.
      item->transform().SetParent(slot, false);
      item->transform().SetLocalPosition({0, 0, 0});
      stack.DepositItem(item);
    }
  }

  // Counts taken slots whatever their goods: a capacity of 4 with 3 free spaces gives 1. Use
  // CountOf when the kind matters.
  static int Held(Inventory& stack) { return stack.Capacity() - stack.FreeSpaces(); }

  // How many goods of `type` the stack holds.
  static int CountOf(Inventory& stack, ItemType type) {
    // Looks at what actually hangs under the slots, so a good counts only once it is parented to
    // one. Children without an Item are skipped, and a stack with no slot parent gives 0.
    int n = 0;
    engine::Transform* slots = stack.InventorySlots();
    for (int i = 0; slots && i < slots->ChildCount(); ++i) {
      for (int c = 0; c < slots->Child(i)->ChildCount(); ++c) {
        auto* item = slots->Child(i)->Child(c)->gameObject().GetComponent<Item>();
        if (item && item->type() == type) ++n;
      }
    }
    return n;
  }

  // True only while the job waits on the list. A worker that takes the job removes it, so false
  // can mean either that the stall needs nothing or that somebody is already serving it.
  bool Requested(const RealEstate* estate) const {
    for (const Refillable& r : registry->refills) {
      if (r.Estate() == estate) return true;
    }
    return false;
  }

  // Steps frames until `done` holds, for at most `seconds` of game time.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
    // The condition is tested before each step, so one that already holds costs no frame. At 60
    // frames a second, a limit of 0.7 allows about 42 steps.
    for (double t = 0; t < seconds; t += engine::Time::kDefaultStep) {
      if (done()) return true;
      world.Step();
    }
    // Checked once more because the last step may be the one that fulfils the condition.
    return done();
  }

  // Members are destroyed in reverse order, so the folder outlives the world declared after it.
  engine::testing::TempFolder folder;
  engine::World world{7};
  // The scene owns what these pointers refer to. They are null until SetUp fills them, and
  // switching an object off leaves them valid.
  ActorManager* manager = nullptr;
  RealEstateManager* registry = nullptr;
  // For a worker starting at (0, 0, -2) this tree is about 6.4 units away and tree1 about 10.3,
  // which is why tests treat tree0 as the first choice when both have stock.
  Manufacturer* tree0 = nullptr;
  Manufacturer* tree1 = nullptr;
  Warehouse* appleStall = nullptr;
  Warehouse* juiceStall = nullptr;
  std::vector<std::string> events;
};

// The first row of the fixture's table, for workers made by hand.
inline WorkerLevel Level(int capacity) {
  // The values are repeated by hand from row 0 of workerLevels in kTown, so a change there must be
  // made here as well. Level(2) equals that row exactly; Level(0) makes a worker with no room at
  // all, which reports full in its first transfer step.
  WorkerLevel level;
  level.capacity = capacity;
  level.movingSpeed = 4;
  level.turningSpeed = 360;
  level.acceleration = 40;
  level.fetchDuration = level.releaseDuration = 0.05f;
  level.fetchFrequency = level.releaseFrequency = 10;
  return level;
}

}  // namespace workertown
