// A town's goods loop through its facilities: trees grow apples, workers carry them from trees
// to stalls, customers take them from the stalls. Time per frame, and heap allocations per item
// moved (counted by a replaced global operator new) once the loop runs steadily.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/TweenAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/estates/Manufacturer.h"
#include "game/estates/RealEstateManager.h"
#include "game/estates/Warehouse.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "tests/support/CountingAllocator.h"

using orchard::testing::Allocations;

namespace {

// Walks nowhere: links with its next facility the frame after it concluded with the last one.
// Workers alternate between a tree and a stall; customers empty their basket and move on.
struct Visitor : Actor {
  std::vector<RealEstate*> route;
  std::size_t next = 0;
  engine::Ref<RealEstate> linked;
  bool due = true;
  long* moved = nullptr;
  int held = 0;

  void Update() override {
    if (!due) return;
    due = false;
    if (CompareTag(CUSTOMER)) ClearInventory();
    held = Capacity() - FreeSpaces();
    linked = route[next++ % route.size()];
    linked->InitiateLink(*this);
  }
  void Leave() {
    if (!linked) return;
    RealEstate* estate = linked.get();
    linked.reset();
    estate->ConcludeLink(*this);
    const int now = Capacity() - FreeSpaces();
    *moved += now > held ? now - held : held - now;
    due = true;
  }
  void TaskComplete() override { Leave(); }
  void DemandProduct() override {
    if (CompareTag(WORKER)) Leave();
  }
  void DropTask() override { Leave(); }
};

class GoodsLoop {
 public:
  GoodsLoop(int trees, int stalls, int workers, int customers) {
    engine::Log::SetEcho(false);
    engine::SceneObject& templates = world.CreateObject("Templates");
    templates.SetActive(false);
    engine::SceneObject& itemTemplate = world.CreateObject("Item", &templates.transform());
    engine::SceneObject& gfx = world.CreateObject("gfx", &itemTemplate.transform());
    itemTemplate.AddComponent<Item>().gfx = &gfx.transform();
    auto& items = world.CreateObject("ItemManager").AddComponent<ItemManager>();
    items.ItemTemplate = &itemTemplate;
    for (ItemType kind : {ItemType::Cash, ItemType::Apple_Fruit}) {
      ItemData data;
      data.itemType = kind;
      data.template_ = &world.CreateObject("Model", &templates.transform());
      data.topBound = 0.5f;
      items.itemData.push_back(data);
    }
    registry = &world.CreateObject("Registry").AddComponent<RealEstateManager>();

    std::vector<RealEstate*> treeList, stallList;
    for (int i = 0; i < trees; ++i) {
      auto& tree = Estate<Manufacturer>("Tree", 8);
      tree.initialAmount = 8;
      tree.productionPerSecond = 4;
      treeList.push_back(&tree);
    }
    for (int i = 0; i < stalls; ++i) {
      auto& stall = Estate<Warehouse>("Stall", 8);
      stall.initialAmount = 4;
      auto& jiggle = stall.gameObject().AddComponent<engine::TweenAnimation>();
      jiggle.id = "jiggle";
      jiggle.autoPlay = false;
      jiggle.duration = 0.2f;
      stallList.push_back(&stall);
    }
    for (int i = 0; i < workers; ++i) {
      Visitor& w = MakeVisitor("Worker", 5);
      for (std::size_t k = 0; k < stallList.size(); ++k) {
        w.route.push_back(treeList[(k + i) % treeList.size()]);
        w.route.push_back(stallList[(k + i) % stallList.size()]);
      }
    }
    for (int i = 0; i < customers; ++i) {
      Visitor& c = MakeVisitor("Customer", 2);
      c.next = static_cast<std::size_t>(i);
      c.route = stallList;
    }
    // The loop settles and the pools and per-facility lists reach their working size: at ten
    // times the town they still grow now and then after 20 s, hardly at all after two minutes.
    world.StepSeconds(120);
  }

  engine::World world;
  RealEstateManager* registry = nullptr;
  long moved = 0;

 private:
  template <class T>
  T& Estate(const std::string& name, int slots) {
    T& estate = Stack(name, slots, "RealEstate").AddComponent<T>();
    estate.realEstateManager = registry;
    return estate;
  }
  Visitor& MakeVisitor(const std::string& tag, int slots) {
    Visitor& v = Stack(tag, slots, tag).AddComponent<Visitor>();
    v.fetchPerSecond = 8;
    v.releasePerSecond = 8;
    v.fetchDuration = v.releaseDuration = 0.2f;
    v.moved = &moved;
    return v;
  }
  engine::SceneObject& Stack(const std::string& name, int slots, const std::string& tag) {
    engine::SceneObject& object = world.CreateObject(name);
    object.SetTag(tag);
    engine::SceneObject& container = world.CreateObject("Inventory", &object.transform());
    for (int i = 0; i < slots; ++i) {
      world.CreateObject("Slot", &container.transform())
          .transform()
          .SetLocalPosition(glm::vec3(0, static_cast<float>(i), 0));
    }
    return object;
  }
};

void BM_TownGoodsLoop(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  GoodsLoop town(8 * scale, 5 * scale, 4 * scale, 20 * scale);
  const long movedBefore = town.moved;
  const long allocationsBefore = Allocations();
  long frames = 0;
  for (auto _ : state) {
    town.world.Step();
    ++frames;
  }
  const long moved = town.moved - movedBefore;
  const long allocations = Allocations() - allocationsBefore;
  state.counters["items/frame"] = static_cast<double>(moved) / static_cast<double>(frames);
  state.counters["allocs/item"] =
      moved ? static_cast<double>(allocations) / static_cast<double>(moved) : 0;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_TownGoodsLoop)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// One shopping list for a town with stalls of three kinds.
void BM_RandomCustomerGoals(benchmark::State& state) {
  GoodsLoop town(1, 0, 0, 0);
  for (int i = 0; i < 6; ++i) {
    auto& stall = town.world.CreateObject("S").AddComponent<Warehouse>();
    town.registry->Notify(stall, EstateInfo(i < 3   ? ItemType::Apple_Fruit
                                            : i < 5 ? ItemType::Apple_Juice
                                                    : ItemType::Apple_Jam,
                                            false, false));
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(town.registry->RandomCustomerGoals(60));
}
BENCHMARK(BM_RandomCustomerGoals);

// The same list drawn into a customer's own one, as customers do: its storage is reused.
void BM_RandomCustomerGoalsInto(benchmark::State& state) {
  GoodsLoop town(1, 0, 0, 0);
  for (int i = 0; i < 6; ++i) {
    auto& stall = town.world.CreateObject("S").AddComponent<Warehouse>();
    town.registry->Notify(stall, EstateInfo(i < 3   ? ItemType::Apple_Fruit
                                            : i < 5 ? ItemType::Apple_Juice
                                                    : ItemType::Apple_Jam,
                                            false, false));
  }
  std::vector<RealEstateManager::CustomerGoal> list, spare;
  const int budgets[] = {60, 8, 33};
  for (int budget : budgets)
    town.registry->RandomCustomerGoals(budget, list, spare);  // the lists reach their size
  const long allocationsBefore = Allocations();
  long calls = 0;
  for (auto _ : state) {
    town.registry->RandomCustomerGoals(budgets[calls++ % 3], list, spare);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["allocs/list"] =
      static_cast<double>(Allocations() - allocationsBefore) / static_cast<double>(calls);
}
BENCHMARK(BM_RandomCustomerGoalsInto);

}  // namespace

BENCHMARK_MAIN();
