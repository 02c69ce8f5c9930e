#pragma once
// A headless world with an item registry (item template, four kinds with models and measures),
// a cash balance, and helpers to build stacks of slots and fill them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/goods/Inventory.h"
#include "game/goods/Item.h"
#include "game/goods/ItemManager.h"

// Heights per kind: Cash 0.1, Apple_Fruit 0.5, Apple_Juice 0.7, Apple_Jam 0.6.
inline float KindHeight(ItemType type) {
  switch (type) {
    case ItemType::Cash:
      return 0.1f;
    case ItemType::Apple_Fruit:
      return 0.5f;
    case ItemType::Apple_Juice:
      return 0.7f;
    case ItemType::Apple_Jam:
      return 0.6f;
  }
  return 0;
}
inline float KindPivot(ItemType type) {
  return KindHeight(type) / 2;
}

// A facility-like stack that records its arms calls and events, with its entries open to tests.
struct TestStack : Inventory {
  using Inventory::items;
  std::string trace;  // "T"/"F" for Arms(true/false), "r"/"p" for the two events
  void Arms(bool carry) override { trace += carry ? "T" : "F"; }
  void Awake() override {
    realEstateEvent.AddListener([this] { trace += "r"; });
    playerRetrieveEvent.AddListener([this] { trace += "p"; });
  }
};

class GoodsWorld : public ::testing::Test {
 protected:
  GoodsWorld();

  // An object with an "Inventory" child holding `slots` slots, each 1 unit above the last.
  engine::SceneObject& MakeStackObject(const std::string& name, int slots,
                                       const std::string& tag = "Untagged");
  template <class T>
  T& MakeStack(const std::string& name, int slots, const std::string& tag = "Untagged") {
    return MakeStackObject(name, slots, tag).AddComponent<T>();
  }
  // A live item of `type` landed in slot `index` of `stack` and referenced by entry `index`.
  // T is a test type that makes items() public.
  template <class T>
  Item* Place(T& stack, int index, ItemType type) {
    Item* item = manager->Provide();
    item->Process(type);
    item->transform().SetParent(stack.InventorySlots()->Child(index));
    item->transform().SetLocalPosition(glm::vec3(0.0f));
    stack.items()[static_cast<std::size_t>(index)] = item;
    return item;
  }

  engine::World world;
  ItemManager* manager = nullptr;
  FinanceMinister* finance = nullptr;
  engine::SceneObject* itemTemplate = nullptr;
};
