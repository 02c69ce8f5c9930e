// Item transfers between stacks in steady play: time per transfer and heap allocations per
// transfer (counted by a replaced global operator new), plus a counter's cash round trip.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/goods/Inventory.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"
#include "tests/support/CountingAllocator.h"

using orchard::testing::Allocations;

namespace {

struct Stack : Inventory {};

// Two stacks of `slots` slots; the goods shuttle from one to the other, one flight a frame each.
class Shuttle {
 public:
  Shuttle(int slots, int items) {
    engine::SceneObject& templates = world.CreateObject("Templates");
    templates.SetActive(false);
    engine::SceneObject& itemTemplate = world.CreateObject("Item", &templates.transform());
    engine::SceneObject& gfx = world.CreateObject("gfx", &itemTemplate.transform());
    itemTemplate.AddComponent<Item>().gfx = &gfx.transform();
    auto& registry = world.CreateObject("ItemManager").AddComponent<ItemManager>();
    registry.ItemTemplate = &itemTemplate;
    for (ItemType kind : {ItemType::Cash, ItemType::Apple_Fruit}) {
      ItemData data;
      data.itemType = kind;
      data.template_ = &world.CreateObject("Model", &templates.transform());
      data.topBound = 0.5f;
      registry.itemData.push_back(data);
    }
    manager = &registry;
    from = &MakeStack("A", slots);
    to = &MakeStack("B", slots);
    for (int i = 0; i < items; ++i) {
      Item* item = manager->Provide();
      item->Process(ItemType::Apple_Fruit);
      item->Fetch(from->FinalSlot(), 0, curve, TransitionType::Jump);
      from->DepositItem(item);
    }
    world.Step();
  }

  // One frame: each stack that has a ready good sends one to the other.
  int Frame() {
    int moved = Send(*from, *to) + Send(*to, *from);
    world.Step();
    return moved;
  }

  engine::World world;
  ItemManager* manager = nullptr;
  Stack* from = nullptr;
  Stack* to = nullptr;
  engine::Curve curve = engine::Curve::EaseInOut();

 private:
  Stack& MakeStack(const std::string& name, int slots) {
    engine::SceneObject& object = world.CreateObject(name);
    engine::SceneObject& container = world.CreateObject("Inventory", &object.transform());
    for (int i = 0; i < slots; ++i)
      world.CreateObject("Slot", &container.transform());
    return object.AddComponent<Stack>();
  }
  int Send(Stack& giver, Stack& taker) {
    if (!giver.CanGive() || !taker.CanTake()) return 0;
    Item* item = giver.RetrieveItem(true);
    item->Fetch(taker.FinalSlot(), 0.1f, curve, TransitionType::Jump,
                [&taker] { taker.LetItJiggle(); });
    taker.DepositItem(item);
    return 1;
  }
};

void BM_TransferBetweenStacks(benchmark::State& state) {
  engine::Log::SetEcho(false);
  Shuttle shuttle(20, 20);
  for (int i = 0; i < 600; ++i)
    shuttle.Frame();  // warm the pools
  long transfers = 0;
  const long before = Allocations();
  for (auto _ : state)
    transfers += shuttle.Frame();
  const long allocations = Allocations() - before;
  state.counters["transfers"] = static_cast<double>(transfers);
  state.counters["allocs/transfer"] =
      transfers ? static_cast<double>(allocations) / static_cast<double>(transfers) : 0;
  state.SetItemsProcessed(transfers);
}
BENCHMARK(BM_TransferBetweenStacks);

// The same with a listener on each stack's events, as the player's label and facilities' wobble.
void BM_TransferWithListeners(benchmark::State& state) {
  engine::Log::SetEcho(false);
  Shuttle shuttle(20, 20);
  int raised = 0;
  for (Stack* s : {shuttle.from, shuttle.to}) {
    s->playerRetrieveEvent.AddListener([&raised] { ++raised; });
    s->realEstateEvent.AddListener([&raised] { ++raised; });
  }
  for (int i = 0; i < 600; ++i)
    shuttle.Frame();
  long transfers = 0;
  const long before = Allocations();
  for (auto _ : state)
    transfers += shuttle.Frame();
  state.counters["allocs/transfer"] =
      transfers ? static_cast<double>(Allocations() - before) / static_cast<double>(transfers)
                : 0;
  state.SetItemsProcessed(transfers);
  benchmark::DoNotOptimize(raised);
}
BENCHMARK(BM_TransferWithListeners);

// A sold jam becomes 15 cash items that fly to a pocket and return to the pool.
void BM_SellAndCollect(benchmark::State& state) {
  engine::Log::SetEcho(false);
  Shuttle shuttle(1, 1);
  engine::Transform* pocket = &shuttle.world.CreateObject("Pocket").transform();
  Item* jam = shuttle.manager->Provide();
  jam->Process(ItemType::Apple_Jam);
  std::vector<engine::Ref<Item>> pay;
  auto round = [&] {
    shuttle.manager->SellItem(jam, pay);
    for (const auto& cash : pay) {
      cash->Fetch(pocket, 0.05f, shuttle.curve, TransitionType::AToB);
      cash->Kill(false);
    }
    for (int f = 0; f < 5; ++f)
      shuttle.world.Step();
  };
  for (int i = 0; i < 20; ++i)
    round();
  const long before = Allocations();
  long items = 0;
  for (auto _ : state) {
    round();
    items += 15;
  }
  state.counters["allocs/item"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(items);
  state.SetItemsProcessed(items);
}
BENCHMARK(BM_SellAndCollect);

}  // namespace

BENCHMARK_MAIN();
