#pragma once
// The item registry: the pool of idle items (handed out by Provide, taken back by Forsake), the
// per-kind ItemData table, and the cash paid for a sold good. One per game scene.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/goods/ItemData.h"
#include "game/goods/ItemQueue.h"

class Item;

class ItemManager : public engine::Component {
 public:
  // The shared instance, set at creation.
  static ItemManager* instance;

  // ---- scene fields ----
  engine::Ref<engine::SceneObject> ItemTemplate;  // an object with an Item, its gfx and popTween
  std::vector<ItemData> itemData;                 // exactly one record per kind

  int PoolCapacity() const { return static_cast<int>(itemQueue.size()); }

  // An idle item (the one returned first) or a fresh copy, made live; null when the template
  // is missing. It keeps its old kind and model state: Process (or Fetch) it before showing it.
  Item* Provide();
  // Returns an item to the pool.
  void Forsake(Item* item);
  // The cash for one good: as many live cash items as the good's kind is worth, under this
  // registry. The good itself is not touched.
  std::vector<engine::Ref<Item>> SellItem(const Item* itemToSell);
  // The same into a caller's list (cleared first), so a reused list allocates nothing.
  void SellItem(const Item* itemToSell, std::vector<engine::Ref<Item>>& pay);

  // Lookups in itemData. A kind with no record or several is a configuration error: it is
  // logged and the lookup fails (FindData gives null; the others give an empty value).
  const ItemData* FindData(ItemType type) const;
  const std::string& GetSprite(ItemType type) const;
  engine::SceneObject* GetObject(ItemType type) const;
  float GetHeight(ItemType type) const;
  float GetPivot(ItemType type) const;

  // Models are kept for reuse instead of being destroyed and copied again: Item's Process and
  // Sleep take and give them here. TakeModel copies the kind's template when none is idle.
  engine::SceneObject* TakeModel(ItemType type, engine::Transform& parent);
  void ReturnModel(ItemType type, engine::SceneObject& model);

  void Awake() override;
  void OnDestroy() override;

  ItemQueue itemQueue;  // the idle pool

 private:
  Item* GenerateFreshItem();
  void CheckItemData() const;
  engine::Transform& ModelShelf();

  struct IdleModels {
    ItemType type;
    std::vector<engine::Ref<engine::SceneObject>> models;
  };
  std::vector<IdleModels> idleModels_;
  engine::Ref<engine::SceneObject> modelShelf_;  // inactive holder of idle models
};
