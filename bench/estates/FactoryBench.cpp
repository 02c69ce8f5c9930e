// Factories in steady play: every frame a stand-in for the workers tops each hopper up and
// empties each shelf, so the factories never wait for goods or room. Time per frame, factory
// cycles per frame, and heap allocations per factory cycle (counted by a replaced global
// operator new) once the pools are warm. With `jiggle` 1 each shelf has a "jiggle" tween, as in
// the game scene, so every landing also restarts a tween.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/estates/Factory.h"
#include "game/estates/RealEstateManager.h"
#include "game/estates/Stockroom.h"
#include "game/estates/Supplier.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "tests/support/CountingAllocator.h"

using orchard::testing::Allocations;

namespace {

// A factory cycle turns this many apples into one juice, so the stocker must bring in two items
// for each one it takes away.
constexpr int kApplesPerJuice = 2;

// Fills its hopper with landed apples and takes every ready juice off its shelf.
struct Stocker : engine::Component {
  // AddFactory fills in these fields after adding the component, and Update uses them unchecked,
  // so all three must be set before the world next steps.
  engine::Ref<Supplier> hopper;
  engine::Ref<Stockroom> shelf;
  long* products = nullptr;

  void Update() override {
    ItemManager& items = *ItemManager::instance;
    // The loop ends only when CanTake turns false, so it relies on each deposit using up room. The
    // apple is typed, parented to the slot and put at local zero before DepositItem, so it is
    // already at rest on the slot when the hopper takes it over.
    while (hopper->CanTake()) {
      Item* apple = items.Provide();
      apple->Process(ItemType::Apple_Fruit);
      apple->transform().SetParent(hopper->FinalSlot(), false);
      apple->transform().SetLocalPosition(glm::vec3(0.0f));
      hopper->DepositItem(apple);
    }
    // A null from RetrieveItem ends the loop. Each juice goes back to the ItemManager that Provide
    // draws from, and the shared count rises by one, which the benchmark later reads as one
    // finished cycle.
    while (Item* juice = shelf->RetrieveItem(false)) {
      items.Forsake(juice);
      ++*products;
    }
  }
};

// Builds one world with a line of independent factories, each with its own hopper, shelf and
// stocker. The order in the constructor matters: the item manager gets its template and item data,
// and the registry exists, before any factory is added, because Estate hands the registry pointer
// on. The warm-up is part of construction, so a finished row is ready to be timed.
class FactoryRow {
 public:
  FactoryRow(int factories, bool jiggle) {
    engine::Log::SetEcho(false);
    // Templates hang under an inactive parent, which keeps the item and the models from being
    // active in the scene themselves.
    engine::SceneObject& templates = world.CreateObject("Templates");
    templates.SetActive(false);
    engine::SceneObject& itemTemplate = world.CreateObject("Item", &templates.transform());
    engine::SceneObject& gfx = world.CreateObject("gfx", &itemTemplate.transform());
    itemTemplate.AddComponent<Item>().gfx = &gfx.transform();
    auto& items = world.CreateObject("ItemManager").AddComponent<ItemManager>();
    items.ItemTemplate = &itemTemplate;
    for (ItemType kind : {ItemType::Cash, ItemType::Apple_Fruit, ItemType::Apple_Juice}) {
      ItemData data;
      data.itemType = kind;
      data.template_ = &world.CreateObject("Model", &templates.transform());
      data.topBound = 0.5f;
      items.itemData.push_back(data);
    }
    registry = &world.CreateObject("Registry").AddComponent<RealEstateManager>();
    for (int i = 0; i < factories; ++i) {
      // Factories stand 4 apart with the hopper at x - 1 and the shelf at x + 1. The second one is
      // at 4, its hopper at 3 and its shelf at 5, so it stays clear of the first one's shelf at 1.
      AddFactory(static_cast<float>(i) * 4.0f, jiggle);
    }
    world.StepSeconds(20);  // the cycles settle and the pools fill
  }

  engine::World world;
  RealEstateManager* registry = nullptr;
  // Every stocker holds the address of this counter, so a row must stay where it was built and not
  // be copied or moved.
  long products = 0;

 private:
  void AddFactory(float x, bool jiggle) {
    auto& hopper = Estate<Supplier>("Hopper", 8, x - 1);
    auto& shelf = Estate<Stockroom>("Shelf", 8, x + 1);
    if (jiggle) {
      auto& tween = shelf.gameObject().AddComponent<engine::TweenAnimation>();
      tween.id = "jiggle";
      // Without autoPlay the tween waits until something starts it.
      tween.autoPlay = false;
      tween.duration = 0.2f;
    }

    engine::SceneObject& object = world.CreateObject("Factory");
    object.transform().SetPosition(glm::vec3(x, 0, 0));
    engine::SceneObject& intake = world.CreateObject("Intake", &object.transform());
    engine::SceneObject& outlet = world.CreateObject("Outlet", &object.transform());
    auto& anim = object.AddComponent<engine::Animator>();
    auto& factory = object.AddComponent<Factory>();
    factory.rawMaterials.push_back(
        FactoryMaterial{ItemType::Apple_Fruit, kApplesPerJuice, &hopper});
    factory.manufacturedStock = FactoryMaterial{ItemType::Apple_Juice, 1, &shelf};
    factory.productionDuration = 0.5f;
    factory.productionDelay = 0.2f;
    factory.incomingPosition = &intake.transform();
    factory.outgoinPosition = &outlet.transform();
    factory.fetchDuration = 0.1f;
    factory.releaseDuration = 0.2f;
    factory.anim = &anim;

    auto& stocker = object.AddComponent<Stocker>();
    stocker.hopper = &hopper;
    stocker.shelf = &shelf;
    stocker.products = &products;
  }

  template <class T>
  T& Estate(const std::string& name, int slots, float x) {
    engine::SceneObject& object = world.CreateObject(name);
    object.SetTag("RealEstate");
    object.transform().SetPosition(glm::vec3(x, 0, 0));
    engine::SceneObject& container = world.CreateObject("Inventory", &object.transform());
    // The slots are made before T is added, so the component joins a finished hierarchy. They
    // stack upwards in steps of 0.5: the eighth is at 3.5.
    for (int i = 0; i < slots; ++i) {
      world.CreateObject("Slot", &container.transform())
          .transform()
          .SetLocalPosition(glm::vec3(0, static_cast<float>(i) * 0.5f, 0));
    }
    T& estate = object.AddComponent<T>();
    estate.realEstateManager = registry;
    return estate;
  }
};

void BM_FactoryCycles(benchmark::State& state) {
  FactoryRow row(static_cast<int>(state.range(0)), state.range(1) != 0);
  // Both baselines are read after the row is built, so the products and allocations of setup and
  // warm-up drop out of the figures.
  const long productsBefore = row.products;
  const long allocationsBefore = Allocations();
  long frames = 0;
  for (auto _ : state) {
    row.world.Step();
    ++frames;
  }
  const long cycles = row.products - productsBefore;  // one juice per cycle
  const long allocations = Allocations() - allocationsBefore;
  state.counters["cycles/frame"] = static_cast<double>(cycles) / static_cast<double>(frames);
  // A short trial run may end before any juice is made; it then reports 0 instead of dividing by
  // zero. With 50 juices and 100 allocations the figure is 2.
  state.counters["allocs/cycle"] =
      cycles ? static_cast<double>(allocations) / static_cast<double>(cycles) : 0;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
// Each pair is a factory count and the jiggle switch. The 10 and 100 rows run both ways, so their
// difference is the cost of the tweens.
BENCHMARK(BM_FactoryCycles)
    ->ArgNames({"factories", "jiggle"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
