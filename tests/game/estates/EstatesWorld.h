#pragma once
// A headless world for facility tests: an item registry with the four kinds, an in-memory store,
// a town "town1" with its facility registry, and helpers to build facilities and small test
// actors (tagged "Player", "Worker" or "Customer") that record what facilities tell them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "game/estates/RealEstate.h"
#include "game/estates/RealEstateManager.h"
#include "game/goods/Actor.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"

// An actor that writes each callback into `trace` ("C" TaskComplete, "D" DemandProduct,
// "F" DemandFulfilled, "X" DropTask). Workers conclude their link on C, D and X, customers on C,
// as the real ones do; the player never concludes from a callback.
struct TestActor : Actor {
  std::string trace;
  engine::Ref<RealEstate> linked;

  void Link(RealEstate& estate) {
    linked = &estate;
    estate.InitiateLink(*this);
  }
  void Conclude() {
    if (!linked) return;
    RealEstate* estate = linked.get();
    linked.reset();
    estate->ConcludeLink(*this);
  }
  void TaskComplete() override { Note('C', true); }
  void DemandProduct() override { Note('D', CompareTag(WORKER)); }
  void DemandFulfilled() override { Note('F', false); }
  void DropTask() override { Note('X', CompareTag(WORKER)); }

 private:
  void Note(char what, bool concludes) {
    trace += what;
    if (concludes && !CompareTag(PLAYER)) Conclude();
  }
};

class EstatesWorld : public ::testing::Test {
 protected:
  EstatesWorld();

  // An object with an "Inventory" child of `slots` slots, one unit apart.
  engine::SceneObject& MakeStackObject(const std::string& name, int slots,
                                       const std::string& tag = "Untagged");
  // A facility of type T reporting to the town's registry.
  template <class T>
  T& MakeEstate(const std::string& name, int slots) {
    T& estate = MakeStackObject(name, slots, "RealEstate").AddComponent<T>();
    estate.realEstateManager = registry;
    return estate;
  }
  TestActor& MakeActor(const std::string& tag, int slots);

  // Puts `count` landed items of `type` on top of what the stack holds.
  void Fill(Inventory& stack, int count, ItemType type);
  // The stack's slots as letters from the bottom: A apple, J juice, M jam, $ cash, . empty.
  static std::string Kinds(Inventory& stack);
  // How many of the stack's items have landed (are ready to be handed on).
  static int Ready(Inventory& stack);

  engine::World world{7};
  ItemManager* manager = nullptr;
  RealEstateManager* registry = nullptr;
  Township* town = nullptr;
};
